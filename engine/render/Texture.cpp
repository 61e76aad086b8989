/*
 * Holds an image in memory, or only the size of an image file whose pixels image() decodes on
 * demand. A non-empty file_ marks the pixels as recoverable: createFromFile sets it, adopt clears
 * it, and image() and releasePixels branch on it. Replacing the pixels or changing the filter
 * raises version_, while decoding and releasing leave it as it is.
 */
#include "engine/render/Texture.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
unsigned long g_nextId = 1;
void (*g_destroyHook)(unsigned long) = nullptr;
} // namespace

Texture::Texture() : id_(g_nextId++) {}

Texture::~Texture() {
    if (g_destroyHook) {
        g_destroyHook(id_);
    }
}

void Texture::setDestroyHook(void (*hook)(unsigned long)) {
    g_destroyHook = hook;
}

Texture* Texture::createFromImage(Image image, const std::string& path) {
    auto* t = new Texture();
    t->adopt(std::move(image));
    t->path_ = path;
    t->autorelease();
    return t;
}

Texture* Texture::createFromFile(const std::string& path) {
    // The file is read again at decoding time, and the assets root may change meanwhile (tests
    // switch it): keep where it is now.
    const std::string file = FileUtils::fullPath(path);
    int w = 0, h = 0;
    Image pixels;
    if (!readImageSize(file, w, h)) {
        // Not a PNG we can size from its header: decode now, as the only way to know it.
        if (!loadImageFile(path, pixels)) {
            return nullptr;
        }
        w = pixels.width;
        h = pixels.height;
    }
    auto* t = new Texture();
    // True when the pixels had to be decoded above; otherwise awaitsDecoding() holds until image()
    // runs.
    t->decoded_ = !pixels.empty();
    t->image_ = std::move(pixels);
    t->path_ = path;
    t->file_ = file;
    t->width_ = w;
    t->height_ = h;
    t->autorelease();
    return t;
}

Texture* Texture::createSolid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image img;
    img.width = width;
    img.height = height;
    // Widened before multiplying, so the product is not computed in int; 2×3 pixels take 24 bytes.
    img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = a;
    }
    return createFromImage(std::move(img));
}

const Image& Texture::image() const {
    if (image_.empty() && !file_.empty() && !decodeFailed_) {
        // Set before the attempt, so a file that fails also stops counting as awaiting and
        // decodeAhead does not pick it again.
        decoded_ = true;
        Image decoded;
        if (!loadImageFile(file_, decoded)) {
            // Remembered so that later calls return the empty image without reading the file
            // again; adopt clears it.
            decodeFailed_ = true;
        } else if (decoded.width != width_ || decoded.height != height_) {
            // Its sprite frames were measured against the header: drawing it would misplace them.
            ENG_LOG_ERROR("image: %s decodes to %dx%d, not the %dx%d its header said", file_.c_str(),
                          decoded.width, decoded.height, width_, height_);
            decodeFailed_ = true;
        } else {
            image_ = std::move(decoded);
        }
    }
    return image_;
}

void Texture::adopt(Image image) {
    image_ = std::move(image);
    width_ = image_.width;
    height_ = image_.height;
    file_.clear();
    decodeFailed_ = false;
}

void Texture::setImage(Image image) {
    adopt(std::move(image));
    ++version_;
}

void Texture::swapImage(Image& image) {
    // Taken out first because adopt overwrites image_. The caller gets an empty image back if the
    // pixels were not in memory.
    Image previous = std::move(image_);
    adopt(std::move(image));
    image = std::move(previous);
    ++version_;
}

bool Texture::releasePixels() {
    if (file_.empty()) {
        return false;
    }
    // The size stays, so width() and height() still answer and the next decode is checked against
    // it.
    image_ = Image();
    return true;
}

void Texture::setFilter(Filter filter) {
    if (filter != filter_) {
        filter_ = filter;
        ++version_;
    }
}

} // namespace eng

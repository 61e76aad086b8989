#include "engine/render/Texture.h"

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
    t->image_ = std::move(image);
    t->path_ = path;
    t->autorelease();
    return t;
}

Texture* Texture::createSolid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = a;
    }
    return createFromImage(std::move(img));
}

void Texture::setImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

void Texture::setFilter(Filter filter) {
    if (filter != filter_) {
        filter_ = filter;
        ++version_;
    }
}

} // namespace eng

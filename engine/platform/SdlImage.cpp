// PNG decoding and encoding through SDL2_image.
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <fstream>

namespace eng {

namespace {
// The caller keeps ownership of the loaded surface; only a converted copy is freed here.
bool fromSurface(SDL_Surface* loaded, Image& out) {
    // RGBA PNGs decode in our layout already: convert only what does not.
    SDL_Surface* rgba = loaded->format->format == SDL_PIXELFORMAT_RGBA32
                            ? loaded
                            : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Row by row, because a surface's pitch may exceed its width in bytes while the image is
    // packed. With a width of 5 and a pitch of 32, row 2 is read from byte 64 and written at byte
    // 40.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    if (rgba != loaded) {
        SDL_FreeSurface(rgba);
    }
    return true;
}
} // namespace

bool decodeImage(const uint8_t* data, size_t size, Image& out) {
    // Emptied first, so each failure below leaves an empty image and not the previous one.
    out = Image();
    if (!data || size == 0) {
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        return false;
    }
    // The 1 hands the stream over: SDL_image closes it whether or not the load succeeds.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        return false;
    }
    const bool ok = fromSurface(loaded, out);
    SDL_FreeSurface(loaded);
    return ok;
}

// Reads only the first 24 bytes, so the size is known without decoding. On failure width and
// height keep their old values.
bool readImageSize(const std::string& file, int& width, int& height) {
    // Signature, then the IHDR chunk: length, type, width and height as big-endian words.
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t head[24];
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, kSignature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        return false;
    }
    // Each byte is widened before its shift, so a high top byte cannot overflow a signed int.
    // Bytes 00 00 05 00 give 5 << 8 = 1280.
    auto word = [&](int at) {
        return (static_cast<uint32_t>(head[at]) << 24) | (static_cast<uint32_t>(head[at + 1]) << 16) |
               (static_cast<uint32_t>(head[at + 2]) << 8) | static_cast<uint32_t>(head[at + 3]);
    };
    const uint32_t w = word(16), h = word(20);
    // The format allows 2^31 - 1; nothing we could ever decode comes near it.
    constexpr uint32_t kMaxSide = 1u << 14;
    // Compared while still unsigned, so the casts below always fit: 16384 passes, 16385 does not.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool loadImageFile(const std::string& path, Image& out) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::readBytes(path, bytes)) {
        ENG_LOG_ERROR("image: cannot read %s", path.c_str());
        // decodeImage empties the output itself, but this path returns before reaching it.
        out = Image();
        return false;
    }
    if (!decodeImage(bytes.data(), bytes.size(), out)) {
        ENG_LOG_ERROR("image: %s is not an image we can decode (%s)", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

bool savePng(const std::string& path, const Image& image) {
    if (image.empty()) {
        return false;
    }
    // The surface borrows the image's pixels without copying them, so the image must outlive it
    // and freeing the surface leaves them alone. The const_cast only satisfies SDL's signature, as
    // saving just reads.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) {
        ENG_LOG_ERROR("image: cannot write %s (%s)", path.c_str(), IMG_GetError());
    }
    SDL_FreeSurface(s);
    return ok;
}

} // namespace eng

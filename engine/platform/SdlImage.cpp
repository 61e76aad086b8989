// PNG decoding and encoding through SDL2_image.
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace eng {

namespace {
bool fromSurface(SDL_Surface* loaded, Image& out) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}
} // namespace

bool decodeImage(const uint8_t* data, size_t size, Image& out) {
    out = Image();
    if (!data || size == 0) {
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        return false;
    }
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        return false;
    }
    const bool ok = fromSurface(loaded, out);
    SDL_FreeSurface(loaded);
    return ok;
}

bool loadImageFile(const std::string& path, Image& out) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::readBytes(path, bytes)) {
        ENG_LOG_ERROR("image: cannot read %s", path.c_str());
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

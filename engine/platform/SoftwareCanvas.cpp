#include "engine/platform/SoftwareCanvas.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <cstring>

namespace eng {

SoftwareCanvas::SoftwareCanvas() {
    const int w = static_cast<int>(Director::kDesignWidth), h = static_cast<int>(Director::kDesignHeight);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        ENG_LOG_ERROR("canvas: cannot create a surface: %s", SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        ENG_LOG_ERROR("canvas: cannot create the software renderer: %s", SDL_GetError());
        return;
    }
    drawer_ = std::make_unique<SdlDrawer>(renderer_, true);
}

SoftwareCanvas::~SoftwareCanvas() {
    drawer_.reset();
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
}

void SoftwareCanvas::drawOnly(const Renderer& list) {
    if (drawer_) {
        drawer_->draw(list, surface_->w, surface_->h);
        SDL_RenderFlush(renderer_);
    }
}

bool SoftwareCanvas::render(const Renderer& list, Image& out) {
    if (!drawer_) {
        return false;
    }
    drawOnly(list);
    out.width = surface_->w;
    out.height = surface_->h;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    SDL_LockSurface(surface_);
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4,
                    static_cast<const uint8_t*>(surface_->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch),
                    static_cast<size_t>(out.width) * 4);
    }
    SDL_UnlockSurface(surface_);
    // The software target keeps whatever alpha the blends left; a screenshot is opaque.
    for (size_t i = 3; i < out.rgba.size(); i += 4) {
        out.rgba[i] = 255;
    }
    return true;
}

} // namespace eng

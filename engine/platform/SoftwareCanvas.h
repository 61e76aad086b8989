// An 800 × 480 surface in memory with SDL's software renderer on it: how frames become
// pixels without a window (screenshots, headless runs, benchmarks).
#pragma once

#include "engine/platform/SdlDrawer.h"

#include <SDL.h>
#include <memory>

namespace eng {

class Renderer;
struct Image;

class SoftwareCanvas {
public:
    SoftwareCanvas();
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    bool render(const Renderer& list, Image& out);
    /// Draws without reading the pixels back (benchmarks).
    void drawOnly(const Renderer& list);
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
};

} // namespace eng

// An 800 × 480 frame in memory that the rasteriser draws into: how frames become pixels without
// a window (screenshots, headless runs, benchmarks). It draws straight from the textures'
// pixels, so every image is held once.
#pragma once

#include "engine/render/Image.h"

namespace eng {

class Renderer;

class SoftwareCanvas {
public:
    SoftwareCanvas();

    bool render(const Renderer& list, Image& out);
    /// Draws into the canvas's own frame without handing it out (benchmarks).
    void drawOnly(const Renderer& list);
    const Image& frame() const { return frame_; }

private:
    Image frame_;
};

} // namespace eng

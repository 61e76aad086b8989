// Draws a frame's draw list into pixels in memory, with no GPU and without SDL's renderer:
// the headless canvas and a window without a GPU use it. SDL's software renderer makes
// temporary surfaces for every rotated, scaled or mirrored quad and samples triangles without
// filtering; here every quad is one pass over the pixels it covers, nothing is allocated, and
// textures filter as they do on a GPU (bilinear unless they ask for nearest).
//
// Coverage follows pixel centres with a top-left rule, so two triangles sharing an edge never
// both draw a pixel of it and a quad's diagonal does not show. A quad drawn at its texture's
// own size, upright and unmirrored, is placed on whole pixels and copies its texels exactly,
// as a blitter would.
#pragma once

#include <cstdint>

namespace eng {

class Renderer;

struct PixelTarget {
    uint8_t* pixels; // RGBA, 8 bits a channel, rows top to bottom
    int width;
    int height;
    int pitch; // bytes from one row to the next
};

/// Clears the target to opaque black and draws the list stretched from the design size to the
/// target's size (y up becomes y down).
void rasterize(const Renderer& list, const PixelTarget& target);

} // namespace eng

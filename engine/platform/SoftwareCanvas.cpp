#include "engine/platform/SoftwareCanvas.h"

#include "engine/core/Director.h"
#include "engine/platform/Rasterizer.h"

namespace eng {

namespace {
void drawInto(const Renderer& list, Image& image) {
    image.width = static_cast<int>(Director::kDesignWidth);
    image.height = static_cast<int>(Director::kDesignHeight);
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    // Cleared to opaque black, and blending keeps it opaque: the frame is a screenshot as it is.
    rasterize(list, {image.rgba.data(), image.width, image.height, image.width * 4});
}
} // namespace

SoftwareCanvas::SoftwareCanvas() = default;

void SoftwareCanvas::drawOnly(const Renderer& list) {
    drawInto(list, frame_);
}

bool SoftwareCanvas::render(const Renderer& list, Image& out) {
    drawInto(list, out);
    return true;
}

} // namespace eng

// Where the design picture goes in a window, and where a point of the window lands in it. The
// game is designed stretched (its positions assume the whole screen); letterbox keeps the
// picture's shape with black bars on the sides that do not fit.
#include "engine/core/Director.h"
#include "engine/platform/Platform.h"

#include <cmath>

namespace eng {

Rect pictureRect(int width, int height, bool letterbox) {
    const float w = static_cast<float>(width > 0 ? width : 1);
    const float h = static_cast<float>(height > 0 ? height : 1);
    if (!letterbox) {
        return {0, 0, w, h};
    }
    const float scale = std::fmin(w / Director::kDesignWidth, h / Director::kDesignHeight);
    // Whole output units, so that the picture's edges fall on pixels.
    const float pw = std::round(Director::kDesignWidth * scale);
    const float ph = std::round(Director::kDesignHeight * scale);
    return {std::floor((w - pw) / 2), std::floor((h - ph) / 2), pw, ph};
}

Vec2 outputToDesign(Vec2 point, int width, int height, bool letterbox) {
    const Rect r = pictureRect(width, height, letterbox);
    return {(point.x - r.origin.x) * Director::kDesignWidth / r.size.width,
            (r.maxY() - point.y) * Director::kDesignHeight / r.size.height};
}

} // namespace eng

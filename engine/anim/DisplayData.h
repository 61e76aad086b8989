// How one display of a bone is authored: a sprite frame or a filled shape, with its own
// transform in the bone's space.
#pragma once

#include "engine/core/Geometry.h"

#include <string>
#include <vector>

namespace eng {

struct DisplayData {
    enum class Type { Frame, Rect, Ellipse, Polygon };

    Type type = Type::Frame;
    std::string frame; // sprite-frame name (Frame)
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float width = 0, height = 0;          // Rect, Ellipse
    float anchorX = 0.5f, anchorY = 0.5f; // Frame, Rect, Ellipse
    Color4B color;                        // shapes
    std::vector<Vec2> points;             // Polygon, in display space, counter-clockwise
};

} // namespace eng

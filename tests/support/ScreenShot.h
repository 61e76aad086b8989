// A rendered frame for tests to probe: the pixel at a design point (y up), the gold of the
// focus frames, and the picture saved to a folder when the named environment variable gives one.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"
#include "tests/support/TestHarness.h"

#include <cstdlib>
#include <string>

class ScreenShot {
public:
    /// Renders the harness's frame; saved as NAME.png in the folder `folderVariable` names, if set.
    bool take(TestHarness& harness, const char* folderVariable, const std::string& name) {
        if (!harness.render(image_)) {
            return false;
        }
        if (const char* dir = std::getenv(folderVariable)) {
            eng::savePng(std::string(dir) + "/" + name + ".png", image_);
        }
        return true;
    }
    eng::Color4B at(eng::Vec2 p) const {
        const int x = static_cast<int>(p.x), y = image_.height - 1 - static_cast<int>(p.y);
        const uint8_t* px =
            image_.rgba.data() +
            (static_cast<size_t>(y) * static_cast<size_t>(image_.width) + static_cast<size_t>(x)) * 4;
        return {px[0], px[1], px[2], px[3]};
    }
    static bool gold(eng::Color4B c) { return c.r > 220 && c.g > 180 && c.r - c.b > 80; }

private:
    eng::Image image_;
};

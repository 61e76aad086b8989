// One tile layer of a tiled map: its cells' global tile ids (flip flags masked off, 0 for an
// empty cell), row 0 being the top row, and its opacity and visibility.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct TMXLayerInfo {
    std::string name;
    int width = 0, height = 0;
    float opacity = 1.0f;
    bool visible = true;
    std::vector<uint32_t> gids; // width × height, row by row from the top
};

} // namespace eng

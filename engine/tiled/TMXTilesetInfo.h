// One tileset of a tiled map as the file gives it: its first global tile id, tile size,
// layout in its image and the image's path in the assets.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    int tileWidth = 0, tileHeight = 0;
    int spacing = 0, margin = 0;
    int columns = 0;   // 0 in the file: worked out from the image width
    int tileCount = 0; // 0 in the file: every whole tile of the image
    std::string image; // assets-relative path
};

} // namespace eng

// One tileset of a tiled map as the file gives it: its first global tile id, tile size,
// layout in its image, the image's path in the assets and its colour key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace eng {

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    int tileWidth = 0, tileHeight = 0;
    int spacing = 0, margin = 0;
    int columns = 0;                           // 0 in the file: worked out from the image width
    int tileCount = 0;                         // 0 in the file: every whole tile of the image
    std::string image;                         // assets-relative path
    std::optional<uint32_t> transparentColour; // 0xRRGGBB: the image's pixels of it are see-through
};

} // namespace eng

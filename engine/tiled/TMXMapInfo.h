// What a TMX file describes: an orthogonal grid of cells, its tilesets and its tile layers
// in file order.
#pragma once

#include "engine/tiled/TMXLayerInfo.h"
#include "engine/tiled/TMXTilesetInfo.h"

#include <vector>

namespace eng {

struct TMXMapInfo {
    int width = 0, height = 0;            // in cells
    int tileWidth = 0, tileHeight = 0;    // cell size in px
    std::vector<TMXTilesetInfo> tilesets; // sorted by first global id
    std::vector<TMXLayerInfo> layers;
};

} // namespace eng

// A tiled map node: the layers of a TMX file as children in file order, over a content size
// of width × tile width by height × tile height, anchored at its bottom-left corner.
#pragma once

#include "engine/core/Node.h"
#include "engine/tiled/TMXLayer.h"

#include <string>

namespace eng {

class TMXTiledMap : public Node {
public:
    /// From a TMX file of the assets. A file that cannot be read is logged and gives an empty
    /// map (no layers, no size).
    static TMXTiledMap* create(const std::string& tmxFile);

    /// The layer of that name among the map's children, or null.
    TMXLayer* getLayer(const std::string& layerName) const;
    /// In cells.
    Size getMapSize() const { return mapSize_; }
    Size getTileSize() const { return tileSize_; }

protected:
    TMXTiledMap() = default;
    ~TMXTiledMap() override = default;
    bool initWithFile(const std::string& tmxFile);

private:
    Size mapSize_, tileSize_;
};

} // namespace eng

// One tile layer of a tiled map, drawn cell by cell from its tilesets' images. Only the cells
// that can show inside the visible window (given the layer's world transform) are drawn.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/tiled/TMXLayerInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class TMXLayer : public Node {
public:
    /// A tileset as drawn: its first global id, cell layout and texture.
    struct Tileset {
        uint32_t firstGid;
        uint32_t tileCount;
        int tileWidth, tileHeight, spacing, margin, columns;
        RefPtr<Texture> texture;
    };
    using Tilesets = std::vector<Tileset>; // sorted by first global id

    static TMXLayer* create(const TMXLayerInfo& info, std::shared_ptr<const Tilesets> tilesets,
                            Size cellSize);

    const std::string& getLayerName() const { return layerName_; }
    /// The texture of the layer's tiles (its first tileset's when it uses several), e.g. to
    /// switch its filtering; null when the layer has no tile.
    Texture* getTexture() const;
    Size getLayerSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    /// The global tile id at a cell (row 0 at the top), 0 when empty or outside.
    uint32_t getTileGIDAt(int column, int row) const;

    void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) override;

protected:
    TMXLayer() = default;
    ~TMXLayer() override = default;

private:
    const Tileset* tilesetOf(uint32_t gid) const;

    std::string layerName_;
    int width_ = 0, height_ = 0;
    Size cell_;
    std::vector<uint32_t> gids_;
    std::shared_ptr<const Tilesets> tilesets_;
    Texture* texture_ = nullptr;
    float extraWidth_ = 0, extraHeight_ = 0; // how far the largest tile reaches past its cell
};

} // namespace eng

/*
 * Builds a tile layer node from parsed cells and draws the ones in view. create copies the global
 * ids, shares the map's tileset list and measures how far the used tiles reach past a cell. draw
 * turns the visible window into a range of columns and rows, widened by that reach, and emits a
 * quad for each cell whose id tilesetOf resolves to a textured tileset. Ids are stored from the
 * top row down but drawn from the bottom up, so draw flips the row to find them.
 */
#include "engine/tiled/TMXLayer.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

TMXLayer* TMXLayer::create(const TMXLayerInfo& info, std::shared_ptr<const Tilesets> tilesets,
                           Size cellSize) {
    auto* layer = new TMXLayer();
    layer->init();
    layer->layerName_ = info.name;
    layer->setName(info.name);
    layer->width_ = info.width;
    layer->height_ = info.height;
    layer->cell_ = cellSize;
    layer->gids_ = info.gids;
    layer->tilesets_ = std::move(tilesets);
    layer->setContentSize(
        {cellSize.width * static_cast<float>(info.width), cellSize.height * static_cast<float>(info.height)});
    layer->setAnchorPoint({0, 0});
    // Rounded, not truncated: an opacity of 0.5 gives 127.5 and so 128.
    layer->setOpacity(static_cast<uint8_t>(std::lround(info.opacity * 255.0f)));
    layer->setVisible(info.visible);
    // Tiles taller or wider than a cell reach past it; only the tilesets this layer uses count.
    const Tileset* last = nullptr;
    for (const uint32_t gid : layer->gids_) {
        const Tileset* ts = gid ? layer->tilesetOf(gid) : nullptr;
        // Runs of cells from one tileset are measured once; meeting it again later is harmless, as
        // the maxima below do not change.
        if (!ts || ts == last) {
            continue;
        }
        last = ts;
        if (!layer->texture_) {
            // A plain pointer is enough: the layer shares the tileset list, whose RefPtr keeps the
            // texture alive.
            layer->texture_ = ts->texture.get();
        }
        // The reach starts at 0, so smaller tiles never shrink it: on 32 px cells a 48 px tile
        // gives 16, a 24 px one leaves it at 0.
        layer->extraWidth_ = std::max(layer->extraWidth_, static_cast<float>(ts->tileWidth) - cellSize.width);
        layer->extraHeight_ =
            std::max(layer->extraHeight_, static_cast<float>(ts->tileHeight) - cellSize.height);
    }
    layer->autorelease();
    return layer;
}

Texture* TMXLayer::getTexture() const {
    return texture_;
}

uint32_t TMXLayer::getTileGIDAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= width_ || row >= height_) {
        return 0;
    }
    return gids_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)];
}

const TMXLayer::Tileset* TMXLayer::tilesetOf(uint32_t gid) const {
    // The tileset with the greatest first id not above gid; maps have a handful.
    for (auto it = tilesets_->rbegin(); it != tilesets_->rend(); ++it) {
        // This test also keeps the unsigned subtraction below from wrapping. Ids in a gap end here
        // too: with first ids 1 and 101 and 50 tiles in the first tileset, id 60 has offset 59 and
        // gives null. So do the ids of a tileset the map left out.
        if (it->firstGid <= gid) {
            return gid - it->firstGid < it->tileCount ? &*it : nullptr;
        }
    }
    return nullptr;
}

void TMXLayer::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    if (gids_.empty() || state.opacity <= 0.0f) {
        return;
    }
    // The visible window in the layer's own space.
    const Size visible = Director::getInstance()->getVisibleSize();
    const Rect window = nodeToWorld.inverse().applyToRect({0, 0, visible.width, visible.height});
    const auto firstOf = [](float from, float cell) { return static_cast<int>(std::floor(from / cell)); };
    // A cell that only touches the window's far edge is not counted: with 32 px cells, 64 gives
    // column 1 and 65 gives column 2.
    const auto lastOf = [](float to, float cell) { return static_cast<int>(std::ceil(to / cell)) - 1; };
    // Tiles grow right and up from their cell's corner, so only the near edge moves out. With 32
    // px cells and a reach of 16, a window starting at 40 begins at column 0, whose tile can
    // extend to 48.
    const int c0 = std::max(0, firstOf(window.minX() - extraWidth_, cell_.width));
    const int c1 = std::min(width_ - 1, lastOf(window.maxX(), cell_.width));
    // Rows counted from the bottom: row r of the file is drawn at height - 1 - r.
    const int j0 = std::max(0, firstOf(window.minY() - extraHeight_, cell_.height));
    const int j1 = std::min(height_ - 1, lastOf(window.maxY(), cell_.height));
    const Color4B tint = tintColor(state.red, state.green, state.blue, state.opacity);
    for (int j = j0; j <= j1; ++j) {
        const int row = height_ - 1 - j;
        const uint32_t* cells = gids_.data() + static_cast<size_t>(row) * static_cast<size_t>(width_);
        for (int c = c0; c <= c1; ++c) {
            const uint32_t gid = cells[c];
            const Tileset* ts = gid ? tilesetOf(gid) : nullptr;
            if (!ts || !ts->texture) {
                continue;
            }
            const auto id = static_cast<int>(gid - ts->firstGid);
            const float tw = static_cast<float>(ts->texture->width()),
                        th = static_cast<float>(ts->texture->height());
            // With 8 columns of 32 px tiles, spacing 2 and margin 1, id 10 is column 2 of row 1: x
            // = 1 + 2 × 34 = 69 and y = 1 + 34 = 35. The division needs columns above 0;
            // TMXTiledMap skips tilesets without any.
            const float x =
                static_cast<float>(ts->margin + (id % ts->columns) * (ts->tileWidth + ts->spacing));
            const float y =
                static_cast<float>(ts->margin + (id / ts->columns) * (ts->tileHeight + ts->spacing));
            const Affine placed =
                nodeToWorld *
                Affine{1, 0, 0, 1, static_cast<float>(c) * cell_.width, static_cast<float>(j) * cell_.height};
            Vertex quad[4];
            makeQuad(placed, static_cast<float>(ts->tileWidth), static_cast<float>(ts->tileHeight), x / tw,
                     y / th, (x + static_cast<float>(ts->tileWidth)) / tw,
                     (y + static_cast<float>(ts->tileHeight)) / th, tint, quad);
            renderer.addQuad(ts->texture.get(), BlendMode::Alpha, quad);
        }
    }
}

} // namespace eng

/*
 * Turns a parsed TMX file into a node with one TMXLayer child per layer. initWithFile first
 * resolves each tileset to a texture and the number of tiles that fit in it, then hands the same
 * list to the layers, which look their tiles up by global id. A tileset that cannot be used is
 * left out while the layers are still made, so its cells stay blank.
 */
#include "engine/tiled/TMXTiledMap.h"

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/tiled/TmxParser.h"

#include <algorithm>

namespace eng {

namespace {
// The image with its key colour made see-through. It is the map's own copy, not the cache's: the
// same file drawn elsewhere keeps its pixels. Keyed pixels turn transparent black, so filtering
// never bleeds the key colour into the tiles' edges.
Texture* keyedTexture(const std::string& path, uint32_t key) {
    Image image;
    if (!loadImageFile(path, image)) {
        return nullptr;
    }
    // The casts keep the low byte: 0xFF8000 gives 255, 128 and 0.
    const uint8_t r = static_cast<uint8_t>(key >> 16), g = static_cast<uint8_t>(key >> 8),
                  b = static_cast<uint8_t>(key);
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        uint8_t* px = &image.rgba[i];
        // Only an exact colour match is keyed, whatever the pixel's alpha; near shades stay.
        if (px[0] == r && px[1] == g && px[2] == b) {
            px[0] = px[1] = px[2] = px[3] = 0;
        }
    }
    // Made from an image, the texture has no file, so releasePixels refuses to drop it; decoding
    // the file again would bring the key colour back.
    return Texture::createFromImage(std::move(image));
}
} // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    auto* map = new TMXTiledMap();
    map->initWithFile(tmxFile);
    map->autorelease();
    return map;
}

bool TMXTiledMap::initWithFile(const std::string& file) {
    Node::init();
    setAnchorPoint({0, 0});
    TMXMapInfo info;
    if (!TmxParser::parseFile(file, info)) {
        return false;
    }
    mapSize_ = {static_cast<float>(info.width), static_cast<float>(info.height)};
    tileSize_ = {static_cast<float>(info.tileWidth), static_cast<float>(info.tileHeight)};
    setContentSize({mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height});

    // The layers share this list, and its RefPtrs keep the textures alive even after the cache
    // lets go of them.
    auto tilesets = std::make_shared<TMXLayer::Tilesets>();
    for (const TMXTilesetInfo& ts : info.tilesets) {
        Texture* texture = ts.transparentColour ? keyedTexture(ts.image, *ts.transparentColour)
                                                : TextureCache::instance().addImage(ts.image);
        if (!texture) {
            ENG_LOG_ERROR("tmx %s: tileset %s draws nothing without its image", file.c_str(),
                          ts.name.c_str());
            continue;
        }
        const int stepX = ts.tileWidth + ts.spacing, stepY = ts.tileHeight + ts.spacing;
        // A row of n tiles has n - 1 gaps, so one spacing is added to make each tile cost a full
        // step: 136 px with margin 1, spacing 2 and 32 px tiles gives (136 - 2 + 2) / 34 = 4. An
        // image smaller than its margins counts as 0.
        const int fitX = std::max(0, (texture->width() - 2 * ts.margin + ts.spacing) / stepX);
        const int fitY = std::max(0, (texture->height() - 2 * ts.margin + ts.spacing) / stepY);
        const int columns = ts.columns > 0 ? std::min(ts.columns, fitX) : fitX;
        // Never more tiles than the image holds, so no tile samples outside it.
        const int whole = columns * fitY;
        // With 4 columns and 3 rows, a declared 20 becomes 12, while a declared 10 stays.
        const int count = ts.tileCount > 0 ? std::min(ts.tileCount, whole) : whole;
        if (columns <= 0 || count <= 0) {
            ENG_LOG_ERROR("tmx %s: tileset %s has no whole tile in its image", file.c_str(), ts.name.c_str());
            continue;
        }
        // Appending keeps the order by first global id, which tilesetOf's backward search depends
        // on.
        tilesets->push_back({ts.firstGid, static_cast<uint32_t>(count), ts.tileWidth, ts.tileHeight,
                             ts.spacing, ts.margin, columns, RefPtr<Texture>(texture)});
    }
    int z = 0;
    for (const TMXLayerInfo& li : info.layers) {
        TMXLayer* layer = TMXLayer::create(li, tilesets, tileSize_);
        addChild(layer, z++);
    }
    return true;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    for (Node* child : getChildren()) {
        // Children of other kinds are passed over, and of layers sharing a name the first one is
        // returned.
        auto* layer = dynamic_cast<TMXLayer*>(child);
        if (layer && layer->getLayerName() == name) {
            return layer;
        }
    }
    return nullptr;
}

} // namespace eng

// Tiled maps: size, layers in every encoding, tilesets embedded and external, texture
// filtering per layer, and how many tiles a camera window draws.
#include "engine/tiled/TMXTiledMap.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/tiled/TmxParser.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Puts the strip map into the running scene for each test. The paths are relative to the harness's
// asset folder, and tests reach the map's layers by name.
class TiledMap : public GameTest {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        harness.step();
        map = TMXTiledMap::create("map/strip.tmx");
        scene->addChild(map);
    }
    // Builds one frame's draw list without rasterising it and returns its quads, one for each tile
    // drawn. The vertices stay in the renderer, so a test can call this just to fill them and then
    // read them.
    size_t drawnTiles() {
        renderer.beginFrame();
        Director::getInstance()->buildDrawList(renderer);
        return renderer.quadCount();
    }

    TestHarness harness{STONEWAKE_TEST_FIXTURES "/tiled"};
    Renderer renderer;
    Scene* scene = nullptr;
    TMXTiledMap* map = nullptr;
};

TEST_F(TiledMap, SizeComesFromCellsTimesTileSize) {
    // 64 columns of 32 give 2048 and 15 rows of 32 give 480. The four children are the layers
    // ground, deco, sky and hidden.
    EXPECT_EQ(map->getContentSize(), Size(2048, 480));
    EXPECT_EQ(map->getMapSize(), Size(64, 15));
    EXPECT_EQ(map->getTileSize(), Size(32, 32));
    EXPECT_EQ(map->getChildrenCount(), 4u);
    EXPECT_EQ(map->getLayer("nope"), nullptr);
}

TEST_F(TiledMap, EveryEncodingReadsTheSameCells) {
    struct Case {
        const char* layer;
        int column, row;
        uint32_t gid;
    };
    // Rows count from the top of the file and gid 0 is an empty cell. The last case asks for
    // column 64 of a map whose columns end at 63, which reads as 0 rather than failing.
    const Case cases[] = {
        {"ground", 0, 0, 1}, {"ground", 5, 2, 8},  {"ground", 63, 14, 6}, // CSV
        {"deco", 0, 13, 9},  {"deco", 8, 13, 10},  {"deco", 1, 13, 0},    // base64, zlib
        {"sky", 0, 0, 7},    {"sky", 1, 0, 0},     {"sky", 0, 1, 0},      // base64
        {"hidden", 3, 3, 3}, {"hidden", 64, 0, 0},                        // base64, gzip; outside
    };
    for (const Case& c : cases) {
        TMXLayer* layer = map->getLayer(c.layer);
        ASSERT_NE(layer, nullptr) << c.layer;
        EXPECT_EQ(layer->getTileGIDAt(c.column, c.row), c.gid) << c.layer << " " << c.column << "," << c.row;
    }
    EXPECT_FALSE(map->getLayer("hidden")->isVisible());
    EXPECT_EQ(map->getLayer("sky")->getOpacity(), 128);
}

TEST_F(TiledMap, EachLayerReachesItsTextureToSwitchFiltering) {
    Texture* ground = TextureCache::instance().getTexture("map/ground.png");
    Texture* deco = TextureCache::instance().getTexture("map/deco.png"); // named by the .tsx
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(deco, nullptr);
    // Pointers are compared because a filter set through a layer has to reach the very texture the
    // cache holds. Ground and sky share one, so switching either switches both.
    EXPECT_EQ(map->getLayer("ground")->getTexture(), ground);
    EXPECT_EQ(map->getLayer("sky")->getTexture(), ground);
    EXPECT_EQ(map->getLayer("deco")->getTexture(), deco);
    for (const char* name : {"ground", "deco", "sky", "hidden"}) {
        map->getLayer(name)->getTexture()->setFilter(Texture::Filter::Nearest);
    }
    EXPECT_EQ(ground->filter(), Texture::Filter::Nearest);
    EXPECT_EQ(deco->filter(), Texture::Filter::Nearest);
}

TEST_F(TiledMap, OnlyTilesInsideTheVisibleWindowAreDrawn) {
    struct Case {
        Vec2 position;
        float scale;
        size_t tiles; // ground + deco + sky; the hidden layer draws nothing
    };
    // At scale 1 the 800 by 480 window holds 25 columns and 15 rows, so ground draws 375. Moved
    // 100 left it shows x from 100 to 900, which cuts columns 3 and 28: 26 * 15 = 390. The counts
    // fit a deco tile in every eighth column and a sky tile in every second one: columns 39 to 63
    // hold deco at 40, 48 and 56, and sky at the 12 even columns.
    const Case cases[] = {
        {{0, 0}, 1, 375 + 4 + 13},
        {{-100, 0}, 1, 390 + 3 + 13},  // columns 3 to 28
        {{-1248, 0}, 1, 375 + 3 + 12}, // the right end of the map
        {{0, -32}, 1, 350 + 4 + 13},   // the bottom row is out, the tall tiles on row 2 reach in
        {{0, -64}, 1, 325 + 4 + 13},   // the tall tiles' cells are out, their tops still show
        {{0, 0}, 0.5f, 750 + 7 + 25},  // zoomed out: 50 columns
        {{-3000, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        // Position and scale are both set in every round, so no case depends on the one before it.
        map->setPosition(c.position);
        map->setScale(c.scale);
        EXPECT_EQ(drawnTiles(), c.tiles) << c.position.x << "," << c.position.y << " ×" << c.scale;
    }
}

TEST_F(TiledMap, TilesSampleTheirCellOfTheTilesetAndTheLayerOpacity) {
    // With the other layers hidden, the first vertices in the list belong to ground.
    map->getLayer("deco")->setVisible(false);
    map->getLayer("sky")->setVisible(false);
    drawnTiles();
    // The first tile drawn is the bottom-left cell: row 14 of the file, gid 7, tileset cell (2, 1).
    const Vertex& v = renderer.vertices().front();
    EXPECT_FLOAT_EQ(v.x, 0);
    EXPECT_FLOAT_EQ(v.y, 0);
    // Gid 7 is index 6 in a tileset of 4 columns and 2 rows: column 2, row 1. Its left edge is 2/4
    // = 0.5 and its bottom edge 2/2 = 1, as v grows downwards in the image while y grows upwards
    // on screen.
    EXPECT_FLOAT_EQ(v.u, 0.5f);
    EXPECT_FLOAT_EQ(v.v, 1.0f);
    // Vertex 2 is the corner opposite vertex 0, the top right of the tile: u = 3/4 and v = 1/2.
    EXPECT_FLOAT_EQ(renderer.vertices()[2].u, 0.75f);
    EXPECT_FLOAT_EQ(renderer.vertices()[2].v, 0.5f);
    map->getLayer("ground")->setVisible(false);
    map->getLayer("sky")->setVisible(true);
    drawnTiles();
    // The layer's opacity arrives as the alpha of its vertices. The y below is the bottom edge of
    // the top row, 480 - 32 = 448.
    EXPECT_EQ(renderer.vertices().front().a, 128);
    EXPECT_FLOAT_EQ(renderer.vertices().front().y, 448) << "row 0 is the top row";
}

TEST(TmxParse, BrokenMapsAreRefusedOrLoseOnlyTheBrokenPart) {
    // A 2 by 2 map with one good tileset. The map element is left open, so each case that starts
    // with this adds its own content and the closing tag.
    const std::string head =
        R"(<map orientation="orthogonal" width="2" height="2" tilewidth="8" tileheight="8">
        <tileset firstgid="1" name="t" tilewidth="8" tileheight="8"><image source="t.png"/></tileset>)";
    struct Case {
        std::string xml;
        bool parses;
        size_t layers;
        size_t tilesets;
    };
    // Faults in the map itself refuse it: no XML, another root element, another orientation, 10^10
    // cells, or a tile width of 0. A missing orientation is not such a fault, as the chunked map
    // further down parses without one. A layer whose data can't be decoded is dropped and the map
    // kept, while a layer with too few cells stays. A tileset that is missing or starts at gid 0
    // is dropped, leaving the one from head.
    const Case cases[] = {
        {"", false, 0, 0},
        {"<notamap/>", false, 0, 0},
        {R"(<map orientation="isometric" width="2" height="2" tilewidth="8" tileheight="8"/>)", false, 0, 0},
        {R"(<map width="100000" height="100000" tilewidth="8" tileheight="8"/>)", false, 0, 0},
        {R"(<map width="2" height="2" tilewidth="0" tileheight="8"/>)", false, 0, 0},
        {head + R"(<layer name="a"><data encoding="csv">1,2,3,4</data></layer></map>)", true, 1, 1},
        {head + R"(<layer name="short"><data encoding="csv">1</data></layer></map>)", true, 1, 1},
        {head + R"(<layer name="b"><data encoding="base64">@@@</data></layer></map>)", true, 0, 1},
        {head + R"(<layer name="c"><data encoding="base64" compression="zlib">AAAA</data></layer></map>)",
         true, 0, 1},
        {head + R"(<layer name="d"><data encoding="base64" compression="zstd">AAAA</data></layer></map>)",
         true, 0, 1},
        {head + R"(<layer name="e"><data encoding="xml"/></layer></map>)", true, 0, 1},
        {head + R"(<tileset firstgid="5" source="missing.tsx"/><tileset firstgid="0" name="z" tilewidth="8"
             tileheight="8"><image source="t.png"/></tileset></map>)",
         true, 0, 1},
    };
    for (const Case& c : cases) {
        TMXMapInfo info;
        EXPECT_EQ(TmxParser::parseString(c.xml, "", info, "case"), c.parses) << c.xml;
        // The counts are checked for accepted maps only; what a refused parse leaves in info is
        // not pinned down.
        if (c.parses) {
            EXPECT_EQ(info.layers.size(), c.layers) << c.xml;
            EXPECT_EQ(info.tilesets.size(), c.tilesets) << c.xml;
        }
    }
    TMXMapInfo info;
    // 2147483653 is 2^31 + 5: tile 5 with the top bit set, which Tiled uses for a horizontal flip.
    // It is above the largest signed 32-bit value, so gids have to be read as unsigned.
    ASSERT_TRUE(TmxParser::parseString(head + R"(<layer name="f"><data encoding="csv">2147483653,0,1,2</data>
        </layer></map>)",
                                       "", info));
    EXPECT_EQ(info.layers[0].gids, (std::vector<uint32_t>{5, 0, 1, 2})) << "flip flags are masked off";
}

TEST(TmxParse, MissingFileGivesAnEmptyMap) {
    TestHarness harness{STONEWAKE_TEST_FIXTURES "/tiled"};
    // create() still returns a map object when the file is missing, so a caller gets an empty map
    // rather than null.
    TMXTiledMap* map = TMXTiledMap::create("map/none.tmx");
    EXPECT_EQ(map->getContentSize(), Size(0, 0));
    EXPECT_EQ(map->getChildrenCount(), 0u);
}

// Unlike TiledMap this loads nothing beforehand, as its tests read different files and some of
// them call the parser directly.
class EditorMap : public GameTest {
protected:
    TestHarness harness{STONEWAKE_TEST_FIXTURES "/tiled"};
};

TEST_F(EditorMap, LayersInsideGroupsAreReadWithTheGroupsOpacityAndVisibility) {
    TMXTiledMap* map = TMXTiledMap::create("map/grouped.tmx");
    struct Case {
        const char* layer;
        uint8_t opacity;
        bool visible;
    };
    // Groups leave no node of their own: their layers become direct children of the map, with the
    // group's values folded in. For trees 0.5 * 0.5 * 255 = 63.75 gives 64, and for clouds 0.5 *
    // 255 = 127.5 gives 128. A hidden layer is still created.
    const Case cases[] = {
        {"base", 255, true},
        {"trees", 64, true},    // its own 0.5 times its group's 0.5
        {"clouds", 128, false}, // in a hidden group inside that group
        {"top", 255, true},
    };
    // This must stop the test on a mismatch, because the loop indexes the children by the number
    // of cases.
    ASSERT_EQ(map->getChildrenCount(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].layer);
        auto* layer = dynamic_cast<TMXLayer*>(map->getChildren()[i]);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getLayerName(), cases[i].layer) << "file order";
        EXPECT_EQ(layer->getOpacity(), cases[i].opacity);
        EXPECT_EQ(layer->isVisible(), cases[i].visible);
    }
    EXPECT_EQ(map->getLayer("trees")->getTileGIDAt(3, 0), 2u);
}

TEST_F(EditorMap, TheTilesetColourKeyTurnsThoseImagePixelsTransparent) {
    TMXTiledMap* map = TMXTiledMap::create("map/grouped.tmx");
    const Image& image = map->getLayer("base")->getTexture()->image();
    ASSERT_EQ(image.width, 16);
    // The row length of 16 is the width asserted just above. Pixel (7, 4) starts at byte (4 * 16 +
    // 7) * 4 = 284. The bytes are returned as int so that a failure prints numbers, not
    // characters.
    const auto pixel = [&image](int x, int y) {
        const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * 16 + static_cast<size_t>(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    struct Case {
        int x, y;
        std::vector<int> rgba;
    };
    // A keyed pixel is cleared in all four channels, colour as well as alpha; the others keep
    // their colour and full alpha.
    const Case cases[] = {
        {0, 0, {0, 0, 0, 0}},       {7, 4, {0, 0, 0, 0}},       {12, 3, {0, 0, 0, 0}}, // the key
        {3, 3, {200, 30, 30, 255}}, {9, 1, {30, 160, 60, 255}},                        // the tiles
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pixel(c.x, c.y), c.rgba) << c.x << "," << c.y;
    }
    // The cache's copy of the file, for anything else drawing it, keeps its pixels.
    Texture* plain = TextureCache::instance().addImage("map/keyed.png");
    ASSERT_NE(plain, nullptr);
    // The same first pixel that is all zero in the tileset's texture is opaque here, so the key
    // was applied to a separate copy and not to the shared one.
    EXPECT_EQ(plain->image().rgba[3], 255);
    EXPECT_EQ(plain->image().rgba[0], 255);
}

TEST_F(EditorMap, InfiniteMapsAndImageCollectionsAreRefusedWithTheirOwnMessage) {
    struct Case {
        const char* file;
        bool parses;
        size_t tilesets;
        const char* message;
    };
    // An infinite map is refused as a whole, while a map with an image collection still parses,
    // with one tileset in the result.
    const Case cases[] = {
        {"map/infinite.tmx", false, 0, "infinite maps are not supported"},
        {"map/collection.tmx", true, 1, "tileset props is a collection of images"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The log is emptied for every case, so a message from an earlier one can't satisfy the
        // count.
        clearLog();
        TMXMapInfo info;
        EXPECT_EQ(TmxParser::parseFile(c.file, info), c.parses);
        EXPECT_GE(countLogged(LogLevel::Error, c.message), 1);
        if (c.parses) {
            EXPECT_EQ(info.tilesets.size(), c.tilesets);
        }
    }
    clearLog();
    TMXMapInfo info;
    // This map is not marked infinite, yet its layer data comes in a chunk: the map parses, the
    // layer is dropped and the reason is logged.
    EXPECT_TRUE(TmxParser::parseString(
        R"(<map width="2" height="1" tilewidth="8" tileheight="8"><layer name="l"><data encoding="csv">
        <chunk x="0" y="0" width="2" height="1">1,1</chunk></data></layer></map>)",
        "", info, "chunked"));
    EXPECT_TRUE(info.layers.empty());
    EXPECT_GE(countLogged(LogLevel::Error, "stored in chunks"), 1);
}

} // namespace

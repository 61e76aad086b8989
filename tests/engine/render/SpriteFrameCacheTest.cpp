/*
 * Checks the way from a sheet file to pixels on screen: the sheet cache and its shared textures,
 * the sprites and batch nodes that use them, and frames that were trimmed or turned when packed.
 * The first tests follow loading, lookup, removal and ownership through the cache and
 * TextureCache, which are shared single instances. The PackedSheet tests then draw the same
 * picture from differently packed frames through several kinds of node and compare the results
 * pixel by pixel. For that, sampled turns a node's draw list into colours on the CPU, so no window
 * or graphics device is involved.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/anim/BoneDisplay.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LoadingBar.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHarness.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace eng;

namespace {

const std::string kSheet = std::string(STONEWAKE_TEST_FIXTURES) + "/ui/sheet.plist";

class SpriteFrameCacheTest : public GameTest {
protected:
    SpriteFrameCache& cache = SpriteFrameCache::instance();
};

TEST_F(SpriteFrameCacheTest, FramesComeFromTheSheetInImageSpace) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kSheet));
    SpriteFrame* f = cache.getSpriteFrameByName("btn_pressed.png");
    ASSERT_NE(f, nullptr);
    // The rectangle is in the image's pixels, counted from its top-left corner, as the sheet gives
    // it.
    EXPECT_EQ(f->getRect(), Rect(2, 36, 60, 30));
    ASSERT_NE(f->getTexture(), nullptr);
    EXPECT_EQ(f->getTexture()->width(), 128);
    // The texture is shared through the texture cache under the image's path.
    EXPECT_EQ(f->getTexture(),
              TextureCache::instance().getTexture(std::string(STONEWAKE_TEST_FIXTURES) + "/ui/sheet.png"));
}

TEST_F(SpriteFrameCacheTest, AddingTwiceIsHarmlessAndRemovalForgetsOnlyThatSheet) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kSheet));
    const size_t frames = cache.frameCount();
    SpriteFrame* first = cache.getSpriteFrameByName("disc.png");
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kSheet));
    EXPECT_EQ(cache.frameCount(), frames);
    // The same object comes back, so frames already handed out stay the ones in the cache when a
    // sheet is added again.
    EXPECT_EQ(cache.getSpriteFrameByName("disc.png"), first);

    // This frame belongs to no sheet, so removing one by its file name must leave it in place.
    SpriteFrame* own = SpriteFrame::create(Texture::createSolid(4, 4, 1, 2, 3, 255));
    cache.addSpriteFrame(own, "loose.png");
    cache.removeSpriteFramesFromFile(kSheet);
    EXPECT_EQ(cache.getSpriteFrameByName("disc.png"), nullptr);
    EXPECT_FALSE(cache.isSheetLoaded(kSheet));
    EXPECT_EQ(cache.getSpriteFrameByName("loose.png"), own);

    // After removal the sheet must load afresh; a leftover record of it as loaded would make this
    // succeed without bringing the frames back.
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kSheet));
    ASSERT_NE(cache.getSpriteFrameByName("disc.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("disc.png")->getRect(), Rect(66, 36, 40, 40));
}

TEST_F(SpriteFrameCacheTest, LookupFailureIsNullAndMissingSheetsReportFalse) {
    // The name exists in the sheet, but the sheet is not loaded yet. This relies on the shared
    // cache being empty when a test starts.
    EXPECT_EQ(cache.getSpriteFrameByName("btn_normal.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("btn_normal.png"), nullptr);
    EXPECT_FALSE(cache.addSpriteFramesWithFile(std::string(STONEWAKE_TEST_FIXTURES) + "/ui/none.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kSheet));
    EXPECT_EQ(cache.getSpriteFrameByName("no_such_frame.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, SpritesFromImageFilesShowTheWholeCachedImage) {
    const std::string file = std::string(STONEWAKE_TEST_FIXTURES) + "/ui/sheet.png";
    Sprite* s = Sprite::create(file);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTexture(), TextureCache::instance().getTexture(file));
    // The sheet image is 128 pixels wide; its height is read from the texture, as the rectangle
    // only has to cover the whole image.
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 128, static_cast<float>(s->getTexture()->height())));
    EXPECT_EQ(s->getContentSize(), s->getTextureRect().size);
    // A sheet naming the same image draws from the same texture.
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kSheet));
    EXPECT_EQ(cache.getSpriteFrameByName("disc.png")->getTexture(), s->getTexture());
    EXPECT_EQ(Sprite::create(std::string(STONEWAKE_TEST_FIXTURES) + "/ui/none.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, SpritesOutliveTheirSheetAndSwapFrames) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kSheet));
    // The RefPtr holds the sprite through the drain below, which releases what is owned by the
    // autorelease pool alone.
    RefPtr<Sprite> s(Sprite::createWithSpriteFrameName("btn_normal.png"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(60, 30));
    cache.removeSpriteFramesFromFile(kSheet);
    // With the sheet's frames and the texture cache both let go, and the pool drained after them,
    // the texture lives on through the sprite's own hold.
    TextureCache::instance().removeAll();
    AutoreleasePool::drain();
    // The sprite still holds its texture: the art stays on screen after the sheet is gone.
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->width(), 128);
    EXPECT_EQ(s->getTextureRect(), Rect(2, 2, 60, 30));

    // The texture cache was emptied, so this loads the image again, and the sprite moves from its
    // old texture to a frame of the new one.
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kSheet));
    s->setSpriteFrame("disc.png");
    EXPECT_EQ(s->getContentSize(), Size(40, 40));
    EXPECT_EQ(s->getTextureRect(), Rect(66, 36, 40, 40));
    // A missing frame leaves the sprite as it was.
    s->setSpriteFrame("missing.png");
    EXPECT_EQ(s->getTextureRect(), Rect(66, 36, 40, 40));
}

TEST_F(SpriteFrameCacheTest, BatchTexturesLoadFromPngBytesUnderAnyNameAndFilterPerTexture) {
    testing_support::TempDir dir;
    const std::string batch = dir.file("all_zidan.pvr.ccz");
    // PNG bytes under another format's extension: the load below works only if the format is told
    // from the content, not from the name.
    std::filesystem::copy_file(std::string(STONEWAKE_TEST_FIXTURES) + "/ui/sheet.png", batch);
    SpriteBatchNode* node = SpriteBatchNode::create(batch, 50);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->getTexture(), nullptr);
    EXPECT_EQ(node->getTexture(), TextureCache::instance().getTexture(batch));
    EXPECT_EQ(node->getTexture()->width(), 128);

    // The premultiplied declaration changes no pixels of a straight PNG.
    Texture* plain =
        TextureCache::instance().addImage(std::string(STONEWAKE_TEST_FIXTURES) + "/ui/sheet.png");
    ASSERT_NE(plain, nullptr);
    // The declaration stays in force for later loads until it is switched off, so the plain
    // texture is loaded before it and the flag is reset right after the one load it is meant for.
    TextureCache::instance().setPremultipliedAlphaForNextLoads(true);
    // A new path is needed because textures are shared by path: loading the first file again would
    // return the texture already decoded, and the declaration would go untested.
    const std::string copy = dir.file("copy.pvr.ccz");
    std::filesystem::copy_file(std::string(STONEWAKE_TEST_FIXTURES) + "/ui/sheet.png", copy);
    Texture* declared = TextureCache::instance().addImage(copy);
    TextureCache::instance().setPremultipliedAlphaForNextLoads(false);
    ASSERT_NE(declared, nullptr);
    EXPECT_EQ(declared->image().rgba, plain->image().rgba);

    Texture::Filter before = plain->filter();
    const unsigned long version = plain->version();
    plain->setFilter(Texture::Filter::Nearest);
    EXPECT_EQ(before, Texture::Filter::Linear);
    EXPECT_EQ(plain->filter(), Texture::Filter::Nearest);
    // A change of filter raises the version although no pixel changed, so whatever keeps an
    // uploaded copy can notice it.
    EXPECT_GT(plain->version(), version);
    // The filter belongs to one texture: a second one made from the same bytes keeps its own.
    EXPECT_EQ(declared->filter(), Texture::Filter::Linear);

    EXPECT_EQ(SpriteBatchNode::create(dir.file("missing.pvr.ccz")), nullptr);
}

// What a renderer sampling the nearest texel at each pixel's centre shows of a node's box: one
// RGBA value a pixel, rows from the top. It reads the draw list itself, as SDL's software
// rasterizer rounds texture positions its own way where a texture axis runs backwards.
std::vector<uint32_t> sampled(Node* node) {
    Renderer list;
    list.beginFrame();
    node->visit(list, Affine{}, DrawState{});
    // The box sets which pixels are sampled, so a node needs a content size to be seen here. A 16
    // × 12 box gives 192 values.
    const Rect box = node->getBoundingBox();
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    std::vector<uint32_t> out;
    // World y points up, so starting half a pixel below the top edge and going down gives rows
    // from the top, each read at its pixels' centres.
    for (float y = box.maxY() - 0.5f; y > box.minY(); y -= 1.0f) {
        for (float x = box.minX() + 0.5f; x < box.maxX(); x += 1.0f) {
            uint32_t colour = 0;
            for (const DrawBatch& b : list.batches()) {
                const Image& img = b.texture->image();
                // Indices come in threes, one triangle each, and point into the vertex list shared
                // by the batches.
                for (uint32_t t = b.firstIndex; t + 2 < b.firstIndex + b.indexCount; t += 3) {
                    const Vertex &p0 = v[idx[t]], &p1 = v[idx[t + 1]], &p2 = v[idx[t + 2]];
                    // Twice the triangle's signed area. The weights below are divided by it, so
                    // its sign cancels out and triangles wound either way are accepted, mirrored
                    // ones included.
                    const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
                    const float w1 = ((x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (y - p0.y)) / area;
                    const float w2 = ((p1.x - p0.x) * (y - p0.y) - (x - p0.x) * (p1.y - p0.y)) / area;
                    const float w0 = 1.0f - w1 - w2;
                    // A triangle without area has already been divided by zero above, which for
                    // floats gives infinity or NaN rather than a crash; it is dropped here before
                    // the weights are used. A weight of exactly 0 counts as inside, so a point on
                    // the edge shared by two triangles leaves no gap.
                    if (area == 0.0f || w0 < 0 || w1 < 0 || w2 < 0) {
                        continue;
                    }
                    const float u = w0 * p0.u + w1 * p1.u + w2 * p2.u, vv = w0 * p0.v + w1 * p1.v + w2 * p2.v;
                    // A coordinate of 1 would give a column one past the last, hence the clamp.
                    // With a width of 64, u = 0.5 reads column 32.
                    const int tx =
                        std::clamp(static_cast<int>(u * static_cast<float>(img.width)), 0, img.width - 1);
                    const int ty =
                        std::clamp(static_cast<int>(vv * static_cast<float>(img.height)), 0, img.height - 1);
                    const uint8_t* px = &img.rgba[(static_cast<size_t>(ty) * static_cast<size_t>(img.width) +
                                                   static_cast<size_t>(tx)) *
                                                  4];
                    // Later triangles win, as when drawing in order, but a fully transparent texel
                    // leaves what lies beneath. Nothing is blended and vertex colours are not
                    // read, so this shows which texel lands where, not tint or opacity.
                    if (px[3] != 0) {
                        // Packed with red in the highest byte. A visible texel has a nonzero
                        // alpha, so the value 0 stands for a pixel where nothing shows.
                        colour = static_cast<uint32_t>(px[0]) << 24 | static_cast<uint32_t>(px[1]) << 16 |
                                 static_cast<uint32_t>(px[2]) << 8 | px[3];
                    }
                }
            }
            out.push_back(colour);
        }
    }
    return out;
}

// Sheets as texture packers write them (tests/fixtures/render/make_sheets.py): one 16 × 12
// picture, its visible 10 × 7 block off centre, packed whole, trimmed, and trimmed and turned.
class PackedSheet : public GameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/packed.plist"));
        ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/packed3.plist"));
    }
    SpriteFrame* frame(const char* name) { return cache.getSpriteFrameByName(name); }

    // The harness is given the directory against which the relative sheet paths are resolved. As a
    // member it is built before SetUp runs, and SetUp needs it.
    TestHarness harness{STONEWAKE_TEST_FIXTURES "/render"};
    SpriteFrameCache& cache = SpriteFrameCache::instance();
};

TEST_F(PackedSheet, BothKeyLayoutsGiveTheFramesPlaceTrimAndTurn) {
    struct Case {
        const char* name;
        Rect rect;
        bool rotated;
        Rect trimmed; // in the untrimmed 16 × 12 picture, from its top-left
    };
    // The block leaves 2 columns free on the left and 4 on the right (16 - 2 - 10), 1 row above
    // and 4 below. The uneven margins make a wrong offset visible. For the turned frames the
    // rectangle keeps the upright size 10 × 7, though the picture lies on its side in the sheet.
    const Rect whole(0, 0, 16, 12), block(2, 1, 10, 7);
    const Case cases[] = {
        {"whole.png", {1, 1, 16, 12}, false, whole},        {"whole3.png", {1, 1, 16, 12}, false, whole},
        {"trimmed.png", {20, 1, 10, 7}, false, block},      {"trimmed3.png", {20, 1, 10, 7}, false, block},
        {"turned.png", {34, 1, 10, 7}, true, block},        {"turned3.png", {34, 1, 10, 7}, true, block},
        {"turned3_again.png", {34, 1, 10, 7}, true, block}, // an alias
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame* f = frame(c.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getRect(), c.rect);
        EXPECT_EQ(f->isRotated(), c.rotated);
        EXPECT_EQ(f->getOriginalSize(), Size(16, 12));
        EXPECT_EQ(f->getTrimmedArea(), c.trimmed);
    }
    // An alias is a second name for the same object, not a copy of the frame.
    EXPECT_EQ(frame("turned3_again.png"), frame("turned3.png"));
}

// Whatever draws a frame draws a trimmed or turned one exactly as the whole picture: same size,
// same anchor, same pixels.
TEST_F(PackedSheet, TrimmedAndTurnedFramesDrawAsTheWholePicture) {
    // A BoneDisplay is not a node, so this wraps one to let it be visited and sampled like the
    // others.
    struct DisplayNode : Node {
        BoneDisplay display;
        std::vector<Vertex> scratch;
        void draw(Renderer& r, const Affine& toWorld, const DrawState& s) override {
            // The shift by (8, 6), half of 16 × 12, moves a display centred on its own origin into
            // the node's box, which starts at (0, 0).
            display.draw(r, toWorld * Affine{1, 0, 0, 1, 8, 6}, 1, 1, 1, s.opacity, scratch);
        }
    };
    struct Consumer {
        // The maker gets both the frame and its name, because the loading bar is created by name
        // and the others from the frame.
        const char* what;
        std::function<Node*(SpriteFrame*, const std::string&)> make;
    };
    const Consumer consumers[] = {
        {"sprite", [](SpriteFrame* f, const std::string&) { return Sprite::createWithSpriteFrame(f); }},
        {"nine-slice stretched",
         [](SpriteFrame* f, const std::string&) {
             // The centre (4, 3, 8, 6) leaves caps of 4 at the sides and 3 above and below. The
             // visible block spans columns 2 to 12, so the cut at column 4 goes through it and the
             // trim has to be worked out cell by cell.
             Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(f, Rect(4, 3, 8, 6));
             s->setContentSize(Size(24, 18)); // the centre twice as large
             return s;
         }},
        {"bar at 50 %",
         [](SpriteFrame*, const std::string& name) { return ui::LoadingBar::create(name, 50); }},
        {"sweep at 70 %",
         [](SpriteFrame* f, const std::string&) {
             ProgressTimer* p = ProgressTimer::create(Sprite::createWithSpriteFrame(f));
             // 70 % is 252 degrees, so the sweep ends on a slanted edge that has to cut the
             // trimmed and turned pictures at the same place as the whole one.
             p->setPercentage(70);
             return p;
         }},
        {"armature display",
         [](SpriteFrame* f, const std::string&) {
             auto* n = new DisplayNode();
             n->init();
             // The pool takes over the reference from new, so the node is released like those from
             // the create functions.
             n->autorelease();
             // Set by hand, since a bare node takes no size from the display and an empty box
             // would give no samples.
             n->setContentSize(Size(16, 12));
             n->display = BoneDisplay::fromFrame(f);
             return n;
         }},
    };
    for (const Consumer& c : consumers) {
        SCOPED_TRACE(c.what);
        Node* reference = c.make(frame("whole.png"), "whole.png");
        const std::vector<uint32_t> expected = sampled(reference);
        // A guard for the comparisons below: if the reference came out blank or empty, a node that
        // draws nothing would match it.
        ASSERT_NE(expected, std::vector<uint32_t>(expected.size(), 0)) << "the whole picture shows";
        for (const char* name : {"trimmed.png", "turned.png", "trimmed3.png", "turned3.png"}) {
            SCOPED_TRACE(name);
            Node* node = c.make(frame(name), name);
            // Layout code sees the untrimmed 16 × 12 picture's size, so swapping a packed frame
            // for a whole one moves nothing.
            EXPECT_EQ(node->getContentSize(), reference->getContentSize());
            EXPECT_EQ(node->getAnchorPoint(), reference->getAnchorPoint());
            EXPECT_EQ(sampled(node), expected);
        }
    }
}

TEST_F(PackedSheet, ArmatureBoundsMeasureTheUntrimmedPicture) {
    const auto bounds = [](SpriteFrame* f) {
        // The box holds lowest x, lowest y, highest x and highest y. It starts inside out, so the
        // first point added replaces all four values.
        float box[4] = {1e9f, 1e9f, -1e9f, -1e9f};
        BoneDisplay::fromFrame(f, {0.25f, 0}).extendBounds(Affine{}, box);
        return std::vector<float>(box, box + 4);
    };
    const std::vector<float> whole = bounds(frame("whole.png"));
    // An anchor of 0.25 puts the origin 4 pixels into the 16, so x runs from -4 to 12; an anchor
    // of 0 in y gives 0 to 12. Measured from the 10 × 7 block, the box would be smaller.
    EXPECT_EQ(whole, (std::vector<float>{-4, 0, 12, 12}));
    EXPECT_EQ(bounds(frame("trimmed.png")), whole);
    EXPECT_EQ(bounds(frame("turned.png")), whole);
}

TEST_F(PackedSheet, ASheetWithoutAFrameIsAnErrorAndFramesPastTheTextureAreLeftOut) {
    struct Case {
        const char* sheet;
        bool loads;
        size_t frames;
        const char* logged;
        LogLevel level;
    };
    // A sheet that yields nothing fails as a whole and is not recorded as loaded, while one bad
    // frame costs just itself: the sheet loads with its remaining frame and a warning.
    const Case cases[] = {
        {"sheets/no_frames.plist", false, 0, "yields no frame", LogLevel::Error},
        {"sheets/past_edge.plist", true, 1, "lies outside its 64x16 texture", LogLevel::Warn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        // SetUp has already loaded two sheets, whose frames would be counted below without this.
        cache.removeAll();
        clearLog();
        EXPECT_EQ(cache.addSpriteFramesWithFile(c.sheet), c.loads);
        EXPECT_EQ(cache.isSheetLoaded(c.sheet), c.loads);
        EXPECT_EQ(cache.frameCount(), c.frames);
        EXPECT_GE(countLogged(c.level, c.logged), 1);
    }
    // This looks at what the last case of the loop left in the cache, so past_edge.plist has to
    // stay last in the table.
    EXPECT_NE(cache.getSpriteFrameByName("fine.png"), nullptr);
}

} // namespace

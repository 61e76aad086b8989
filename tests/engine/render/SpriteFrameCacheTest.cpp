#include "engine/render/SpriteFrameCache.h"

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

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
    EXPECT_EQ(cache.getSpriteFrameByName("disc.png"), first);

    SpriteFrame* own = SpriteFrame::create(Texture::createSolid(4, 4, 1, 2, 3, 255));
    cache.addSpriteFrame(own, "loose.png");
    cache.removeSpriteFramesFromFile(kSheet);
    EXPECT_EQ(cache.getSpriteFrameByName("disc.png"), nullptr);
    EXPECT_FALSE(cache.isSheetLoaded(kSheet));
    EXPECT_EQ(cache.getSpriteFrameByName("loose.png"), own);

    ASSERT_TRUE(cache.addSpriteFramesWithFile(kSheet));
    ASSERT_NE(cache.getSpriteFrameByName("disc.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("disc.png")->getRect(), Rect(66, 36, 40, 40));
}

TEST_F(SpriteFrameCacheTest, LookupFailureIsNullAndMissingSheetsReportFalse) {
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
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 128, static_cast<float>(s->getTexture()->height())));
    EXPECT_EQ(s->getContentSize(), s->getTextureRect().size);
    // A sheet naming the same image draws from the same texture.
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kSheet));
    EXPECT_EQ(cache.getSpriteFrameByName("disc.png")->getTexture(), s->getTexture());
    EXPECT_EQ(Sprite::create(std::string(STONEWAKE_TEST_FIXTURES) + "/ui/none.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, SpritesOutliveTheirSheetAndSwapFrames) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kSheet));
    RefPtr<Sprite> s(Sprite::createWithSpriteFrameName("btn_normal.png"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(60, 30));
    cache.removeSpriteFramesFromFile(kSheet);
    TextureCache::instance().removeAll();
    AutoreleasePool::drain();
    // The sprite still holds its texture: the art stays on screen after the sheet is gone.
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->width(), 128);
    EXPECT_EQ(s->getTextureRect(), Rect(2, 2, 60, 30));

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
    TextureCache::instance().setPremultipliedAlphaForNextLoads(true);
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
    EXPECT_GT(plain->version(), version);
    EXPECT_EQ(declared->filter(), Texture::Filter::Linear);

    EXPECT_EQ(SpriteBatchNode::create(dir.file("missing.pvr.ccz")), nullptr);
}

} // namespace

// Textures of image files: sized from the header at once, decoded when first drawn, and a file
// that breaks after its header drawing nothing rather than failing.
#include "engine/render/Texture.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHarness.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

using namespace eng;

namespace {

class TextureTest : public GameTest {
protected:
    // Each test gets its own harness: step() runs a frame's logic and render() draws a frame into
    // an Image, so a test can tell which of the two causes a decode.
    TestHarness harness;
};

TEST_F(TextureTest, AnImageFileIsSizedAtOnceAndDecodedWhenFirstDrawn) {
    Texture* t = TextureCache::instance().addImage(STONEWAKE_TEST_FIXTURES "/ui/sheet.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 128);
    EXPECT_EQ(t->height(), 128);
    EXPECT_FALSE(t->hasPixels());

    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(400, 240);
    scene->addChild(s);
    harness.step();
    EXPECT_FALSE(t->hasPixels()) << "a frame's logic decodes nothing";
    Image shot;
    ASSERT_TRUE(harness.render(shot));
    EXPECT_TRUE(t->hasPixels());
    Image file;
    ASSERT_TRUE(loadImageFile(STONEWAKE_TEST_FIXTURES "/ui/sheet.png", file));
    // The pixels the first draw left in the texture must be byte for byte what loading the same
    // file directly gives.
    EXPECT_EQ(t->image().rgba, file.rgba);
}

TEST_F(TextureTest, AFileThatBreaksAfterItsHeaderDrawsNothing) {
    std::ifstream in(STONEWAKE_TEST_FIXTURES "/ui/sheet.png", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fixture that could not be opened reads as no bytes and stops the test here; it also makes
    // sure that cutting to 100 really shortens the file.
    ASSERT_GT(bytes.size(), 200u);
    // A PNG's signature and IHDR chunk take 33 bytes, with the width and height at bytes 16 to 23,
    // so 100 bytes still give the size but not the whole picture.
    bytes.resize(100); // the header and the start of the pixels
    testing_support::TempDir dir;
    const std::string cut = dir.file("cut.png");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before addImage() reads it.
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    Texture* t = TextureCache::instance().addImage(cut);
    ASSERT_NE(t, nullptr) << "its header is whole";
    EXPECT_EQ(t->width(), 128);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(400, 240);
    scene->addChild(s);
    harness.step();
    Image shot;
    ASSERT_TRUE(harness.render(shot));
    EXPECT_TRUE(t->image().empty());
    // Four bytes a pixel in rows of 800: pixel (400, 240), where the sprite sits, starts at byte
    // (192000 + 400) * 4 = 769600.
    const uint8_t* centre = shot.rgba.data() + (240u * 800u + 400u) * 4u;
    EXPECT_EQ(centre[0] + centre[1] + centre[2], 0) << "nothing drawn";
    EXPECT_EQ(countLogged(LogLevel::Error, "cut.png"), 1) << "one error, not one a frame";
    // Drawing again must not retry the decode: the count below stays at one because the failure is
    // remembered.
    ASSERT_TRUE(harness.render(shot));
    EXPECT_EQ(countLogged(LogLevel::Error, "cut.png"), 1);
}

TEST_F(TextureTest, DecodingAheadDecodesOnlyWhatWasNeverDecoded) {
    Texture* sheet = TextureCache::instance().addImage(STONEWAKE_TEST_FIXTURES "/ui/sheet.png");
    Texture* digits = TextureCache::instance().addImage(STONEWAKE_TEST_FIXTURES "/ui/digits.png");
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(digits, nullptr);
    // After these two calls digits has no pixels, just like sheet, which was never decoded.
    // decodeAhead() therefore can't go by hasPixels() alone.
    digits->image();
    digits->releasePixels(); // a GPU holds them now
    TextureCache::instance().decodeAhead();
    EXPECT_TRUE(sheet->hasPixels());
    EXPECT_FALSE(digits->hasPixels()) << "already uploaded: not decoded again for nothing";
}

} // namespace

/*
 * Checks text from raw bytes to placed glyphs: UTF-8 cleaning and cutting, labels drawn from a
 * system TrueType font into their own texture, and labels built from bitmap font files as lists of
 * quads. Glyph shapes and advances of the system font vary by machine, so those cases take their
 * expected sizes from TtfFont or from a second label, and look for ink in the texture's pixels.
 * The bitmap fonts are fixtures with fixed metrics, so their positions and widths are compared
 * exactly. Cases that count log messages clear the log first, as a count covers whatever was
 * logged before.
 */
#include "engine/render/LabelTTF.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TtfFont.h"
#include "engine/render/Utf8.h"
#include "tests/support/GameTest.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

const std::string kDigits = std::string(STONEWAKE_TEST_FIXTURES) + "/ui/digits.fnt";
const std::string kFonts = std::string(STONEWAKE_TEST_FIXTURES) + "/render/fonts/";
const std::string kChinese = "你好世界"; // 3 bytes a character

class LabelTest : public GameTest {};

// Columns of the label's texture that hold any ink: [first, last], or {-1, -1}.
std::pair<int, int> inkColumns(const LabelTTF* label) {
    // The image is read from the label's texture, so the texture must still hold its pixels.
    const Image& img = label->getTexture()->image();
    int first = -1, last = -1;
    for (int x = 0; x < img.width; ++x) {
        for (int y = 0; y < img.height; ++y) {
            // Offset 3 is the alpha byte of an RGBA pixel. Asking for more than 64 passes over the
            // faintest antialiased edge, so a column counts as ink where a glyph is clearly drawn.
            if (img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) *
                             4 +
                         3] > 64) {
                // Columns are visited from left to right, so first is set once, while last moves
                // on with each inked column.
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST(Utf8, BrokenSequencesAreLeftOutAndTheRestKept) {
    struct Case {
        std::string in, out;
    };
    // Cuts at 7 and 8 bytes leave one or two bytes of the third character, which are dropped. The
    // literal with \xE4\xBD ends before "b" because b is a hex digit and would be read as part of
    // the escape.
    const Case cases[] = {
        {kChinese.substr(0, 6), "你好"},
        {kChinese.substr(0, 7), "你好"},
        {kChinese.substr(0, 8), "你好"},
        {kChinese.substr(0, 1), ""},
        {"a" + kChinese.substr(0, 4), "a你"},
        {"\xE4\xBD"
         "b",
         "b"},                  // a character cut in the middle of a text
        {"x\xFFy\x80z", "xyz"}, // stray bytes
        {"\xC0\xAF", ""},       // an overlong '/'
        {"\xED\xA0\x80", ""},   // a surrogate
        {"ok: 12 \xE2\x9C\x93", "ok: 12 \xE2\x9C\x93"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::sanitize(c.in), c.out) << c.in;
    }
    std::vector<char32_t> cps;
    // Ten bytes are three whole characters and the first byte of a fourth; the loose byte yields
    // no code point, not even a replacement character.
    utf8::decode(kChinese.substr(0, 10), cps);
    EXPECT_EQ(cps, (std::vector<char32_t>{U'你', U'好', U'世'}));
}

TEST(Utf8, PrefixRoundsDownToACharacterBoundary) {
    const std::string mixed = "a你b好"; // bytes: a(0) 你(1-3) b(4) 好(5-7)
    // Counts of 2 and 3 end inside 你, so both fall back to "a"; at 4 its last byte is included. A
    // count past the 8 bytes, such as 99, gives the whole text.
    const std::pair<size_t, std::string> cases[] = {
        {0, ""}, {1, "a"}, {2, "a"}, {3, "a"}, {4, "a你"}, {5, "a你b"}, {7, "a你b"}, {8, mixed}, {99, mixed}};
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(utf8::prefix(mixed, bytes), expected) << bytes;
    }
}

TEST_F(LabelTest, TheSystemFontHasChineseGlyphs) {
    // The label cases in Chinese depend on a system font being found on the machine; without one
    // this stops here with a plain reason.
    ASSERT_FALSE(TtfFont::systemFontPath().empty());
    auto font = TtfFont::get("Arial", 22);
    ASSERT_NE(font, nullptr);
    // An empty name and "Arial" give the very same font object at one size, not just equal ones.
    EXPECT_EQ(font, TtfFont::get("", 22));
    EXPECT_GT(font->advance(U'你'), 10);
    LabelTTF* l = LabelTTF::create("你好", "Arial", 22);
    const auto [first, last] = inkColumns(l);
    EXPECT_GE(first, 0);
    EXPECT_GT(last - first, 30) << "two Chinese glyphs drawn";
}

TEST_F(LabelTest, ACutCharacterDrawsTheCompleteOnesBeforeIt) {
    LabelTTF* whole = LabelTTF::create("你好", "Arial", 22);
    for (size_t cut : {6u, 7u, 8u}) {
        LabelTTF* cutLabel = LabelTTF::create("", "Arial", 22);
        // The label starts empty so that the cut text goes in through setString, the path create
        // would not show by itself.
        cutLabel->setString(kChinese.substr(0, cut));
        // The stored string is the cleaned one, so what getString returns may be shorter than what
        // was set.
        EXPECT_EQ(cutLabel->getString(), "你好") << cut;
        EXPECT_EQ(cutLabel->getContentSize(), whole->getContentSize()) << cut;
        // Comparing whole pixel buffers also catches a placeholder glyph drawn for the broken
        // bytes, which an equal string would not reveal.
        EXPECT_EQ(cutLabel->getTexture()->image().rgba, whole->getTexture()->image().rgba) << cut;
    }
}

TEST_F(LabelTest, TheSameStringIsNotDrawnAgain) {
    LabelTTF* l = LabelTTF::create("10000", "Arial", 24);
    // Both counters are read after create, so the drawing done there is not counted against the
    // loop below.
    const unsigned long renders = l->getRenderCount();
    const unsigned long version = l->getTexture()->version();
    for (int i = 0; i < 100; ++i) {
        l->setString("10000");
    }
    // These bytes differ from "10000", so the comparison that avoids a redraw has to be made on
    // the cleaned text, not on the argument.
    l->setString(std::string("10000") + "\xE4"); // the same characters after rounding the cut down
    EXPECT_EQ(l->getRenderCount(), renders);
    EXPECT_EQ(l->getTexture()->version(), version);
    l->setString("10001");
    EXPECT_EQ(l->getRenderCount(), renders + 1);
    // A redraw must raise the texture's version, as that is how a holder of an uploaded copy can
    // tell that its pixels are stale. By how much is left open.
    EXPECT_GT(l->getTexture()->version(), version);
}

TEST_F(LabelTest, WrapsChinesePerCharacterLatinAtSpacesAndBreaksAtNewlines) {
    auto font = TtfFont::get("Arial", 22);
    ASSERT_NE(font, nullptr);
    const int cjk = font->advance(U'字');
    // Whole characters that fit in 100 pixels. With an advance of 22, for example, that is 4.
    const int perLine = 100 / cjk;
    std::string twenty;
    for (int i = 0; i < 20; ++i) {
        twenty += "字";
    }
    const std::string hello = "hello world";
    // Measured with the same font the labels use, so the box widths below fit the words on any
    // machine.
    const int helloWidth = font->measure(hello);
    const int wordWidth = font->measure("abcdefghijklmnopqrstuvwxyz");
    struct Case {
        std::string text;
        Size box;
        size_t lines;
    };
    // A box width of 0 means no wrapping, and a height of 0 lets the lines decide. The first count
    // rounds up: with 4 characters a line, (20 + 3) / 4 is 5 lines. Two spare pixels keep "hello
    // world" on one line without making room for "foo". In the box one Chinese character wide, a
    // break is also allowed between Latin and Chinese, hence four lines.
    const Case cases[] = {
        {twenty, {100, 0}, static_cast<size_t>((20 + perLine - 1) / perLine)},
        {twenty, {0, 0}, 1},
        {hello + " foo", {static_cast<float>(helloWidth + 2), 0}, 2}, // "foo" moves down whole
        {hello, {static_cast<float>(helloWidth + 2), 0}, 1},
        {"abcdefghijklmnopqrstuvwxyz", {static_cast<float>(wordWidth) * 0.6f, 0}, 2}, // a word cut
        {"第一行\n第二行\n\n第四", {0, 0}, 4},
        {"a字b字", {static_cast<float>(cjk), 0}, 4},
    };
    for (const Case& c : cases) {
        LabelTTF* l = LabelTTF::create(c.text, "Arial", 22, c.box);
        EXPECT_EQ(l->getLineCount(), c.lines) << c.text;
        // Without a box width the label is as wide as its text, so there is no fixed number to
        // compare.
        if (c.box.width > 0) {
            EXPECT_EQ(l->getContentSize().width, c.box.width) << c.text;
        }
        // Empty lines take a full line height too: the text with two newlines in a row counts four
        // lines, not three.
        EXPECT_EQ(l->getContentSize().height,
                  static_cast<float>(font->lineHeight() * static_cast<int>(c.lines)))
            << c.text;
    }
}

TEST_F(LabelTest, AlignsEachLineInsideItsBox) {
    const std::pair<TextHAlignment, float> cases[] = {
        {TextHAlignment::Left, 0.0f}, {TextHAlignment::Center, 0.5f}, {TextHAlignment::Right, 1.0f}};
    for (auto [align, where] : cases) {
        LabelTTF* l = LabelTTF::create("中", "Arial", 22, Size(300, 60), align, TextVAlignment::Top);
        EXPECT_EQ(l->getContentSize(), Size(300, 60));
        const auto [first, last] = inkColumns(l);
        ASSERT_GE(first, 0);
        const float glyph = static_cast<float>(last - first);
        // The free space is shared out by the alignment: with ink 20 wide, the first column is
        // expected at 0, 140 or 280. The tolerance of 4 allows for the blank margin a font leaves
        // beside a glyph.
        const float expectedFirst = (300.0f - glyph) * where;
        EXPECT_NEAR(static_cast<float>(first), expectedFirst, 4.0f) << static_cast<int>(align);
    }
}

TEST_F(LabelTest, BitmapFontMetricsFollowTheFile) {
    struct Case {
        std::string text;
        Size size;
        size_t quads;
    };
    // An empty string still takes one line height, 18, but no width. In "1A0" the missing A adds
    // no advance either: 8 for the 1 and 12 for the 0 make 20.
    const Case cases[] = {
        {"10-:", {35, 18}, 4},  // 8 + 12 + 10 + 5 advances, one line
        {"10\n0", {20, 36}, 3}, // the widest line, two line heights
        {"", {0, 18}, 0},
        {"1A0", {20, 18}, 2}, // a character the font lacks is skipped
    };
    for (const Case& c : cases) {
        LabelBMFont* l = LabelBMFont::create(c.text, kDigits);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getContentSize(), c.size) << c.text;
        EXPECT_EQ(l->getQuads().size(), c.quads) << c.text;
    }
    // Target positions count upwards from the label's bottom, so the glyph's lower edge is 18 - 2
    // - 14 = 2. That it equals the yoffset is a coincidence of these numbers.
    LabelBMFont* zero = LabelBMFont::create("0", kDigits);
    ASSERT_EQ(zero->getQuads().size(), 1u);
    // xoffset 1, yoffset 2 below the line's top (18), 10 × 14.
    EXPECT_EQ(zero->getQuads()[0].target, Rect(1, 2, 10, 14));
    EXPECT_EQ(zero->getQuads()[0].source, Rect(2, 2, 10, 14));
    EXPECT_EQ(LabelBMFont::create("0", std::string(STONEWAKE_TEST_FIXTURES) + "/ui/none.fnt"), nullptr);
}

TEST_F(LabelTest, AMissingBitmapCharacterIsLoggedOnce) {
    clearLog();
    LabelBMFont* l = LabelBMFont::create("AA", kDigits);
    // The A in the new string adds no third message, so what has been reported is remembered
    // beyond a single setString.
    l->setString("1AB");
    EXPECT_EQ(countLogged(LogLevel::Warn, "has no character"), 2); // A once, B once
}

// A font exported with two pages and kerning pairs: A and "." on page 0 (white), V and T on
// page 1 (red).
TEST_F(LabelTest, EachGlyphIsDrawnFromItsOwnPage) {
    auto font = BMFontConfiguration::get(kFonts + "two_pages.fnt");
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->pageCount(), 2u);
    // Were both pages one texture, the comparison of drawn textures below would prove nothing.
    ASSERT_NE(font->page(0), font->page(1));
    LabelBMFont* l = LabelBMFont::create("AVT.", kFonts + "two_pages.fnt");
    ASSERT_NE(l, nullptr);
    std::vector<uint32_t> pages;
    for (const LabelBMFont::Quad& q : l->getQuads()) {
        pages.push_back(q.page);
    }
    EXPECT_EQ(pages, (std::vector<uint32_t>{0, 1, 1, 0}));

    Renderer renderer;
    renderer.beginFrame();
    l->draw(renderer, Affine{}, DrawState{});
    std::vector<Texture*> drawnFrom;
    for (const DrawBatch& b : renderer.batches()) {
        drawnFrom.push_back(b.texture);
    }
    // Four quads make three batches: V and T are neighbours on one page and share a batch, while
    // "." goes back to page 0 in a batch of its own, as the order of the text is kept.
    EXPECT_EQ(drawnFrom, (std::vector<Texture*>{font->page(0), font->page(1), font->page(0)}));
    // V's rectangle is the same on both pages: only its own page has it in red.
    const Image& second = font->page(1)->image();
    // The pixel 5 across and 5 down, at 4 bytes a pixel.
    const uint8_t* v = &second.rgba[(5u * static_cast<size_t>(second.width) + 5u) * 4];
    EXPECT_EQ((std::vector<int>{v[0], v[1], v[2], v[3]}), (std::vector<int>{255, 0, 0, 255}));
}

TEST_F(LabelTest, KerningPairsMoveThePenWithinALine) {
    struct Case {
        std::string text;
        float width;
        std::vector<float> glyphX;
    };
    // In "VA", V sits at 1 and advances 10, the pair takes 2, so A lands at 8 and the width is 8 +
    // 11 = 19. "A?V" gives the numbers of "AV": the skipped character does not part the pair.
    const Case cases[] = {
        {"AV", 19, {0, 10}}, // A advances 11, the pair takes 2, V sits 1 in
        {"VA", 19, {1, 8}},   {"T.", 10, {0, 7}}, {"AT", 20, {0, 11}}, // no pair
        {"A\nV", 11, {0, 1}},                                          // no kerning across lines
        {"A?V", 19, {0, 10}}, // a character the font lacks is no neighbour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LabelBMFont* l = LabelBMFont::create(c.text, kFonts + "two_pages.fnt");
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getContentSize().width, c.width);
        std::vector<float> xs;
        for (const LabelBMFont::Quad& q : l->getQuads()) {
            // The left edge includes the glyph's own offset, so it is not always the pen position.
            xs.push_back(q.target.minX());
        }
        EXPECT_EQ(xs, c.glyphX);
    }
}

TEST_F(LabelTest, OtherFontFormsAndFontsWithoutCommonLineAreRefused) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"xml.fnt", "is in BMFont's XML format: only the text format is supported"},
        {"binary.fnt", "is in BMFont's binary format: only the text format is supported"},
        {"json.fnt", "is in BMFont's JSON format: only the text format is supported"},
        {"no_common.fnt", "has no \"common\" line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for each file, as the checks below want exactly one error from this file alone.
        clearLog();
        EXPECT_EQ(LabelBMFont::create("AV", kFonts + c.file), nullptr);
        // One error in total: a refused file must not set off further messages from later steps of
        // the loading.
        EXPECT_EQ(errors().size(), 1u);
        EXPECT_EQ(countLogged(LogLevel::Error, c.message), 1);
    }
}

} // namespace

/*
 * Turns a string into one texture owned by the label and draws it as a single quad. create() and
 * the setters store their values and call render(), which splits the text with wrap(), measures
 * the lines, paints them white with coverage as alpha and hands the pixels to the texture. draw()
 * only tints that texture, so colour and opacity change without painting again. text_ must be
 * sanitised before render(), because wrap() relies on its lead bytes.
 */
#include "engine/render/LabelTTF.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TtfFont.h"
#include "engine/render/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace eng {

namespace {
// Texture sides past this are cut (a runaway text must not ask for a giant image).
constexpr int kMaxSide = 2048;

// Scripts written without spaces may break between any two characters.
bool breaksAnywhere(char32_t c) {
    // The first range takes in ideographic punctuation too (U+3002, say), so a line may also break
    // before it.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

} // namespace

// Splits valid UTF-8 into lines: at "\n", and where a line would pass maxWidth (0: never).
void LabelTTF::wrap(const std::string& text, const TtfFont& font, int maxWidth, std::vector<Line>& lines) {
    // One greedy pass: it remembers the latest place where the line could end and goes back to it
    // once a character no longer fits.
    lines.clear();
    size_t lineBegin = 0;
    int width = 0;
    size_t breakAt = std::string::npos; // byte where the line may end (before it)
    size_t resumeAt = 0;                // where the next line starts when it ends there
    int widthAtBreak = 0;
    char32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        // The text is valid UTF-8 here: the lead byte gives the length.
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = lead < 0x80   ? lead
                     : lead < 0xE0 ? (lead & 0x1F)
                     : lead < 0xF0 ? (lead & 0x0F)
                                   : (lead & 0x07);
        // Each continuation byte adds six bits: E4 B8 AD gives 4, then 0x138, then 0x4E2D.
        for (size_t k = 1; k < len && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // The newline belongs to neither line; one at the end of the text leaves an empty last
        // line.
        if (c == U'\n') {
            lines.push_back({lineBegin, i});
            i += len;
            lineBegin = i;
            width = 0;
            breakAt = std::string::npos;
            previous = 0;
            continue;
        }
        if (c == U' ') {
            // The line would end before the space and the next start after it, so this space is
            // dropped at a wrap.
            breakAt = i;
            resumeAt = i + len;
            widthAtBreak = width;
        } else if (i > lineBegin && (breaksAnywhere(c) || breaksAnywhere(previous))) {
            // Nothing is dropped here: the character at the break opens the next line. Testing
            // previous as well allows a break between an ideograph and a Latin letter after it.
            breakAt = i;
            resumeAt = i;
            widthAtBreak = width;
        }
        const int adv = font.advance(c);
        // A space never forces a wrap, it hangs past the edge. i > lineBegin keeps at least one
        // character on a line, however narrow the box.
        if (maxWidth > 0 && width + adv > maxWidth && i > lineBegin && c != U' ') {
            // A break at lineBegin itself (a line that opens with a space) would give an empty
            // line, so the text is cut at i instead.
            if (breakAt != std::string::npos && breakAt > lineBegin) {
                lines.push_back({lineBegin, breakAt});
                lineBegin = resumeAt;
                // Keeps only the width already placed after the break. With advances of 10 and
                // maxWidth 50, "abc def" overflows at "e" with width 50 and widthAtBreak 30: 50 -
                // (30 + 10) leaves 10, the "d".
                width -= widthAtBreak + (resumeAt > breakAt ? font.advance(U' ') : 0);
            } else {
                // One word wider than the box: cut it where it overflows.
                lines.push_back({lineBegin, i});
                lineBegin = i;
                width = 0;
            }
            breakAt = std::string::npos;
        }
        width += adv;
        previous = c;
        i += len;
    }
    // Also runs for empty text, so there is at least one line.
    lines.push_back({lineBegin, text.size()});
}

LabelTTF::~LabelTTF() {
    // Gives back the reference that render() retained.
    if (texture_) {
        texture_->release();
    }
}

// Fills the fields directly rather than through the setters, so the text is painted once. The
// label comes back autoreleased: a caller that keeps it must retain it.
LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new LabelTTF();
    l->init();
    l->anchor_ = {0.5f, 0.5f};
    l->drawsInsideContent_ = true;
    l->text_ = utf8::sanitize(text);
    l->fontName_ = fontName;
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlign_ = hAlign;
    l->vAlign_ = vAlign;
    // The font is asked for in a whole size (20.4 gives 20), while fontSize_ keeps the exact
    // value.
    l->font_ = TtfFont::get(fontName, static_cast<int>(std::lround(fontSize)));
    l->render();
    l->autorelease();
    return l;
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) {
        return;
    }
    utf8::sanitize(text, incoming_);
    // Broken input may clean up to the text already shown, which needs no new painting.
    if (incoming_ == text_) {
        return;
    }
    // The swap leaves the old text's buffer in incoming_ for the next call.
    text_.swap(incoming_);
    render();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName != fontName_) {
        fontName_ = fontName;
        font_ = TtfFont::get(fontName_, static_cast<int>(std::lround(fontSize_)));
        render();
    }
}

void LabelTTF::setFontSize(float size) {
    if (size != fontSize_) {
        fontSize_ = size;
        font_ = TtfFont::get(fontName_, static_cast<int>(std::lround(fontSize_)));
        render();
    }
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (!(dimensions == dimensions_)) {
        dimensions_ = dimensions;
        render();
    }
}

void LabelTTF::setHorizontalAlignment(TextHAlignment a) {
    if (a != hAlign_) {
        hAlign_ = a;
        render();
    }
}

void LabelTTF::setVerticalAlignment(TextVAlignment a) {
    if (a != vAlign_) {
        vAlign_ = a;
        render();
    }
}

void LabelTTF::render() {
    ++renders_;
    if (!font_) {
        lineCount_ = 0;
        setContentSize(dimensions_);
        return;
    }
    // Rounded up, so 100.4 gets 101 pixels. A side of 0 stays 0, which means no wrapping for the
    // width and a size taken from the text below.
    const int boxW = static_cast<int>(std::ceil(dimensions_.width));
    const int boxH = static_cast<int>(std::ceil(dimensions_.height));
    std::vector<Line>& lines = lines_;
    wrap(text_, *font_, boxW, lines);
    lineCount_ = lines.size();
    std::vector<int>& widths = widths_;
    widths.resize(lines.size());
    int widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        widths[i] =
            font_->measure(std::string_view(text_).substr(lines[i].begin, lines[i].end - lines[i].begin));
        widest = std::max(widest, widths[i]);
    }
    const int lineH = font_->lineHeight();
    const int textH = lineH * static_cast<int>(lines.size());
    // At least 1, so a text that measures 0 still gets a valid image.
    const int w = std::clamp(boxW > 0 ? boxW : widest, 1, kMaxSide);
    const int h = std::clamp(boxH > 0 ? boxH : textH, 1, kMaxSide);

    Image& image = pixels_;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // White, clear: the glyphs' coverage becomes the alpha.
    static constexpr uint8_t kClearWhite[4] = {255, 255, 255, 0};
    // The reused buffer can hold earlier text, so every pixel is reset. White under zero alpha
    // keeps filtered glyph edges from darkening.
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        std::memcpy(image.rgba.data() + i, kClearWhite, 4);
    }
    // top turns negative when the text is taller than the image: h 40 and textH 60 give -10
    // centred and -20 at the bottom.
    int top = 0;
    if (vAlign_ == TextVAlignment::Center) {
        top = (h - textH) / 2;
    } else if (vAlign_ == TextVAlignment::Bottom) {
        top = h - textH;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = 0;
        if (hAlign_ == TextHAlignment::Center) {
            x = (w - widths[i]) / 2;
        } else if (hAlign_ == TextHAlignment::Right) {
            x = w - widths[i];
        }
        font_->drawLine(std::string_view(text_).substr(lines[i].begin, lines[i].end - lines[i].begin), image,
                        x, top + static_cast<int>(i) * lineH);
    }
    if (texture_) {
        // The texture's previous pixels come back to be drawn over next time.
        texture_->swapImage(image);
    } else {
        texture_ = Texture::createFromImage(std::move(image));
        texture_->retain();
        // Starts again from an empty image instead of relying on what the move left behind.
        image = Image();
    }
    // A box keeps its exact size; the texture is its whole pixels, stretched by a fraction.
    setContentSize(Size(boxW > 0 ? dimensions_.width : static_cast<float>(w),
                        boxH > 0 ? dimensions_.height : static_cast<float>(h)));
}

void LabelTTF::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    // Empty text has a texture too, but only clear pixels, so its quad is spared.
    if (!texture_ || text_.empty() || state.opacity <= 0.0f) {
        return;
    }
    Vertex v[4];
    makeQuad(nodeToWorld, contentSize_.width, contentSize_.height, 0, 0, 1, 1,
             tintColor(state.red, state.green, state.blue, state.opacity), v);
    renderer.addQuad(texture_, BlendMode::Alpha, v);
}

} // namespace eng

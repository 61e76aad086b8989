/*
 * Lays a text out once as a list of textured quads and draws that list each time it is asked.
 * layout() does the work: it walks the decoded text with a pen and sets the quads, the content
 * size and the drawing bounds, and draw() and getDrawBounds() only read the results. So a change
 * of text or font has to be followed by layout(), as create() and setString() do. The label shares
 * ownership of its font, which keeps the page textures alive while it draws.
 */
#include "engine/render/LabelBMFont.h"

#include "engine/render/BMFontConfiguration.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Utf8.h"

#include <algorithm>

namespace eng {

// Null when the font cannot be had, so the other methods use font_ unchecked. Font and text must
// both be set before layout().
LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    auto font = BMFontConfiguration::get(fntFile);
    if (!font) {
        return nullptr;
    }
    auto* l = new LabelBMFont();
    l->init();
    l->anchor_ = {0.5f, 0.5f};
    l->fntFile_ = fntFile;
    l->font_ = std::move(font);
    l->text_ = utf8::sanitize(text);
    l->layout();
    l->autorelease();
    return l;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) {
        return;
    }
    // Into the buffers the label has: numbers changing every frame allocate nothing.
    utf8::sanitize(text, text_);
    layout();
}

bool LabelBMFont::getDrawBounds(Rect& bounds) const {
    bounds = bounds_;
    return true;
}

void LabelBMFont::layout() {
    std::vector<char32_t>& chars = chars_;
    utf8::decode(text_, chars);
    const float lineH = font_->lineHeight();
    // An empty text is one line high, and a trailing newline adds a line.
    const size_t lines = 1 + static_cast<size_t>(std::count(chars.begin(), chars.end(), U'\n'));
    const float height = lineH * static_cast<float>(lines);
    quads_.clear();
    // y points up here: top starts at the full height and falls by a line each time. Two lines of
    // 20 have their tops at 40 and 20.
    float pen = 0, widest = 0, top = height;
    char32_t previous = 0; // the last character drawn on this line, for kerning
    for (char32_t c : chars) {
        if (c == U'\n') {
            widest = std::max(widest, pen);
            pen = 0;
            top -= lineH;
            previous = 0;
            continue;
        }
        const BMFontConfiguration::Glyph* g = font_->glyph(c);
        // A character the font lacks takes no room, and the ones on either side of it are kerned
        // as neighbours.
        if (!g) {
            continue;
        }
        if (previous) {
            pen += font_->kerning(previous, c);
        }
        previous = c;
        // A space has no pixels and needs no quad, but still moves the pen below. With top 40, a y
        // offset of 4 and a height of 12, a quad spans 24 to 36.
        if (g->rect.size.width > 0 && g->rect.size.height > 0) {
            // Offsets place the glyph's top-left below the line's top (image space, y down).
            const float y = top - g->yOffset - g->rect.size.height;
            quads_.push_back(
                {Rect(pen + g->xOffset, y, g->rect.size.width, g->rect.size.height), g->rect, g->page});
        }
        pen += g->xAdvance;
    }
    // The last line has no newline to count it.
    widest = std::max(widest, pen);
    setContentSize(Size(widest, height));
    // Offsets may place a glyph past its advance: the quads, not the content box, bound the drawing.
    bounds_ = quads_.empty() ? Rect() : quads_.front().target;
    for (const Quad& q : quads_) {
        const float x0 = std::min(bounds_.minX(), q.target.minX()),
                    y0 = std::min(bounds_.minY(), q.target.minY());
        const float x1 = std::max(bounds_.maxX(), q.target.maxX()),
                    y1 = std::max(bounds_.maxY(), q.target.maxY());
        bounds_ = Rect(x0, y0, x1 - x0, y1 - y0);
    }
}

void LabelBMFont::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    if (state.opacity <= 0.0f) {
        return;
    }
    const Color4B colour = tintColor(state.red, state.green, state.blue, state.opacity);
    for (const Quad& q : quads_) {
        // Not null, because parse() dropped glyphs without a valid page.
        Texture* t = font_->page(q.page);
        const float tw = static_cast<float>(t->width()), th = static_cast<float>(t->height());
        Vertex v[4];
        // The quad is shifted in the label's own space before the node's transform applies.
        // Texture coordinates are fractions of the page: pixel 64 of 256 is 0.25.
        makeQuad(nodeToWorld * Affine{1, 0, 0, 1, q.target.minX(), q.target.minY()}, q.target.size.width,
                 q.target.size.height, q.source.minX() / tw, q.source.minY() / th, q.source.maxX() / tw,
                 q.source.maxY() / th, colour, v);
        renderer.addQuad(t, BlendMode::Alpha, v);
    }
}

} // namespace eng

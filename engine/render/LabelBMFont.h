// A bitmap-font label (damage numbers, counters, timers): one quad per character from its BMFont
// page. Its content size is the widest line's advances (kerning included) by the line height
// times the lines.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class BMFontConfiguration;

class LabelBMFont : public Node {
public:
    /// Null (logged) when the font cannot be read.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);

    /// Characters the font lacks are skipped; broken UTF-8 shows its complete characters.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFntFile() const { return fntFile_; }

    struct Quad {
        Rect target;       // node space, y up
        Rect source;       // page pixels, image space
        uint32_t page = 0; // the font's page the source lies in
    };
    const std::vector<Quad>& getQuads() const { return quads_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) override;
    /// The box of its glyphs.
    bool getDrawBounds(Rect& bounds) const override;

protected:
    LabelBMFont() = default;

private:
    void layout();

    std::string text_;
    std::string fntFile_;
    std::shared_ptr<BMFontConfiguration> font_;
    std::vector<Quad> quads_;
    Rect bounds_;
    std::vector<char32_t> chars_; // the text decoded, kept for its buffer
};

} // namespace eng

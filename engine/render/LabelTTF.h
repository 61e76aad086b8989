// A system-font label: UTF-8 text in a TrueType font, on one line or wrapped in a box (Chinese
// wraps between any two characters, Latin at spaces; "\n" breaks a line), aligned left, centre
// or right. The text is drawn into the label's own texture only when something about it
// changes, so setting the same string every frame costs a comparison.
#pragma once

#include "engine/core/Node.h"
#include "engine/render/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Texture;
class TtfFont;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class LabelTTF : public Node {
public:
    /// fontName "" or "Arial": the system font; dimensions 0 × 0: one line as wide as the text
    /// (a width alone wraps at it and grows as tall as the text).
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::Left,
                            TextVAlignment vAlign = TextVAlignment::Top);

    /// Broken UTF-8 (a cut byte prefix, stray bytes) shows the complete characters and no more.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment a);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    /// Lines after wrapping, and how many times the text was drawn (tests and benchmarks).
    size_t getLineCount() const { return lineCount_; }
    unsigned long getRenderCount() const { return renders_; }
    Texture* getTexture() const { return texture_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) override;

protected:
    LabelTTF() = default;
    ~LabelTTF() override;

private:
    struct Line {
        size_t begin, end; // bytes of the sanitised text
    };
    static void wrap(const std::string& text, const TtfFont& font, int maxWidth, std::vector<Line>& lines);
    void render();

    std::string text_;
    std::string incoming_; // a new text being cleaned, kept for its buffer
    std::string fontName_;
    float fontSize_ = 20.0f;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    std::shared_ptr<TtfFont> font_;
    Texture* texture_ = nullptr;
    size_t lineCount_ = 0;
    unsigned long renders_ = 0;
    // Kept between renders, so that new text at the same size reuses its buffers.
    std::vector<Line> lines_;
    std::vector<int> widths_;
    Image pixels_;
};

} // namespace eng

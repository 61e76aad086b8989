// A text widget: a system-font label whose size is its text's (or its box's when it has one).
// The widget's colour is the text colour.
#pragma once

#include "engine/render/LabelTTF.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const;
    void setText(const std::string& text) { setString(text); }
    const std::string& getStringValue() const { return getString(); }
    void setFontSize(float size);
    float getFontSize() const;
    void setFontName(const std::string& name);
    /// 0 × 0: one line sized to the text; a width wraps at it.
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment a);
    void setTextVerticalAlignment(TextVAlignment a);
    LabelTTF* getLabel() const { return label_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) override;

protected:
    Text() = default;
    ~Text() override;

private:
    void fit();
    LabelTTF* label_ = nullptr;
};

} // namespace eng::ui

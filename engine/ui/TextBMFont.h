// A bitmap-font text widget (counters, costs, timers), sized to its text.
#pragma once

#include "engine/ui/Widget.h"

namespace eng {
class LabelBMFont;
}

namespace eng::ui {

class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    /// A font that cannot be read is logged and the widget draws nothing.
    void setFntFile(const std::string& fntFile);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setText(const std::string& text) { setString(text); }
    const std::string& getStringValue() const { return text_; }
    LabelBMFont* getLabel() const { return label_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) override;

protected:
    TextBMFont() = default;
    ~TextBMFont() override;

private:
    std::string text_;
    LabelBMFont* label_ = nullptr;
};

} // namespace eng::ui

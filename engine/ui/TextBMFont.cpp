/*
 * Shows a string in a bitmap font through a LabelBMFont that exists only once a font has been set.
 * The text is kept apart from the label, so text and font may be set in either order, and both
 * setters refresh the widget's size from the label.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/render/LabelBMFont.h"

namespace eng::ui {

TextBMFont* TextBMFont::create() {
    auto* t = new TextBMFont();
    t->init();
    t->autorelease();
    return t;
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    t->setFntFile(fntFile);
    t->setString(text);
    return t;
}

bool TextBMFont::init() {
    Widget::init();
    anchor_ = {0.5f, 0.5f};
    return true;
}

TextBMFont::~TextBMFont() {
    if (label_) {
        label_->release();
    }
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    if (label_ && label_->getFntFile() == fntFile) {
        return;
    }
    if (label_) {
        label_->release();
        // Cleared before the new label is made, so text_ is the only source of the string that
        // carries over.
        label_ = nullptr;
    }
    label_ = LabelBMFont::create(text_, fntFile);
    if (label_) {
        // The label is not a child, so this reference keeps it alive until the font changes or the
        // widget is destroyed.
        label_->retain();
        label_->setAnchorPoint({0, 0});
        setContentSize(label_->getContentSize());
    }
}

void TextBMFont::setString(const std::string& text) {
    // Without a font the text is still kept, so the game can read back what it set.
    text_ = text;
    if (label_) {
        label_->setString(text);
        setContentSize(label_->getContentSize());
    }
}

void TextBMFont::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    // With no font set label_ is null, and drawPart then returns without drawing.
    drawPart(label_, renderer, nodeToWorld, state);
}

} // namespace eng::ui

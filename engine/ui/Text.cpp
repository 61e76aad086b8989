/*
 * Shows a system-font string by wrapping a LabelTTF that is held by reference, not added as a
 * child, and drawn through drawPart. Setters pass their value to the label, and those that can
 * change its measured size then call fit, which copies that size to the widget.
 */
#include "engine/ui/Text.h"

namespace eng::ui {

Text* Text::create() {
    auto* t = new Text();
    t->init();
    t->autorelease();
    return t;
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    // Font and size go straight to the label, so only setString at the end has to refit the
    // widget.
    t->label_->setFontName(fontName);
    t->label_->setFontSize(fontSize);
    t->setString(text);
    return t;
}

bool Text::init() {
    Widget::init();
    anchor_ = {0.5f, 0.5f};
    label_ = LabelTTF::create("", "Arial", 20);
    label_->retain();
    // The widget is anchored at its centre, but the label sits at the widget's own origin, so that
    // both cover the same rectangle.
    label_->setAnchorPoint({0, 0});
    fit();
    return true;
}

Text::~Text() {
    label_->release();
}

void Text::fit() {
    Widget::setContentSize(label_->getContentSize());
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    fit();
}
const std::string& Text::getString() const {
    return label_->getString();
}
void Text::setFontSize(float size) {
    label_->setFontSize(size);
    fit();
}
float Text::getFontSize() const {
    return label_->getFontSize();
}
void Text::setFontName(const std::string& name) {
    label_->setFontName(name);
    fit();
}
void Text::setTextAreaSize(const Size& size) {
    label_->setDimensions(size);
    fit();
}
void Text::setTextHorizontalAlignment(TextHAlignment a) {
    label_->setHorizontalAlignment(a);
}
void Text::setTextVerticalAlignment(TextVAlignment a) {
    label_->setVerticalAlignment(a);
}

void Text::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    drawPart(label_, renderer, nodeToWorld, state);
}

} // namespace eng::ui

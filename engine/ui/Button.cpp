/*
 * Draws a button from up to three nine-slice pictures, one per state, with a title over them.
 * loadTexture replaces one state's picture, and fitParts brings the loaded pictures and the title
 * in line with the button's size; changes of size, insets or slicing go through it too. The
 * pictures and the title are retained here and not added as children, so draw paints them itself
 * and the destructor releases them.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

namespace eng::ui {

Button* Button::create() {
    auto* b = new Button();
    b->init();
    b->autorelease();
    return b;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* b = create();
    b->loadTextures(normal, pressed, disabled);
    return b;
}

bool Button::init() {
    Widget::init();
    anchor_ = {0.5f, 0.5f};
    setTouchEnabled(true);
    // The other methods and the destructor use title_ without a null check, so init has to run
    // before them, as create() does.
    title_ = LabelTTF::create("", "Arial", 20);
    title_->retain();
    return true;
}

Button::~Button() {
    // A state that has no picture leaves its slot null.
    for (Scale9Sprite* p : parts_) {
        if (p) {
            p->release();
        }
    }
    title_->release();
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTexture(Normal, normal);
    loadTexture(Pressed, pressed);
    loadTexture(Disabled, disabled);
}

void Button::loadTextureNormal(const std::string& frameName) {
    loadTexture(Normal, frameName);
}
void Button::loadTexturePressed(const std::string& frameName) {
    loadTexture(Pressed, frameName);
}
void Button::loadTextureDisabled(const std::string& frameName) {
    loadTexture(Disabled, frameName);
}

SpriteFrame* Button::getNormalSpriteFrame() const {
    return parts_[Normal] ? parts_[Normal]->getSpriteFrame() : nullptr;
}

void Button::loadTexture(State state, const std::string& frameName) {
    // The old picture goes before the new name is looked up, so an empty or unknown name leaves
    // the state without one. Clearing the slot keeps the early returns below from leaving a
    // released pointer for the destructor.
    if (parts_[state]) {
        parts_[state]->release();
        parts_[state] = nullptr;
    }
    if (frameName.empty()) {
        return;
    }
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) {
        ENG_LOG_ERROR("Button %s: no sprite frame %s", getName().c_str(), frameName.c_str());
        return;
    }
    // The empty insets are only a start; fitParts sets the real ones below.
    parts_[state] = Scale9Sprite::createWithSpriteFrame(frame, Rect());
    parts_[state]->retain();
    parts_[state]->setAnchorPoint({0, 0});
    // Loading a normal picture here overrides a size set earlier, so enable nine-slice first to
    // keep that size. Widget's setContentSize is enough, as the fitParts call below does the rest.
    if (state == Normal && !scale9_) {
        // Without nine-slice the button is its normal picture's size.
        Widget::setContentSize(frame->getOriginalSize());
    }
    fitParts();
}

// Turning nine-slice off keeps the current size; the picture's own size returns only when a normal
// picture is loaded again.
void Button::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    fitParts();
}

void Button::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    fitParts();
}

void Button::fitParts() {
    for (Scale9Sprite* p : parts_) {
        if (!p) {
            continue;
        }
        // Plain pictures stretch whole; nine-sliced ones keep their corners.
        const Size frameSize = p->getSpriteFrame()->getOriginalSize();
        // The insets name the part that stretches: for a 60×40 frame, (0, 0, 60, 40) covers it all
        // and leaves no fixed border.
        p->setCapInsets(scale9_ ? capInsets_ : Rect(0, 0, frameSize.width, frameSize.height));
        p->setContentSize(contentSize_);
    }
    title_->setPosition(contentSize_.width / 2, contentSize_.height / 2);
}

void Button::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    fitParts();
}

void Button::setTitleText(const std::string& text) {
    title_->setString(text);
}
const std::string& Button::getTitleText() const {
    return title_->getString();
}
void Button::setTitleFontSize(float size) {
    title_->setFontSize(size);
}
void Button::setTitleFontName(const std::string& name) {
    title_->setFontName(name);
}
void Button::setTitleColor(const Color3B& color) {
    title_->setColor(color);
}

void Button::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    Scale9Sprite* shown = parts_[Normal];
    // A button that is not bright never shows its pressed picture, even while highlighted. A state
    // without a picture falls back to the normal one.
    if (!isBright() && parts_[Disabled]) {
        shown = parts_[Disabled];
    } else if (isBright() && isHighlighted() && parts_[Pressed]) {
        shown = parts_[Pressed];
    }
    drawPart(shown, renderer, nodeToWorld, state);
    if (!title_->getString().empty()) {
        // The title has its own colour; the button's tint does not reach it.
        drawPart(title_, renderer, nodeToWorld, DrawState{state.opacity});
    }
}

} // namespace eng::ui

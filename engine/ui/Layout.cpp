/*
 * Paints a panel's colour rectangle, then its image over it, both at the panel's size, and can
 * wrap the whole visit in a clip rectangle. The image is a retained sprite that follows each size
 * change, while colour, opacity and the clipping flag are read afresh at each visit or draw.
 */
#include "engine/ui/Layout.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

namespace eng::ui {

Layout* Layout::create() {
    auto* l = new Layout();
    l->init();
    l->autorelease();
    return l;
}

Layout::~Layout() {
    if (bgImage_) {
        bgImage_->release();
    }
}

void Layout::setBackGroundImage(const std::string& frameName, const Rect& capInsets) {
    if (bgImage_) {
        bgImage_->release();
        bgImage_ = nullptr;
    }
    if (frameName.empty()) {
        return;
    }
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) {
        ENG_LOG_ERROR("Layout %s: no sprite frame %s", getName().c_str(), frameName.c_str());
        return;
    }
    // Without insets the whole frame is the centre cell: a plain stretch.
    const Rect insets = capInsets.size.width > 0 || capInsets.size.height > 0
                            ? capInsets
                            : Rect(0, 0, frame->getOriginalSize().width, frame->getOriginalSize().height);
    bgImage_ = Scale9Sprite::createWithSpriteFrame(frame, insets);
    bgImage_->retain();
    bgImage_->setAnchorPoint({0, 0});
    // setContentSize() reaches an image only while one is held, so a new image has to take the
    // present size here.
    bgImage_->setContentSize(contentSize_);
}

void Layout::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (bgImage_) {
        bgImage_->setContentSize(size);
    }
}

void Layout::visit(Renderer& renderer, const Affine& parentToWorld, const DrawState& parentState) {
    if (!clipping_ || !isVisible()) {
        Widget::visit(renderer, parentToWorld, parentState);
        return;
    }
    // The clip must be in place before the base visit starts, so the panel's own transform is
    // worked out here as well. The base still gets the parent's transform; passing world would
    // apply the panel's twice.
    const Affine world = parentToWorld * getNodeToParentTransform();
    renderer.pushClip(world.applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height)));
    Widget::visit(renderer, parentToWorld, parentState);
    // Pairs with the push above; without it, whatever is drawn after the panel would stay clipped
    // to its box.
    renderer.popClip();
}

void Layout::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    // The state holds factors and the background holds bytes: red 128 under a state red of 0.5
    // comes to about 0.25.
    if (bgOpacity_ > 0 && state.opacity > 0.0f) {
        renderer.addRect(nodeToWorld, Rect(0, 0, contentSize_.width, contentSize_.height),
                         tintColor(state.red * bgColor_.r / 255.0f, state.green * bgColor_.g / 255.0f,
                                   state.blue * bgColor_.b / 255.0f, state.opacity * bgOpacity_ / 255.0f));
    }
    drawPart(bgImage_, renderer, nodeToWorld, state);
}

} // namespace eng::ui

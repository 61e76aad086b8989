/*
 * Keeps a highlight node on whichever control has the focus, moving it and, for stretchable
 * frames, resizing it. The node belongs to its parent in the scene, and copies of a FocusFrame
 * share it; with no node, the calls do nothing and isVisible() is false.
 */
#include "game/app/FocusFrame.h"

#include "engine/core/Node.h"
#include "engine/render/Scale9Sprite.h"

namespace {

constexpr const char* kFrameName = "ui_tv_focus7.png";
// The stretching middle of the picture; the borders around it keep their size, so corners stay
// sharp on large controls.
constexpr eng::Rect kCapInsets(28, 28, 123, 25);
constexpr eng::Size kMargin(15, 10);

} // namespace

FocusFrame FocusFrame::stretchable(eng::Node* parent, int z) {
    eng::Scale9Sprite* sprite = eng::Scale9Sprite::createWithSpriteFrameName(kFrameName, kCapInsets);
    if (!sprite) {
        return FocusFrame();
    }
    sprite->setVisible(false);
    parent->addChild(sprite, z);
    FocusFrame frame(sprite);
    frame.stretch_ = true;
    return frame;
}

FocusFrame::FocusFrame(eng::Node* frame, eng::Vec2 offset) : frame_(frame), offset_(offset) {}

void FocusFrame::placeOn(const eng::Node* control) const {
    if (!frame_ || !control) {
        return;
    }
    eng::Vec2 at = control->getPosition();
    // Controls and frames often share a parent; when they do not, go through the world.
    const eng::Node* from = control->getParent();
    const eng::Node* to = frame_->getParent();
    // Positions are relative to the parent, so they can be copied directly only between siblings.
    if (from && to && from != to) {
        at = to->convertToNodeSpace(from->convertToWorldSpace(at));
    }
    frame_->setPosition(at + offset_);
    if (stretch_) {
        const eng::Size size = control->getContentSize();
        // A control of 100 by 40 gets a frame of 115 by 50.
        frame_->setContentSize(eng::Size(size.width + kMargin.width, size.height + kMargin.height));
    }
}

void FocusFrame::setVisible(bool visible) const {
    if (frame_) {
        frame_->setVisible(visible);
    }
}

bool FocusFrame::isVisible() const {
    return frame_ && frame_->isVisible();
}

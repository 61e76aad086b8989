// The frame that marks the focused control of a screen driven by the remote. stretchable() makes
// the usual one; a screen whose layout or sheet draws its own frame wraps that node instead.
#pragma once

#include "engine/core/Geometry.h"

namespace eng {
class Node;
}

class FocusFrame {
public:
    /// "ui_tv_focus7.png" stretched to each control plus (15, 10), hidden, added to `parent`.
    static FocusFrame stretchable(eng::Node* parent, int z = 0);
    /// `frame` keeps its own size and sits `offset` from the control it is placed on.
    explicit FocusFrame(eng::Node* frame = nullptr, eng::Vec2 offset = {});

    /// Puts the frame at the control's position, in the frame's own parent's space.
    void placeOn(const eng::Node* control) const;
    void setVisible(bool visible) const;
    bool isVisible() const;
    eng::Node* node() const { return frame_; }

private:
    eng::Node* frame_ = nullptr;
    eng::Vec2 offset_;
    bool stretch_ = false;
};

// A nine-slice sprite: a frame cut into a 3 × 3 grid by its cap insets, so a resized frame
// keeps its corners and stretches only its edges and centre (focus frames, panel backgrounds).
#pragma once

#include "engine/core/Node.h"

#include <array>
#include <string>

namespace eng {

class SpriteFrame;

class Scale9Sprite : public Node {
public:
    /// capInsets: the centre rectangle in frame pixels, image space from the frame's top-left
    /// (an empty rectangle takes the middle third). Null (logged) when no sheet has the frame.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return insets_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }

    /// One cell of the grid: where it goes in the node (y up) and what it shows, in the frame's
    /// pixels (image space from the untrimmed picture's top-left). Cells of zero area are left
    /// out; a cell the packer trimmed away draws nothing.
    struct Patch {
        Rect target;
        Rect source;
    };
    /// The cells for the current size, bottom row first; returns how many there are.
    size_t computePatches(std::array<Patch, 9>& out) const;

    void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) override;

protected:
    Scale9Sprite();
    ~Scale9Sprite() override;

private:
    SpriteFrame* frame_ = nullptr;
    Rect insets_;
};

} // namespace eng

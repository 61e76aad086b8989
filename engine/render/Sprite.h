// A textured rectangle: a whole image, a part of it, or a sprite frame of a sheet. Its content
// size is the size of that part (of a trimmed frame: its untrimmed size, so anchors and layouts
// treat it as the whole picture); colour and opacity tint it.
#pragma once

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

#include <string>

namespace eng {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    /// From an image file of the assets; null (logged) when it cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    /// rect in image pixels, origin at the top-left of the image.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// From a frame of a loaded sheet; null (logged) when no sheet has it.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    /// Shows another frame (pooled sprites are reused with another picture).
    void setSpriteFrame(SpriteFrame* frame);
    /// Keeps the current picture (logged) when no sheet has the frame.
    void setSpriteFrame(const std::string& frameName);

    SpriteFrame* getSpriteFrame() const { return frame_; }

    /// Keeps the rectangle (and any trim or rotation of the frame) on another texture.
    void setTexture(Texture* texture);
    Texture* getTexture() const;
    /// Shows an upright, untrimmed part of the texture instead.
    void setTextureRect(const Rect& rect);
    /// Where the pixels lie in the texture (see SpriteFrame::getRect).
    const Rect& getTextureRect() const;
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) override;

protected:
    Sprite();
    ~Sprite() override;
    bool initWithTexture(Texture* texture, const Rect& rect);

    SpriteFrame* frame_ = nullptr; // never null after init
    BlendMode blend_ = BlendMode::Alpha;
};

} // namespace eng

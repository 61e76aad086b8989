/*
 * Draws a sprite frame as up to nine cells, so that a resized picture keeps the size of its
 * corners. The frame and the cap insets are stored state, while the content size inherited from
 * the node is the target size; computePatches derives the grid from these three on each call, so
 * nothing needs refreshing after a change. draw asks it for the cells and lets the frame turn each
 * one into a quad. Setting a different frame resets the content size, so a preferred size has to
 * be set after the frame.
 */
#include "engine/render/Scale9Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace eng {

namespace {
// Splits a length into start cap, middle, end cap. When the target is shorter than the two caps
// the caps shrink in proportion, so the frame never turns inside out.
void splitTarget(float length, float startCap, float endCap, float out[4]) {
    // With length 10 and caps of 20 and 30, the caps become 4 and 6 and the cuts 0, 4, 4, 10: the
    // middle closes up. The test on caps keeps the division away from zero.
    const float caps = startCap + endCap;
    if (length < caps && caps > 0.0f) {
        startCap = length * startCap / caps;
        endCap = length - startCap;
    }
    out[0] = 0.0f;
    out[1] = startCap;
    out[2] = length - endCap;
    out[3] = length;
}
} // namespace

Scale9Sprite::Scale9Sprite() {
    anchor_ = {0.5f, 0.5f};
    drawsInsideContent_ = true;
}

Scale9Sprite::~Scale9Sprite() {
    if (frame_) {
        frame_->release();
    }
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!frame) {
        ENG_LOG_ERROR("Scale9Sprite: no sprite frame %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

// A null frame is accepted: the sprite then has no cells and draws nothing until setSpriteFrame
// supplies one.
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    s->init();
    s->insets_ = capInsets;
    s->setSpriteFrame(frame);
    s->autorelease();
    return s;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == frame_) {
        return;
    }
    // Retained before the old frame is released. A null frame clears the sprite but leaves its
    // content size as it was.
    if (frame) {
        frame->retain();
    }
    if (frame_) {
        frame_->release();
    }
    frame_ = frame;
    if (frame_) {
        setContentSize(frame_->getOriginalSize());
    }
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    insets_ = capInsets;
}

size_t Scale9Sprite::computePatches(std::array<Patch, 9>& out) const {
    if (!frame_) {
        return 0;
    }
    const float fw = frame_->getOriginalSize().width, fh = frame_->getOriginalSize().height;
    Rect centre = insets_;
    if (centre.size.width <= 0.0f || centre.size.height <= 0.0f) {
        centre = Rect(fw / 3.0f, fh / 3.0f, fw / 3.0f, fh / 3.0f);
    }
    // Insets reaching past the frame are cut to it.
    const float left = std::clamp(centre.minX(), 0.0f, fw);
    // Limited to what the left cap leaves over, so the source columns never run backwards. A 30
    // wide frame with an inset at x 10, width 15, gives left 10 and right 5, hence columns 0, 10,
    // 25, 30.
    const float right = std::clamp(fw - centre.maxX(), 0.0f, fw - left);
    const float top = std::clamp(centre.minY(), 0.0f, fh);
    const float bottom = std::clamp(fh - centre.maxY(), 0.0f, fh - top);

    // Source columns left to right and rows top to bottom (image space).
    const float sx[4] = {0, left, fw - right, fw};
    const float sy[4] = {0, top, fh - bottom, fh};
    float tx[4], ty[4]; // target columns and rows, y up: ty[0] is the bottom edge
    splitTarget(contentSize_.width, left, right, tx);
    // The bottom cap goes first because target rows count upwards.
    splitTarget(contentSize_.height, bottom, top, ty);

    size_t n = 0;
    for (int row = 0; row < 3; ++row) {
        // Target row 0 (bottom) shows the source's bottom row (2).
        const int srow = 2 - row;
        for (int col = 0; col < 3; ++col) {
            const Rect target(tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]);
            const Rect source(sx[col], sy[srow], sx[col + 1] - sx[col], sy[srow + 1] - sy[srow]);
            if (target.size.width <= 0.0f || target.size.height <= 0.0f || source.size.width <= 0.0f ||
                source.size.height <= 0.0f) {
                continue;
            }
            // Kept cells are packed to the front, so entries from n onwards are not filled in.
            out[n++] = {target, source};
        }
    }
    return n;
}

void Scale9Sprite::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    if (!frame_ || !frame_->getTexture() || state.opacity <= 0.0f) {
        return;
    }
    const Color4B colour = tintColor(state.red, state.green, state.blue, state.opacity);
    std::array<Patch, 9> patches;
    const size_t n = computePatches(patches);
    for (size_t i = 0; i < n; ++i) {
        Vertex v[4];
        if (frame_->makeQuad(nodeToWorld, patches[i].source, patches[i].target, colour, v)) {
            renderer.addQuad(frame_->getTexture(), BlendMode::Alpha, v);
        }
    }
}

} // namespace eng

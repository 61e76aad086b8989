/*
 * Draws a change between two scenes and times it. The incoming scene is retained at creation and
 * the outgoing one through setOutScene(); update() counts the time and tells the Director when it
 * is over. finish() then exits the outgoing scene and gives the incoming one away, after which
 * both pointers are null.
 */
#include "engine/core/TransitionScene.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {

TransitionScene* TransitionScene::create(Kind kind, float duration, Scene* incoming) {
    if (!incoming) {
        return nullptr;
    }
    auto* t = new TransitionScene();
    t->init();
    t->kind_ = kind;
    t->duration_ = std::max(0.0f, duration);
    t->in_ = incoming;
    incoming->retain();
    t->autorelease();
    return t;
}

TransitionScene::~TransitionScene() {
    if (in_) {
        in_->release();
    }
    if (out_) {
        out_->release();
    }
}

// The new scene is retained before the old one is released, so passing the scene already held
// cannot destroy it.
void TransitionScene::setOutScene(Scene* out) {
    if (out) {
        out->retain();
    }
    if (out_) {
        out_->release();
    }
    out_ = out;
}

float TransitionScene::getProgress() const {
    // A zero duration counts as complete, which also avoids dividing by zero.
    return duration_ <= 0.0f ? 1.0f : std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    in_->onEnter();
    scheduleUpdate();
}

// The incoming scene is not exited here, since it lives on after the transition.
void TransitionScene::onExit() {
    Scene::onExit();
    unscheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) {
        return;
    }
    elapsed_ += dt;
    if (elapsed_ + 1e-6f >= duration_) {
        // Set before the call, so the end is reported once; nothing of this object is touched
        // afterwards.
        finished_ = true;
        Director::getInstance()->transitionFinished(this);
    }
}

Scene* TransitionScene::finish() {
    finished_ = true;
    if (out_) {
        out_->onExit();
        out_->cleanup();
        out_->release();
        out_ = nullptr;
    }
    Scene* in = in_;
    in_ = nullptr;
    return in; // the caller takes over our reference
}

void TransitionScene::visit(Renderer& renderer, const Affine& parentToWorld, const DrawState& parentState) {
    const float p = getProgress();
    const float w = Director::kDesignWidth, h = Director::kDesignHeight;
    // The shift is applied before the parent's transform, so it is measured in design units.
    auto shifted = [&](float dx, float dy) { return parentToWorld * Affine{1, 0, 0, 1, dx, dy}; };
    switch (kind_) {
    case Kind::Fade: {
        // Out to black over the first half, in from black over the second.
        Scene* shown = p < 0.5f ? out_ : in_;
        // At p = 0.25 black is 0.5, an alpha of 127; at p = 0.5 it reaches 1, which hides the
        // switch of scenes.
        const float black = p < 0.5f ? p * 2.0f : (1.0f - p) * 2.0f;
        if (shown) {
            shown->visit(renderer, parentToWorld, parentState);
        }
        renderer.addRect(parentToWorld, {0, 0, w, h},
                         {0, 0, 0, static_cast<uint8_t>(std::clamp(black, 0.0f, 1.0f) * 255.0f)});
        break;
    }
    case Kind::SlideInRight:
    case Kind::SlideInLeft:
    case Kind::SlideInBottom: {
        float inX = 0, inY = 0, outX = 0, outY = 0;
        if (kind_ == Kind::SlideInRight) {
            // The two offsets stay exactly one width apart: at p = 0.25 the incoming scene is at
            // 0.75 w and the outgoing one at -0.25 w, so no gap shows between them.
            inX = w * (1.0f - p);
            outX = -w * p;
        } else if (kind_ == Kind::SlideInLeft) {
            inX = -w * (1.0f - p);
            outX = w * p;
        } else {
            inY = -h * (1.0f - p);
            outY = h * p;
        }
        if (out_) {
            out_->visit(renderer, shifted(outX, outY), parentState);
        }
        if (in_) {
            in_->visit(renderer, shifted(inX, inY), parentState);
        }
        break;
    }
    }
}

} // namespace eng

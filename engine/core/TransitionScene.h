// A scene change that plays over time: a fade through black (1.0 s in the game) or the
// incoming scene sliding in from the right, the bottom or the left (0.3 s), pushing the
// outgoing one out.
//
// While it plays both scenes stay entered (their updates, timers and actions run) but neither
// hears input; the top and bottom layers still do. At the end the outgoing scene exits and is
// let go, and the incoming one becomes the running scene without entering twice. A new
// replacement asked for while a transition plays first completes the transition at once.
#pragma once

#include "engine/core/Scene.h"

namespace eng {

class TransitionScene : public Scene {
public:
    enum class Kind { Fade, SlideInRight, SlideInBottom, SlideInLeft };

    static TransitionScene* create(Kind kind, float duration, Scene* incoming);
    bool isTransition() const override { return true; }
    Kind kind() const { return kind_; }
    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }
    float getProgress() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const Affine& parentToWorld, const DrawState& parentState) override;

private:
    friend class Director;
    TransitionScene() = default;
    ~TransitionScene() override;
    void setOutScene(Scene* out);
    /// Hands the incoming scene over: the outgoing one exits and is let go.
    Scene* finish();

    Kind kind_ = Kind::Fade;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    bool finished_ = false;
};

class TransitionFade {
public:
    static TransitionScene* create(float duration, Scene* scene) {
        return TransitionScene::create(TransitionScene::Kind::Fade, duration, scene);
    }
};
class TransitionSlideInR {
public:
    static TransitionScene* create(float duration, Scene* scene) {
        return TransitionScene::create(TransitionScene::Kind::SlideInRight, duration, scene);
    }
};
class TransitionSlideInB {
public:
    static TransitionScene* create(float duration, Scene* scene) {
        return TransitionScene::create(TransitionScene::Kind::SlideInBottom, duration, scene);
    }
};
class TransitionSlideInL {
public:
    static TransitionScene* create(float duration, Scene* scene) {
        return TransitionScene::create(TransitionScene::Kind::SlideInLeft, duration, scene);
    }
};

} // namespace eng

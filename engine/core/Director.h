// The director runs the frame loop: one fixed step of 1/60 s a frame, in this order:
//   1. queued input (keys, then touches, in the order they came) to the listeners,
//   2. per-node updates in registration order, then timers,
//   3. actions,
//   4. animation updates (armatures, particles),
//   5. tasks posted from other threads (HTTP completions, host reports),
//   6. pending changes of the running scene and of the top and bottom layers,
//   7. the release of objects let go during the frame.
// Drawing is separate (buildDrawList) and only reads.
//
// Scene changes asked for during a frame land at step 6 of that frame, so the rest of the
// frame still runs in the old scene; the incoming scene was built before the old one is let
// go, and the old one is destroyed only after that (step 7). The top layer is drawn above the
// running scene and hears input first; the bottom layer is drawn below it; both survive scene
// replacement.
#pragma once

#include "engine/core/EventDispatcher.h"
#include "engine/core/Geometry.h"

#include <functional>
#include <vector>

namespace eng {

class Node;
class Scene;
class Renderer;
class TransitionScene;

class Director {
public:
    static constexpr float kFrameInterval = 1.0f / 60.0f;
    static constexpr float kDesignWidth = 800.0f;
    static constexpr float kDesignHeight = 480.0f;

    struct InputEvent {
        enum class Type { KeyPressed, KeyReleased, Touch } type;
        int code = 0; // key code or touch id
        EventDispatcher::TouchPhase phase = EventDispatcher::TouchPhase::Began;
        Vec2 point; // design coordinates
    };

    static Director* getInstance();

    Size getVisibleSize() const { return {kDesignWidth, kDesignHeight}; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getWinSize() const { return getVisibleSize(); }
    float getAnimationInterval() const { return kFrameInterval; }

    void runWithScene(Scene* scene);
    /// Lands at the end of the current frame (see above). A transition scene may be passed.
    void replaceScene(Scene* scene);
    /// The scene that runs now (a transition while one plays).
    Scene* getRunningScene() const { return running_; }
    /// The scene a pending replacement will bring, if any.
    Scene* getNextScene() const { return pending_; }

    /// Lands at the end of the frame; setting the layer that is set does nothing; null clears.
    void setTopLayer(Node* layer);
    Node* getTopLayer() const { return top_; }
    void setBottomLayer(Node* layer);
    Node* getBottomLayer() const { return bottom_; }
    /// Drawn above everything and never given input (the host's toast and panels).
    void setOverlay(Node* overlay);
    Node* getOverlay() const { return overlay_; }
    /// Sees every input event first; returning true keeps it from the game (an open host panel).
    void setInputInterceptor(std::function<bool(const InputEvent&)> interceptor);
    /// Hears every input event as it is dispatched, before the interceptor (the run recorder).
    void setInputObserver(std::function<void(const InputEvent&)> observer);

    void queueKey(int keyCode, bool pressed);
    void queueTouch(int touchId, EventDispatcher::TouchPhase phase, Vec2 designPoint);

    /// Runs one frame of logic (steps 1 to 7).
    void stepFrame();
    /// Fills the renderer with the frame's drawing: bottom layer, running scene, top layer, overlay.
    void buildDrawList(Renderer& renderer);
    /// Frames run so far; the frame being run while stepFrame is inside it.
    unsigned long getTotalFrames() const { return frame_; }

    /// Asks the loop to end after this frame.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    /// The application went to the background or came back; the loop runs no frames meanwhile.
    void setLifecycleHandlers(std::function<void()> onBackground, std::function<void()> onForeground);
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

    /// Lets go of every scene and layer and clears the engine's frame state (tests, shutdown).
    void reset();

private:
    friend class TransitionScene;
    void transitionFinished(TransitionScene* transition);
    void applyPendingChanges();
    void completeTransition();
    void dispatchInput();
    static void swapLayer(Node*& current, Node*& pending, bool& hasPending);

    Scene* running_ = nullptr;
    Scene* pending_ = nullptr;
    Node* top_ = nullptr;
    Node* pendingTop_ = nullptr;
    bool hasPendingTop_ = false;
    Node* bottom_ = nullptr;
    Node* pendingBottom_ = nullptr;
    bool hasPendingBottom_ = false;
    Node* overlay_ = nullptr;
    TransitionScene* finishedTransition_ = nullptr;
    std::function<bool(const InputEvent&)> interceptor_;
    std::function<void(const InputEvent&)> observer_;
    std::function<void()> onBackground_, onForeground_;
    std::vector<InputEvent> input_;
    std::vector<InputEvent> dispatching_;
    unsigned long frame_ = 0;
    bool ending_ = false;
    bool background_ = false;
};

} // namespace eng

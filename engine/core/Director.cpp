/*
 * Steps the game one frame at a time and holds the references to the running scene, the two layers
 * and the overlay. replaceScene, setTopLayer and setBottomLayer only retain their node and park it
 * in a pending slot; stepFrame applies the slots near its end, once input, updates, timers and
 * actions have run. Input is queued in the same way and delivered at the start of a step. A retain
 * taken by a request is either handed on to the running slot or released when the request is
 * replaced or dropped.
 */
#include "engine/core/Director.h"

#include "engine/core/ActionManager.h"
#include "engine/core/FrameTasks.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TransitionScene.h"
#include "engine/render/Renderer.h"

namespace eng {

Director* Director::getInstance() {
    static Director d;
    return &d;
}

void Director::runWithScene(Scene* scene) {
    // Only the first scene enters at once; with a scene already running the call becomes an
    // ordinary replacement at the end of a frame.
    if (running_) {
        replaceScene(scene);
        return;
    }
    if (!scene) {
        return;
    }
    scene->retain();
    running_ = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENG_LOG_ERROR("Director::replaceScene: null scene");
        return;
    }
    // The retain comes before the earlier request is released, so asking twice for the same scene
    // cannot drop its last reference.
    scene->retain();
    if (pending_) {
        // The later request wins; the earlier scene was never shown.
        pending_->release();
    }
    pending_ = scene;
}

void Director::setTopLayer(Node* layer) {
    if (layer) {
        layer->retain();
    }
    // The flag tells a request to clear the layer, which is a null pointer, from no request at
    // all. A later request in the same frame replaces the earlier one and gives back its
    // reference.
    if (hasPendingTop_ && pendingTop_) {
        pendingTop_->release();
    }
    pendingTop_ = layer;
    hasPendingTop_ = true;
}

void Director::setBottomLayer(Node* layer) {
    if (layer) {
        layer->retain();
    }
    if (hasPendingBottom_ && pendingBottom_) {
        pendingBottom_->release();
    }
    pendingBottom_ = layer;
    hasPendingBottom_ = true;
}

void Director::setOverlay(Node* overlay) {
    if (overlay) {
        overlay->retain();
        overlay->onEnter();
    }
    if (overlay_) {
        overlay_->onExit();
        overlay_->release();
    }
    overlay_ = overlay;
}

void Director::setInputInterceptor(std::function<bool(const InputEvent&)> interceptor) {
    interceptor_ = std::move(interceptor);
}

void Director::setInputObserver(std::function<void(const InputEvent&)> observer) {
    observer_ = std::move(observer);
}

void Director::queueKey(int keyCode, bool pressed) {
    input_.push_back({pressed ? InputEvent::Type::KeyPressed : InputEvent::Type::KeyReleased,
                      keyCode,
                      EventDispatcher::TouchPhase::Began,
                      {}});
}

void Director::queueTouch(int touchId, EventDispatcher::TouchPhase phase, Vec2 designPoint) {
    input_.push_back({InputEvent::Type::Touch, touchId, phase, designPoint});
}

void Director::dispatchInput() {
    if (input_.empty()) {
        return;
    }
    // The swap leaves input_ empty, so events queued by a handler wait for the next frame instead
    // of growing the vector being walked.
    dispatching_.swap(input_);
    EventDispatcher& dispatcher = EventDispatcher::instance();
    for (const InputEvent& e : dispatching_) {
        if (observer_) {
            observer_(e);
        }
        if (interceptor_ && interceptor_(e)) {
            continue;
        }
        // The trees are taken per event: a handler may have changed the scene's state.
        Node* scene = running_ && !running_->isTransition() ? running_ : nullptr;
        dispatcher.setTrees(top_, scene, bottom_);
        if (e.type == InputEvent::Type::Touch) {
            dispatcher.dispatchTouch(e.code, e.phase, e.point);
        } else {
            dispatcher.dispatchKey(e.code, e.type == InputEvent::Type::KeyPressed);
        }
    }
    dispatching_.clear();
}

void Director::stepFrame() {
    ++frame_;
    Scheduler& scheduler = Scheduler::instance();
    ActionManager& actions = ActionManager::instance();
    scheduler.setFrame(frame_);
    actions.setFrame(frame_);

    dispatchInput();
    scheduler.runUpdates(UpdatePhase::Game, kFrameInterval);
    scheduler.runTimers(kFrameInterval);
    actions.update(kFrameInterval);
    scheduler.runUpdates(UpdatePhase::Animation, kFrameInterval);
    FrameTasks::runPending();
    applyPendingChanges();
    AutoreleasePool::drain();
}

void Director::transitionFinished(TransitionScene* transition) {
    // This only records the end; applyPendingChanges does the swap. A report from a transition
    // that is no longer the running scene is ignored.
    if (transition == running_) {
        finishedTransition_ = transition;
    }
}

void Director::completeTransition() {
    auto* t = static_cast<TransitionScene*>(running_);
    // The incoming scene has to be taken out before the transition is released below, as the
    // pointer comes from the transition.
    Scene* in = t->finish();
    t->onExit();
    t->cleanup();
    running_ = in; // the transition's reference to the incoming scene becomes ours
    t->release();
    finishedTransition_ = nullptr;
}

void Director::swapLayer(Node*& current, Node*& pending, bool& hasPending) {
    if (!hasPending) {
        return;
    }
    // Flag and slot are cleared before the hooks run, so a layer requested for this slot from
    // onExit or onEnter is kept for the next frame.
    hasPending = false;
    Node* next = pending;
    pending = nullptr;
    if (next == current) {
        if (next) {
            next->release(); // the extra reference setTopLayer took
        }
        return;
    }
    if (current) {
        current->onExit();
        current->release();
    }
    current = next;
    if (current) {
        current->onEnter();
    }
}

void Director::applyPendingChanges() {
    if (finishedTransition_ && running_ == finishedTransition_) {
        completeTransition();
    }
    if (pending_) {
        Scene* next = pending_;
        // Emptied before any handler or hook runs, so a replaceScene made from one of them stays
        // pending until the next frame.
        pending_ = nullptr;
        // A transition still playing is cut short, and the scene it was bringing in becomes the
        // outgoing one for the steps below.
        if (running_ && running_->isTransition()) {
            completeTransition();
        }
        // Done before the outgoing scene exits, because a listener whose owner no longer runs
        // would not hear the cancel.
        EventDispatcher::instance().cancelAllTouches();
        if (next->isTransition()) {
            auto* t = static_cast<TransitionScene*>(next);
            // The outgoing scene gets no onExit here. It must be handed over before our reference
            // is released, or nothing might be holding it.
            t->setOutScene(running_);
            if (running_) {
                running_->release(); // the transition holds the outgoing scene now
            }
            running_ = t;
            t->onEnter();
        } else {
            if (running_) {
                running_->onExit();
                running_->cleanup();
                running_->release();
            }
            running_ = next;
            next->onEnter();
        }
    }
    swapLayer(top_, pendingTop_, hasPendingTop_);
    swapLayer(bottom_, pendingBottom_, hasPendingBottom_);
}

void Director::buildDrawList(Renderer& renderer) {
    renderer.beginFrame();
    const Affine identity;
    const DrawState state;
    if (bottom_) {
        bottom_->visit(renderer, identity, state);
    }
    if (running_) {
        running_->visit(renderer, identity, state);
    }
    if (top_) {
        top_->visit(renderer, identity, state);
    }
    if (overlay_) {
        overlay_->visit(renderer, identity, state);
    }
}

void Director::setLifecycleHandlers(std::function<void()> onBackground, std::function<void()> onForeground) {
    onBackground_ = std::move(onBackground);
    onForeground_ = std::move(onForeground);
}

void Director::enterBackground() {
    // A repeated notice is dropped, so the handler runs once for each real change of state;
    // enterForeground mirrors this.
    if (background_) {
        return;
    }
    background_ = true;
    if (onBackground_) {
        onBackground_();
    }
}

void Director::enterForeground() {
    if (!background_) {
        return;
    }
    background_ = false;
    if (onForeground_) {
        onForeground_();
    }
}

void Director::reset() {
    auto drop = [](auto*& node) {
        if (node) {
            node->onExit();
            node->cleanup();
            node->release();
            node = nullptr;
        }
    };
    // Finishing the transition first leaves the incoming scene in running_, with its reference,
    // for drop to take down.
    if (running_ && running_->isTransition()) {
        completeTransition();
    }
    drop(running_);
    // A pending scene was never entered, so it is released without onExit or cleanup.
    if (pending_) {
        pending_->release();
        pending_ = nullptr;
    }
    drop(top_);
    drop(bottom_);
    if (pendingTop_) {
        pendingTop_->release();
        pendingTop_ = nullptr;
    }
    if (pendingBottom_) {
        pendingBottom_->release();
        pendingBottom_ = nullptr;
    }
    hasPendingTop_ = hasPendingBottom_ = false;
    setOverlay(nullptr);
    interceptor_ = nullptr;
    observer_ = nullptr;
    onBackground_ = onForeground_ = nullptr;
    input_.clear();
    EventDispatcher::instance().reset();
    ActionManager::instance().reset();
    Scheduler::instance().reset();
    FrameTasks::clear();
    // Drained after the steps above, so objects autoreleased during the teardown are let go as
    // well.
    AutoreleasePool::drain();
    frame_ = 0;
    ending_ = false;
    background_ = false;
    finishedTransition_ = nullptr;
}

} // namespace eng

// Actions change a node over time. An interval action maps elapsed time to t in 0..1 and calls
// update(t); custom actions derive from ActionInterval and override startWithTarget, update
// and stop. An instant action does its work in one step.
//
// Timing: an action run during frame F takes its first step in frame F+1 with the elapsed
// time already one step (1/60 s) long, so a 0.3 s action ends on frame F+18 and a zero-length
// one on frame F+1. When an action ends, stop() is called on it.
#pragma once

#include "engine/core/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    /// Binds the action to its node; called once, just before the first step.
    virtual void startWithTarget(Node* target);
    /// Called when the action ends or is stopped; the base forgets the target.
    virtual void stop();
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    /// Applies progress t in 0..1.
    virtual void update(float t);
    virtual bool isDone() const = 0;
    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0.0f;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return elapsed_; }

protected:
    float elapsed_ = 0.0f;
    bool started_ = false;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

} // namespace eng

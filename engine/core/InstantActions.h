// One-step actions: show, hide, remove the node, and callbacks (plain, with the node, with the
// node and a data pointer) for the end of sequences.
#pragma once

#include "engine/core/Action.h"

#include <functional>

namespace eng {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

/// Removes the node from its parent (with cleanup by default). The node lives on until the
/// end of the frame, so the rest of the sequence's step is safe.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

private:
    bool cleanup_ = true;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;

private:
    std::function<void()> fn_;
};

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float t) override;

private:
    std::function<void(Node*)> fn_;
};

class CallFuncND : public ActionInstant {
public:
    static CallFuncND* create(std::function<void(Node*, void*)> fn, void* data);
    void update(float t) override;

private:
    std::function<void(Node*, void*)> fn_;
    void* data_ = nullptr;
};

} // namespace eng

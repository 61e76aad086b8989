/*
 * Each action does its work in one update call and ignores the time argument: it changes target_
 * if there is one, or calls the stored function if that is not empty. The create functions hand
 * out objects that are already autoreleased, so the caller owns no reference.
 */
#include "engine/core/InstantActions.h"

#include "engine/core/Node.h"

namespace eng {

namespace {
template <typename T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}
} // namespace

Show* Show::create() {
    return autoreleased(new Show());
}
void Show::update(float) {
    if (target_) {
        target_->setVisible(true);
    }
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
void Hide::update(float) {
    if (target_) {
        target_->setVisible(false);
    }
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->cleanup_ = cleanup;
    return autoreleased(a);
}
void RemoveSelf::update(float) {
    if (target_) {
        target_->removeFromParentAndCleanup(cleanup_);
    }
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return autoreleased(a);
}
void CallFunc::update(float) {
    if (fn_) {
        fn_();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = new CallFuncN();
    a->fn_ = std::move(fn);
    return autoreleased(a);
}
// target_ is passed on without a null check, so the callback must cope with a null node.
void CallFuncN::update(float) {
    if (fn_) {
        fn_(target_);
    }
}

// data is kept as a bare pointer and never freed here, so whatever it points to must outlive the
// last update.
CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> fn, void* data) {
    auto* a = new CallFuncND();
    a->fn_ = std::move(fn);
    a->data_ = data;
    return autoreleased(a);
}
void CallFuncND::update(float) {
    if (fn_) {
        fn_(target_, data_);
    }
}

} // namespace eng

// Input listeners. A listener belongs to a node and hears events while that node is in the
// running tree. Key listeners get pressed and released key codes; touch listeners follow one
// touch each from began to ended or cancelled.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <functional>

namespace eng {

class Node;

/// A key or touch event on its way through the listeners; a listener that handles it calls
/// stopPropagation() and the listeners after it do not see it.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    void reset() { stopped_ = false; }

private:
    bool stopped_ = false;
};

struct Touch {
    int id = 0;
    Vec2 location;      // design coordinates, y up
    Vec2 startLocation; // where it began
    Vec2 previousLocation;
    Vec2 getLocation() const { return location; }
};

class EventListener : public Ref {
public:
    enum class Kind { Keyboard, TouchOneByOne };
    Kind kind() const { return kind_; }
    Node* getOwner() const { return owner_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Increases with every listener made; a dispatch only reaches listeners older than itself.
    unsigned long serial() const { return serial_; }
    /// The serial the next listener will get.
    static unsigned long nextSerial();

protected:
    explicit EventListener(Kind kind);

private:
    friend class Node;
    Kind kind_;
    Node* owner_ = nullptr;
    bool enabled_ = true;
    unsigned long serial_ = 0;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(int keyCode, Event* event)> onKeyPressed;
    std::function<void(int keyCode, Event* event)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    /// Return true to claim the touch; the claimer then gets its moved, ended or cancelled.
    std::function<bool(Touch* touch, Event* event)> onTouchBegan;
    std::function<void(Touch* touch, Event* event)> onTouchMoved;
    std::function<void(Touch* touch, Event* event)> onTouchEnded;
    std::function<void(Touch* touch, Event* event)> onTouchCancelled;
    /// A claiming listener that swallows stops the touch from reaching the listeners below.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    bool swallow_ = false;
};

} // namespace eng

// Delivers key and touch events. The order is the reverse of drawing: the top layer first,
// then the running scene, then the bottom layer; inside each tree the node drawn last hears
// first (a child with higher z before its siblings, children before their parent). A handled
// key (stopPropagation) goes no further. A listener added while an event is being delivered
// does not hear that event. While a transition runs the two scenes in it hear nothing.
//
// A dispatch walks a snapshot of the listeners, each retained for the walk, so handlers may
// add and remove listeners and nodes, and even dispatch again. The snapshots live in buffers
// kept per nesting depth, so delivering an event allocates nothing once they have grown.
#pragma once

#include "engine/core/EventListener.h"
#include "engine/core/Geometry.h"

#include <deque>
#include <vector>

namespace eng {

class Node;

class EventDispatcher {
public:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };

    static EventDispatcher& instance();

    /// The trees to deliver to, in order (the director sets them every frame).
    void setTrees(Node* top, Node* scene, Node* bottom);
    void dispatchKey(int keyCode, bool pressed);
    void dispatchTouch(int touchId, TouchPhase phase, Vec2 designPoint);
    /// Cancels every touch in flight (a scene change ends them).
    void cancelAllTouches();
    /// Forgets touch claims of a listener that is going away.
    void forgetListener(EventListener* listener);
    void reset();

private:
    struct Claim {
        int touchId;
        EventListenerTouchOneByOne* listener;
    };
    /// The buffers of one dispatch; a dispatch from inside a handler takes the next depth's.
    struct Level {
        std::vector<EventListener*> listeners;
        std::vector<Claim> claims;
    };
    class Depth;
    void collect(EventListener::Kind kind, std::vector<EventListener*>& out);
    static void collectTree(Node* node, EventListener::Kind kind, std::vector<EventListener*>& out);
    static bool deliverable(EventListener* l, unsigned long serialLimit);

    Node* trees_[3] = {nullptr, nullptr, nullptr};
    std::vector<Claim> claims_;
    std::vector<Touch> touches_;
    std::deque<Level> levels_; // a deque: a deeper level added never moves the ones in use
    size_t depth_ = 0;
};

} // namespace eng

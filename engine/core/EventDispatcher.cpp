/*
 * Gathers the matching listeners of up to three node trees into a front-to-back list and offers
 * the event to them in turn. A key walks the list until a handler stops it. A touch uses the list
 * only when it begins: listeners whose onTouchBegan returns true are recorded in claims_, and the
 * later phases go straight to those claims. touches_ holds the touches that are down; an ended or
 * cancelled touch leaves both vectors.
 */
#include "engine/core/EventDispatcher.h"

#include "engine/core/Node.h"
#include <algorithm>

namespace eng {

/// Takes the buffers of the next nesting depth for one dispatch and hands them back after.
class EventDispatcher::Depth {
public:
    explicit Depth(EventDispatcher& d) : d_(d) {
        // The outermost dispatch uses level 0 and one started from its handler uses level 1.
        // Clearing a level keeps the capacity its vectors have grown.
        if (d_.levels_.size() <= d_.depth_) {
            d_.levels_.emplace_back();
        }
        level_ = &d_.levels_[d_.depth_++];
        level_->listeners.clear();
        level_->claims.clear();
    }
    ~Depth() { --d_.depth_; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
    Level& operator*() const { return *level_; }

private:
    EventDispatcher& d_;
    Level* level_;
};

EventDispatcher& EventDispatcher::instance() {
    static EventDispatcher d;
    return d;
}

void EventDispatcher::setTrees(Node* top, Node* scene, Node* bottom) {
    trees_[0] = top;
    trees_[1] = scene;
    trees_[2] = bottom;
}

void EventDispatcher::collectTree(Node* node, EventListener::Kind kind, std::vector<EventListener*>& out) {
    // Drawing order: negative z children, the node, the rest; the caller reverses it.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectTree(children[i], kind, out);
    }
    const auto& own = node->getEventListeners();
    // Walked backwards because the caller reverses the result. With child A at z -1, listeners l1
    // and l2 on the node and child B at z 1, out gets A, l2, l1, B and ends up as B, l1, l2, A.
    for (auto it = own.rbegin(); it != own.rend(); ++it) {
        if ((*it)->kind() == kind) {
            out.push_back(*it);
        }
    }
    for (; i < children.size(); ++i) {
        collectTree(children[i], kind, out);
    }
}

void EventDispatcher::collect(EventListener::Kind kind, std::vector<EventListener*>& out) {
    for (Node* tree : trees_) {
        if (!tree || !tree->isRunning()) {
            continue;
        }
        const size_t begin = out.size();
        collectTree(tree, kind, out);
        // Only this tree's stretch is reversed, which keeps the trees themselves in the order top,
        // scene, bottom.
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end());
    }
    // One reference per entry; the dispatch that asked for the list has to release every entry
    // again.
    for (EventListener* l : out) {
        l->retain();
    }
}

// Asked right before each call rather than while collecting, as an earlier handler may have
// disabled the listener or stopped its node. A limit of 7 admits serials up to 6.
bool EventDispatcher::deliverable(EventListener* l, unsigned long serialLimit) {
    return l->isEnabled() && l->serial() < serialLimit && l->getOwner() && l->getOwner()->isRunning();
}

void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    const unsigned long limit = EventListener::nextSerial();
    const Depth depth(*this);
    std::vector<EventListener*>& listeners = (*depth).listeners;
    collect(EventListener::Kind::Keyboard, listeners);
    Event event;
    for (EventListener* l : listeners) {
        if (event.isStopped()) {
            break;
        }
        if (!deliverable(l, limit)) {
            continue;
        }
        auto* k = static_cast<EventListenerKeyboard*>(l);
        auto& handler = pressed ? k->onKeyPressed : k->onKeyReleased;
        if (handler) {
            handler(keyCode, &event);
        }
    }
    // Covers the whole list, including entries not reached after a stop, since collect retained
    // them all.
    for (EventListener* l : listeners) {
        l->release();
    }
}

void EventDispatcher::dispatchTouch(int touchId, TouchPhase phase, Vec2 point) {
    auto touchIt =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == touchId; });
    if (phase == TouchPhase::Began) {
        if (touchIt != touches_.end()) {
            // A began for a touch already down: end the stale one first.
            dispatchTouch(touchId, TouchPhase::Cancelled, touchIt->location);
        }
        // touchIt can no longer be used from here on: the nested cancel erases its entry and this
        // push may move the others. The loop below looks the touch up by id instead.
        touches_.push_back({touchId, point, point, point});
        const unsigned long limit = EventListener::nextSerial();
        const Depth depth(*this);
        std::vector<EventListener*>& listeners = (*depth).listeners;
        collect(EventListener::Kind::TouchOneByOne, listeners);
        Event event;
        for (EventListener* l : listeners) {
            if (!deliverable(l, limit)) {
                continue;
            }
            auto* t = static_cast<EventListenerTouchOneByOne*>(l);
            if (!t->onTouchBegan) {
                continue;
            }
            // Find the touch anew each time: a handler may have started another touch.
            Touch* touch = nullptr;
            for (Touch& candidate : touches_) {
                if (candidate.id == touchId) {
                    touch = &candidate;
                }
            }
            if (!touch) {
                break;
            }
            // The handler gets a copy, because touches_ may be reallocated while it runs.
            Touch copy = *touch;
            if (t->onTouchBegan(&copy, &event)) {
                // The claim takes its own reference, apart from the list's. Without swallowing,
                // the walk goes on and listeners further down may claim the same touch too.
                t->retain();
                claims_.push_back({touchId, t});
                if (t->isSwallowTouches()) {
                    break;
                }
            }
        }
        for (EventListener* l : listeners) {
            l->release();
        }
        return;
    }
    // A move or end for a touch that never began, or was already cancelled, is ignored.
    if (touchIt == touches_.end()) {
        return;
    }
    touchIt->previousLocation = touchIt->location;
    touchIt->location = point;
    Touch touch = *touchIt;
    // The touch and its claims are removed before the handlers run, so a handler that begins the
    // same id again creates fresh entries.
    if (phase != TouchPhase::Moved) {
        touches_.erase(touchIt);
    }
    const Depth depth(*this);
    std::vector<Claim>& mine = (*depth).claims;
    for (const Claim& c : claims_) {
        if (c.touchId == touchId) {
            mine.push_back(c);
        }
    }
    if (phase != TouchPhase::Moved) {
        claims_.erase(std::remove_if(claims_.begin(), claims_.end(),
                                     [&](const Claim& c) { return c.touchId == touchId; }),
                      claims_.end());
    }
    Event event;
    for (const Claim& c : mine) {
        EventListenerTouchOneByOne* l = c.listener;
        if (l->isEnabled() && l->getOwner() && l->getOwner()->isRunning()) {
            auto& handler = phase == TouchPhase::Moved   ? l->onTouchMoved
                            : phase == TouchPhase::Ended ? l->onTouchEnded
                                                         : l->onTouchCancelled;
            if (handler) {
                handler(&touch, &event);
            }
        }
        // For a finished touch the references passed from claims_ to the copies in mine, so they
        // are given back here; after a move claims_ still holds them.
        if (phase != TouchPhase::Moved) {
            l->release();
        }
    }
}

void EventDispatcher::cancelAllTouches() {
    // Each pass erases the front touch, and one begun by a cancel handler is cancelled as well.
    // The copy is needed because the entry goes away during the call.
    while (!touches_.empty()) {
        const Touch t = touches_.front();
        dispatchTouch(t.id, TouchPhase::Cancelled, t.location);
    }
}

void EventDispatcher::forgetListener(EventListener* listener) {
    // A listener may hold claims on several touches, so the walk goes on past the first match.
    for (auto it = claims_.begin(); it != claims_.end();) {
        if (it->listener == listener) {
            it->listener->release();
            it = claims_.erase(it);
        } else {
            ++it;
        }
    }
}

// Claims are dropped without calling onTouchCancelled, unlike in cancelAllTouches.
void EventDispatcher::reset() {
    for (const Claim& c : claims_) {
        c.listener->release();
    }
    claims_.clear();
    touches_.clear();
    trees_[0] = trees_[1] = trees_[2] = nullptr;
}

} // namespace eng

/*
 * Keeps the scene tree: which node holds which children, how transforms and opacity combine down
 * the tree, and when nodes enter and leave the running state. Timers and actions live in the
 * shared Scheduler and ActionManager, and the methods for them pass this node on as the owner.
 * Adding a child or changing its z only marks the order as stale; visit sorts when it next draws.
 * A parent holds one reference to each child, taken on insertion and given back on removal or in
 * the destructor.
 */
#include "engine/core/Node.h"

#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {
// One counter for all nodes, raised at each insertion, so a child removed and added again comes
// last among siblings of equal z.
unsigned long g_arrival = 0;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
} // namespace

Node::Node() = default;

Node::~Node() {
    Scheduler::instance().unscheduleAll(this);
    removeAllEventListeners();
    for (auto& [name, component] : components_) {
        component->release();
    }
    for (Node* child : children_) {
        // A child that someone else retains outlives this node, so its parent pointer must not be
        // left dangling.
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create() {
    auto* n = new Node();
    n->init();
    n->autorelease();
    return n;
}

bool Node::init() {
    return true;
}

void Node::setPosition(Vec2 p) {
    position_ = p;
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
}

void Node::setScale(float s) {
    setScale(s, s);
}
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}
void Node::setScaleX(float sx) {
    scaleX_ = sx;
}
void Node::setScaleY(float sy) {
    scaleY_ = sy;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}
void Node::setSkewX(float degrees) {
    skewX_ = degrees;
}
void Node::setSkewY(float degrees) {
    skewY_ = degrees;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Affine Node::getNodeToParentTransform() const {
    // parent <- translate(position [+ anchor when the anchor is ignored for position])
    //        <- rotate (clockwise) <- skew <- scale <- translate(-anchor)
    const Vec2 ap = getAnchorPointInPoints();
    float x = position_.x, y = position_.y;
    // At scale 1 without rotation or skew, this shift and the pivot step below cancel out and the
    // origin lands on position_. Otherwise the anchor is the point that stays put.
    if (ignoreAnchor_) {
        x += ap.x;
        y += ap.y;
    }
    // Negated because rotation_ counts clockwise, while the matrix below turns the other way for a
    // positive angle.
    const float rad = -rotation_ * kDegToRad;
    const float c = rotation_ == 0.0f ? 1.0f : std::cos(rad);
    const float s = rotation_ == 0.0f ? 0.0f : std::sin(rad);
    // Rotation times scale, written out. Skew sits between the two, so a skewed node needs the
    // full product instead.
    Affine m{c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, 0, 0};
    if (skewX_ != 0.0f || skewY_ != 0.0f) {
        const Affine skew{1.0f, std::tan(skewY_ * kDegToRad), std::tan(skewX_ * kDegToRad), 1.0f, 0, 0};
        const Affine scale{scaleX_, 0, 0, scaleY_, 0, 0};
        const Affine rot{c, s, -s, c, 0, 0};
        m = rot * skew * scale;
    }
    // Pivot on the anchor.
    m.tx = x - (m.a * ap.x + m.c * ap.y);
    m.ty = y - (m.b * ap.x + m.d * ap.y);
    return m;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Walks up to the root. Each parent goes on the left of the product, so that its transform
    // applies after those of the nodes below it.
    for (const Node* p = parent_; p; p = p->parent_) {
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

Affine Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// position_ is already in the parent's space, so the node's own scale and rotation play no part.
Vec2 Node::getWorldPosition() const {
    return parent_ ? parent_->convertToWorldSpace(position_) : position_;
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) {
            return false;
        }
    }
    return true;
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
}
void Node::setColor(const Color3B& color) {
    color_ = color;
}

// A parent state of 0.5 and an own opacity of 51 give 0.5 * 0.2 = 0.1.
DrawState Node::childState(const DrawState& parentState) const {
    // Opacity cascades down the tree; colour tints only the node's own drawing.
    return {parentState.opacity * (static_cast<float>(opacity_) / 255.0f),
            static_cast<float>(color_.r) / 255.0f, static_cast<float>(color_.g) / 255.0f,
            static_cast<float>(color_.b) / 255.0f};
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZ_ : 0);
}

// The tag is set before the insertion, so the child's onEnter can already read it. Null is left
// for the shared overload to report.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) {
        child->tag_ = tag;
    }
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) {
        child->name_ = name;
    }
    addChild(child, localZOrder);
}

// The other overloads call this one, so an override of it sees their children too. A child that
// has a parent is refused and must be removed from there first. onEnter comes after the insertion,
// so the child can reach its parent from it.
void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        ENG_LOG_ERROR("Node::addChild: null child");
        return;
    }
    if (child->parent_) {
        ENG_LOG_ERROR("Node::addChild: child already has a parent");
        return;
    }
    insertChild(child, localZOrder);
    if (running_) {
        child->onEnter();
    }
}

// Takes the reference that detachChild or the destructor later releases. The child goes to the end
// of the list, and sortAllChildren moves it to its place.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->parent_ = this;
    child->localZ_ = z;
    child->arrival_ = ++g_arrival;
    children_.push_back(child);
    childrenSorted_ = false;
}

// index must be the child's place in children_. onExit and cleanup run while the child still has
// its parent, and release comes last because it may destroy the child.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->release();
}

// A node that is not a direct child is ignored without a message.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

// Takes children from the back, which spares shifting the remaining pointers.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) {
        detachChild(children_.back(), children_.size() - 1, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_) {
        if (c->tag_ == tag) {
            return c;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_) {
        if (c->name_ == name) {
            return c;
        }
    }
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* c : children_) {
        if (c->name_ == name) {
            return c;
        }
        if (Node* found = c->findDescendantByName(name)) {
            return found;
        }
    }
    return nullptr;
}

void Node::setComponent(const std::string& name, Node* component) {
    if (component) {
        // Retained before the old entry is released, so that setting the same node again cannot
        // destroy it in between.
        component->retain();
    }
    auto it =
        std::find_if(components_.begin(), components_.end(), [&](const auto& c) { return c.first == name; });
    if (it != components_.end()) {
        it->second->release();
        if (component) {
            it->second = component;
        } else {
            components_.erase(it);
        }
    } else if (component) {
        components_.emplace_back(name, component);
    }
}

Node* Node::getComponent(const std::string& name) const {
    for (const auto& [key, component] : components_) {
        if (key == name) {
            return component;
        }
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) {
        return;
    }
    // arrival_ stays as it was, so a node that returns to its former z also returns to its former
    // place among equals.
    localZ_ = z;
    if (parent_) {
        parent_->childrenSorted_ = false;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child && child->parent_ == this) {
        child->setLocalZOrder(localZOrder);
    }
}

void Node::sortAllChildren() {
    if (childrenSorted_) {
        return;
    }
    // Insertion sort: z changes a little each frame, so the list is nearly sorted, and this
    // neither allocates nor reorders equal keys (ties keep the order children were added).
    auto less = [](const Node* a, const Node* b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    };
    for (size_t i = 1; i < children_.size(); ++i) {
        Node* key = children_[i];
        size_t j = i;
        // With z values 0, 3, 1, the last round moves the 3 one place right, stops at the 0 and
        // puts the 1 between them.
        while (j > 0 && less(key, children_[j - 1])) {
            children_[j] = children_[j - 1];
            --j;
        }
        children_[j] = key;
    }
    childrenSorted_ = true;
}

void Node::onEnter() {
    if (running_) {
        return;
    }
    // Set before the children enter, so that a child added from one of their onEnter calls is
    // started by addChild. Entering also clears an earlier pause(), so a node that should start
    // paused has to be paused afterwards.
    running_ = true;
    paused_ = false;
    // Children may be added or removed by their own onEnter: walk by index over a stable count.
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->onEnter();
    }
}

void Node::onExit() {
    if (!running_) {
        return;
    }
    running_ = false;
    paused_ = true;
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->onExit();
    }
}

// Children, listeners and the running state stay as they are; only actions and timers go.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->cleanup();
    }
}

void Node::scheduleUpdate() {
    Scheduler::instance().scheduleUpdate(this);
}
void Node::unscheduleUpdate() {
    Scheduler::instance().unscheduleUpdate(this);
}
void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, std::string_view key, float interval,
                    unsigned repeat, float delay) {
    Scheduler::instance().schedule(this, key, std::move(callback), interval, repeat, delay);
}

void Node::scheduleOnce(std::function<void(float)> callback, std::string_view key, float delay) {
    Scheduler::instance().schedule(this, key, std::move(callback), 0.0, 0, delay);
}

void Node::unschedule(std::string_view key) {
    Scheduler::instance().unschedule(this, key);
}

bool Node::isScheduled(std::string_view key) const {
    return Scheduler::instance().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Scheduler::instance().unscheduleAll(this);
}

// Sets a flag on this node alone. Children keep their own flags, so pausing a whole subtree means
// walking it.
void Node::pause() {
    paused_ = true;
}
void Node::resume() {
    paused_ = false;
}

Action* Node::runAction(Action* action) {
    ActionManager::instance().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    ActionManager::instance().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    ActionManager::instance().removeAction(action);
}
size_t Node::getNumberOfRunningActions() const {
    return ActionManager::instance().numberOfRunningActionsInTarget(this);
}

void Node::addEventListener(EventListener* listener) {
    // A listener belongs to one node at a time; adding it again, even to the same node, does
    // nothing until it is removed.
    if (!listener || listener->owner_) {
        return;
    }
    listener->retain();
    listener->owner_ = this;
    listeners_.push_back(listener);
}

void Node::removeEventListener(EventListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) {
        return;
    }
    // Taken off the list, its owner and the dispatcher before the release, which may destroy it.
    listeners_.erase(it);
    listener->owner_ = nullptr;
    EventDispatcher::instance().forgetListener(listener);
    listener->release();
}

void Node::removeAllEventListeners() {
    while (!listeners_.empty()) {
        removeEventListener(listeners_.back());
    }
}

void Node::visit(Renderer& renderer, const Affine& parentToWorld, const DrawState& parentState) {
    // Returning here skips the children too, so hiding a node hides its whole subtree.
    if (!visible_) {
        return;
    }
    const Affine world = parentToWorld * getNodeToParentTransform();
    const DrawState own = childState(parentState);
    // Only opacity is passed on; the colour fields keep their default of 1, so this node's tint
    // does not reach its children.
    const DrawState forChildren{own.opacity};
    sortAllChildren();
    // The list is sorted, so one index serves both loops: children with negative z are drawn first
    // and lie behind this node, and the rest are drawn over it.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) {
        children_[i]->visit(renderer, world, forChildren);
    }
    Rect bounds;
    if (!getDrawBounds(bounds) || renderer.isVisible(world, bounds)) {
        draw(renderer, world, own);
    }
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, world, forChildren);
    }
}

void Node::draw(Renderer&, const Affine&, const DrawState&) {}

bool Node::getDrawBounds(Rect& bounds) const {
    // bounds is left untouched here, so a caller must test the result before reading it, as visit
    // does.
    if (!drawsInsideContent_) {
        return false;
    }
    bounds = Rect(0, 0, contentSize_.width, contentSize_.height);
    return true;
}

} // namespace eng

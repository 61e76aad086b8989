// The scene-graph node: a transform (position, anchor, scale, rotation, skew), appearance
// (visible; opacity, which cascades to the children; colour, which tints only the node itself),
// children ordered by local z,
// a tag and a name, and the timers, actions and input listeners that belong to it.
//
// Children are retained by their parent. Removing a child with cleanup stops its actions and
// timers; the object itself goes when its last reference goes, at the end of the frame.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Action;
class EventListener;
class Renderer;

/// What a node draws with: the opacity cascaded from its ancestors times its own, and its own
/// colour (colour does not cascade).
struct DrawState {
    float opacity = 1.0f; // 0..1
    float red = 1.0f, green = 1.0f, blue = 1.0f;
};

constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();

    // Transform ------------------------------------------------------------------------
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    /// The anchor in the unit square of the content size; x and y may lie outside 0..1.
    virtual void setAnchorPoint(Vec2 anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    /// When on (layers and scenes), the position places the node's origin, not its anchor;
    /// the anchor then is only the pivot of scale and rotation.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    /// The x scale (as the uniform scale reads).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Degrees, clockwise positive.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return contentSize_; }
    /// The content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    /// World position of the anchor point.
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    Vec2 getWorldPosition() const;

    // Appearance -----------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    /// Visible together with every ancestor.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }

    // Tree -----------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    /// A direct child by name.
    Node* getChildByName(const std::string& name) const;
    /// The first node of that name in the subtree below this one, depth first in child order.
    Node* findDescendantByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void reorderChild(Node* child, int localZOrder);
    /// Children in drawing order (sorted by local z, ties by the order they were added).
    void sortAllChildren();

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    /// Nodes attached under a name, retained (the layout reader hangs a screen's root widget on
    /// its tagged node as "GUIComponent"). Setting null removes the entry.
    void setComponent(const std::string& name, Node* component);
    /// The node attached under that name, or null.
    Node* getComponent(const std::string& name) const;

    // Lifecycle ------------------------------------------------------------------------
    /// Called when the node joins the running tree; resumes its timers, actions and listeners.
    virtual void onEnter();
    /// Called when the node leaves the running tree. Calling it on a node that is not running
    /// does nothing, so a layer already told to exit is not told twice.
    virtual void onExit();
    /// Stops every action and timer of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Timers and per-frame update ------------------------------------------------------
    /// Calls update(dt) once a frame while the node is running and not paused.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    /// A timer called every interval seconds, first after delay (or after interval when delay
    /// is 0), repeat more times after the first call (kRepeatForever: until unscheduled).
    /// Scheduling a key that is already pending restarts it with the new values.
    void schedule(std::function<void(float)> callback, std::string_view key, float interval = 0.0f,
                  unsigned repeat = kRepeatForever, float delay = 0.0f);
    void scheduleOnce(std::function<void(float)> callback, std::string_view key, float delay);
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    void unscheduleAllCallbacks();
    /// Pauses this node's timers and actions (not its input listeners).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Actions --------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    size_t getNumberOfRunningActions() const;

    // Input ----------------------------------------------------------------------------
    /// Listeners hear events only while the node is in the running tree (hidden or paused
    /// nodes still hear them).
    void addEventListener(EventListener* listener);
    void removeEventListener(EventListener* listener);
    void removeAllEventListeners();
    const std::vector<EventListener*>& getEventListeners() const { return listeners_; }
    /// Whether an input script may tap this node (widgets answer their touch flag).
    virtual bool acceptsTouches() const { return true; }

    // Drawing --------------------------------------------------------------------------
    /// Draws this node and its subtree; drawing reads state and changes nothing visible.
    virtual void visit(Renderer& renderer, const Affine& parentToWorld, const DrawState& parentState);
    /// Draws this node alone, with its world transform and cascaded state.
    virtual void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state);
    /// The rectangle of node space that draw() keeps inside, so that visit() skips drawing a
    /// node whose rectangle lies outside the window. False (the default): no such bound is
    /// known and the node always draws, unless it draws inside its content rectangle (see
    /// drawsInsideContent_). Children are visited either way.
    virtual bool getDrawBounds(Rect& bounds) const;

protected:
    Node();
    ~Node() override;
    void setParent(Node* parent) { parent_ = parent; }
    DrawState childState(const DrawState& parentState) const;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    float skewX_ = 0.0f, skewY_ = 0.0f;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    /// Set by kinds whose drawing never leaves (0, 0)–contentSize_, which makes that their
    /// draw bounds.
    bool drawsInsideContent_ = false;

private:
    void detachChild(Node* child, size_t index, bool cleanup);
    void insertChild(Node* child, int z);

    std::vector<Node*> children_;
    std::vector<EventListener*> listeners_;
    std::vector<std::pair<std::string, Node*>> components_;
    Node* parent_ = nullptr;
    int localZ_ = 0;
    unsigned long arrival_ = 0;
    int tag_ = -1;
    std::string name_;
    void* userData_ = nullptr;
    bool running_ = false;
    bool paused_ = true;
    bool childrenSorted_ = true;
};

} // namespace eng

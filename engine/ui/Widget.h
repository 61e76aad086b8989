// The base of every layout widget: a node that can take touches. A widget claims a touch only
// when it is visible with every ancestor, touch-enabled, hit inside its own rectangle and not
// cut off by a clipping panel or list above it; otherwise the touch goes on to what lies below.
// Touches reach one handler as began, moved, then ended (released inside) or cancelled
// (released outside, or taken over by a list's scroll).
#pragma once

#include "engine/core/Node.h"

#include <functional>
#include <string>

namespace eng {
class EventListenerTouchOneByOne;
struct Touch;
} // namespace eng

namespace eng::ui {

/// A plain value, so game code can also call its own handler "as a touch ended".
enum class TouchEventType { Began, Moved, Ended, Cancelled };
using TouchHandler = std::function<void(Ref* sender, TouchEventType type)>;

/// Whether a texture name is a sprite frame of a loaded sheet or an image file.
enum class TextureResType { Local, Plist };

class ListView;

class Widget : public Node {
public:
    /// A plain widget container.
    static Widget* create();
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    bool acceptsTouches() const override { return touchEnabled_; }
    void addTouchEventListener(TouchHandler handler) { handler_ = std::move(handler); }
    /// Bright is the normal look; not bright is the disabled look (buttons show their disabled frame).
    void setBright(bool bright) { bright_ = bright; }
    bool isBright() const { return bright_; }
    /// Pressed look while a touch holds the widget.
    bool isHighlighted() const { return highlighted_; }

    void setSize(const Size& size) { setContentSize(size); }
    const Size& getSize() const { return getContentSize(); }

    /// Whether a design-space point lies in the widget's rectangle.
    bool hitTest(Vec2 worldPoint) const;
    /// Whether a touch at that point would be claimed (visibility, touch flag, hit, clipping).
    bool canClaimTouch(Vec2 worldPoint) const;
    /// This widget or the first widget of that name below it (depth first, child order).
    Widget* findWidgetByName(const std::string& name);
    Widget* findWidgetByTag(int tag);

    /// Ends the touch that holds this widget as cancelled (a list took it over for scrolling).
    void cancelTouch();

protected:
    Widget() = default;
    /// Draws a helper node that is not a child (a background, a title) in this widget's space.
    static void drawPart(Node* part, Renderer& renderer, const Affine& nodeToWorld, const DrawState& state);
    void emit(TouchEventType type);

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch, bool cancelled);
    /// This widget if it is a list, else the nearest list above it.
    ListView* enclosingList();

    TouchHandler handler_;
    EventListenerTouchOneByOne* listener_ = nullptr;
    bool touchEnabled_ = false;
    bool bright_ = true;
    bool highlighted_ = false;
    bool touchHeld_ = false;      // a touch began on this widget and has not ended
    bool touchCancelled_ = false; // ...but was cancelled already
};

} // namespace eng::ui

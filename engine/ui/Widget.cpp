/*
 * Turns the raw callbacks of one touch listener into Began, Moved, Ended and Cancelled events for
 * a widget's handler. A touch is taken only if canClaimTouch agrees at its start; later moves and
 * the end are not checked that way again. The nearest enclosing list is told of each step after
 * the handler, and cancelTouch can silence the handler for the rest of the touch while the list
 * goes on receiving it. Name and tag searches and the drawing of helper nodes are here too.
 */
#include "engine/ui/Widget.h"

#include "engine/core/EventListener.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace eng::ui {

Widget* Widget::create() {
    auto* w = new Widget();
    w->init();
    w->autorelease();
    return w;
}

bool Widget::init() {
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The lambdas hold a bare this, so the listener must not call them once the widget is gone.
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t, false); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t, true); };
    addEventListener(listener_);
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
}

bool Widget::hitTest(Vec2 worldPoint) const {
    // The point is taken into the widget's own space, so the test is against a rectangle starting
    // at 0, 0 whatever the widget's position or scale.
    const Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

bool Widget::canClaimTouch(Vec2 worldPoint) const {
    if (!touchEnabled_ || !isVisibleInTree() || !hitTest(worldPoint)) {
        return false;
    }
    // A widget may be hit in its own rectangle yet lie scrolled past the edge of a clipping panel,
    // where it is not seen. Each clipping Layout above it must therefore contain the point as
    // well.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        const auto* clip = dynamic_cast<const Layout*>(n);
        if (clip && clip->isClippingEnabled() && !clip->hitTest(worldPoint)) {
            return false;
        }
    }
    return true;
}

Widget* Widget::findWidgetByName(const std::string& name) {
    if (getName() == name) {
        return this;
    }
    for (Node* child : getChildren()) {
        if (auto* w = dynamic_cast<Widget*>(child)) {
            if (Widget* found = w->findWidgetByName(name)) {
                return found;
            }
        } else if (auto* found = dynamic_cast<Widget*>(child->findDescendantByName(name))) {
            // A plain node between widgets (one added by code) does not hide what lies below it.
            return found;
        }
    }
    return nullptr;
}

// Unlike the search by name, this one goes down through widget children only, so a plain node
// hides the widgets below it.
Widget* Widget::findWidgetByTag(int tag) {
    if (getTag() == tag) {
        return this;
    }
    for (Node* child : getChildren()) {
        if (auto* w = dynamic_cast<Widget*>(child)) {
            if (Widget* found = w->findWidgetByTag(tag)) {
                return found;
            }
        }
    }
    return nullptr;
}

ListView* Widget::enclosingList() {
    for (Node* n = this; n; n = n->getParent()) {
        if (auto* list = dynamic_cast<ListView*>(n)) {
            return list;
        }
    }
    return nullptr;
}

void Widget::emit(TouchEventType type) {
    if (handler_) {
        // The handler may remove this widget: keep it alive until the call returns.
        RefPtr<Widget> keep(this);
        handler_(this, type);
    }
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!canClaimTouch(touch->location)) {
        return false;
    }
    touchHeld_ = true;
    touchCancelled_ = false;
    highlighted_ = true;
    // The reference in emit ends with that call, so this one covers the list lookup after it,
    // which still uses this.
    RefPtr<Widget> keep(this);
    emit(TouchEventType::Began);
    if (ListView* list = enclosingList()) {
        list->interceptTouch(this, TouchEventType::Began, *touch);
    }
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    RefPtr<Widget> keep(this);
    // After a cancel the handler hears no more moves, but the list below still needs them to
    // follow the finger.
    if (!touchCancelled_) {
        // Sliding off the widget drops the pressed look and sliding back restores it; the touch
        // stays held either way.
        highlighted_ = hitTest(touch->location);
        emit(TouchEventType::Moved);
    }
    if (ListView* list = enclosingList()) {
        list->interceptTouch(this, TouchEventType::Moved, *touch);
    }
}

void Widget::onTouchEnded(Touch* touch, bool cancelled) {
    RefPtr<Widget> keep(this);
    // Saved because the flags are reset before the handler runs. The handler thus sees a widget
    // already at rest, and a cancelTouch from inside it does nothing.
    const bool wasCancelled = touchCancelled_;
    touchHeld_ = false;
    touchCancelled_ = false;
    highlighted_ = false;
    const bool inside = !cancelled && hitTest(touch->location);
    if (!wasCancelled) {
        emit(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
    }
    if (ListView* list = enclosingList()) {
        list->interceptTouch(this, inside ? TouchEventType::Ended : TouchEventType::Cancelled, *touch);
    }
}

void Widget::cancelTouch() {
    // Needs a touch that is held and not yet cancelled, so repeated calls send a single Cancelled.
    // The flag is set before emit, which also stops a handler that calls back in here.
    if (touchHeld_ && !touchCancelled_) {
        touchCancelled_ = true;
        highlighted_ = false;
        emit(TouchEventType::Cancelled);
    }
}

void Widget::drawPart(Node* part, Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    if (!part || !part->isVisible()) {
        return;
    }
    const Color3B& c = part->getColor();
    // Opacity and colour multiply down from the widget: at state opacity 0.5, a part with opacity
    // 51 draws at 0.5 * 51 / 255 = 0.1.
    const DrawState own{state.opacity * static_cast<float>(part->getOpacity()) / 255.0f,
                        state.red * c.r / 255.0f, state.green * c.g / 255.0f, state.blue * c.b / 255.0f};
    // The part's own transform applies first and the widget's second, which places the part as a
    // child would be.
    part->draw(renderer, nodeToWorld * part->getNodeToParentTransform(), own);
}

} // namespace eng::ui

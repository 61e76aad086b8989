// A scrolling list (equipment, troops, achievements, ranking). Its items are its own children,
// stacked top down (or left to right) inside an inner container that the list scrolls and, by
// default, clips to its box. It scrolls by dragging or to a percent over a time; a drag that
// starts on an item's button cancels that button's touch. Touching an item reports its
// selection as start (touch down) and end (touch up).
#pragma once

#include "engine/ui/Layout.h"

#include <functional>
#include <vector>

namespace eng::ui {

enum class ListViewEventType { SelectedItemStart, SelectedItemEnd };
using ListViewHandler = std::function<void(Ref* sender, ListViewEventType type)>;

class ListView : public Layout {
public:
    enum class Direction { Vertical, Horizontal };

    static ListView* create();
    bool init() override;

    void setDirection(Direction d);
    Direction getDirection() const { return direction_; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }

    /// Children added to the list become its items, in the order they are added.
    using Layout::addChild;
    void addChild(Node* child, int localZOrder) override;
    const std::vector<Node*>& getItems() const;
    Node* getItem(size_t index) const;
    /// -1 when the node is no item of this list.
    long getIndex(const Node* item) const;
    /// The item last touched, or -1.
    long getCurSelectedIndex() const { return selected_; }
    Layout* getInnerContainer() const { return inner_; }
    /// Lays the items out again (after an item changed size).
    void refreshView();

    /// 0 shows the top end, 100 the bottom end (0 when nothing scrolls).
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    /// Scrolls from where the list is to a percent (clamped to 0..100) over time seconds,
    /// slowing towards the end when attenuated. A new request replaces a running one.
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    bool isAutoScrolling() const { return autoScrolling_; }

    void addEventListenerListView(ListViewHandler handler) { listHandler_ = std::move(handler); }
    /// Touches of the list and of the widgets inside it come through here.
    void interceptTouch(Widget* sender, TouchEventType type, const Touch& touch);

    void setContentSize(const Size& size) override;

protected:
    ListView() = default;

private:
    float scrollRange() const;
    float percentNow() const;
    void setPercent(float percent);
    void startAutoScroll(float percent, float time, bool attenuated);
    void stopAutoScroll();
    void stepAutoScroll(float dt);
    long itemIndexOf(const Node* descendant) const;

    Layout* inner_ = nullptr;
    Direction direction_ = Direction::Vertical;
    float margin_ = 0.0f;
    long selected_ = -1;
    float percent_ = 0.0f;
    ListViewHandler listHandler_;

    bool autoScrolling_ = false;
    bool attenuated_ = false;
    float scrollFrom_ = 0.0f, scrollTo_ = 0.0f, scrollTime_ = 0.0f, scrollElapsed_ = 0.0f;

    bool dragging_ = false;
    Vec2 touchStart_, touchLast_;
};

} // namespace eng::ui

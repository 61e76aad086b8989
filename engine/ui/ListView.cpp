/*
 * Scrolls a column or row of items by moving one inner container behind the list's box.
 * refreshView() places the items, sizes the container and turns the old offset into a percent of
 * the new range. Dragging, jumps and timed scrolls all go through setPercent(), which turns the
 * percent into the container's position. A timed scroll is a scheduled step that a jump or a new
 * touch stops.
 */
#include "engine/ui/ListView.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {
// How far a touch must travel along the list before it counts as a drag.
constexpr float kDragThreshold = 8.0f;
const char* const kAutoScrollKey = "ListView.autoScroll";

// Starts fast and slows to a stop: t = 0.5 already gives 1 - 0.5^5, about 0.97.
float quintOut(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u * u * u;
}
} // namespace

ListView* ListView::create() {
    auto* l = new ListView();
    l->init();
    l->autorelease();
    return l;
}

bool ListView::init() {
    Layout::init();
    anchor_ = {0.5f, 0.5f};
    setClippingEnabled(true);
    inner_ = Layout::create();
    inner_->setAnchorPoint({0, 0});
    // Goes past the list's own addChild(), which would try to add the container to itself.
    Node::addChild(inner_, 0);
    return true;
}

void ListView::setDirection(Direction d) {
    direction_ = d;
    refreshView();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::addChild(Node* child, int localZOrder) {
    inner_->addChild(child, localZOrder);
    refreshView();
}

const std::vector<Node*>& ListView::getItems() const {
    return inner_->getChildren();
}

Node* ListView::getItem(size_t index) const {
    const auto& items = getItems();
    return index < items.size() ? items[index] : nullptr;
}

long ListView::getIndex(const Node* item) const {
    const auto& items = getItems();
    auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : static_cast<long>(it - items.begin());
}

void ListView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The container is null until init() makes it; a size set before that is just stored by the
    // base.
    if (inner_) {
        refreshView();
    }
}

// Example, vertical: a list 100 high over a container 300 high at y -150 has fromTop 300 - 100 -
// 150 = 50. If the items grow to 400, the range is 300, the percent 16.7 and the new y -250, which
// again leaves 50 hidden above the top edge.
void ListView::refreshView() {
    // Keep what is shown at the top (left) where it was: how far below the inner container's
    // top edge the list's top edge looks. A list that was never laid out starts at the top.
    const float fromTop = inner_->getContentSize().height - contentSize_.height + inner_->getPositionY();
    const float fromLeft = -inner_->getPositionX();
    // Sorting comes first because the stacking below, and the indexes handed out by getItem() and
    // getIndex(), follow the container's child order.
    inner_->sortAllChildren();
    const auto& items = getItems();
    float total = 0.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        const Size s = items[i]->getContentSize();
        // The margin counts between items, not at the ends: three items of 50 with a margin of 10
        // make 170.
        total += (direction_ == Direction::Vertical ? s.height : s.width) + (i > 0 ? margin_ : 0.0f);
    }
    if (direction_ == Direction::Vertical) {
        // The container is at least as high as the list, so a few short items hang from the top
        // edge instead of resting at the bottom.
        const float innerH = std::max(total, contentSize_.height);
        inner_->setContentSize(Size(contentSize_.width, innerH));
        float top = innerH;
        for (Node* item : items) {
            const Size s = item->getContentSize();
            // The item's top edge sits at the cursor; its x stays as the file wrote it.
            item->setPositionY(top - s.height * (1.0f - item->getAnchorPoint().y));
            top -= s.height + margin_;
        }
        const float range = innerH - contentSize_.height;
        // The offset is clamped because the range may have shrunk below it, and a range of 0 must
        // not be divided by.
        setPercent(range > 0.0f ? std::clamp(fromTop, 0.0f, range) / range * 100.0f : 0.0f);
    } else {
        const float innerW = std::max(total, contentSize_.width);
        inner_->setContentSize(Size(innerW, contentSize_.height));
        float left = 0.0f;
        for (Node* item : items) {
            const Size s = item->getContentSize();
            item->setPositionX(left + s.width * item->getAnchorPoint().x);
            left += s.width + margin_;
        }
        const float range = innerW - contentSize_.width;
        setPercent(range > 0.0f ? std::clamp(fromLeft, 0.0f, range) / range * 100.0f : 0.0f);
    }
}

float ListView::scrollRange() const {
    const Size inner = inner_->getContentSize();
    return direction_ == Direction::Vertical ? inner.height - contentSize_.height
                                             : inner.width - contentSize_.width;
}

float ListView::percentNow() const {
    // percent_ may hold a value that was set while everything fits, so readers get 0 in that case.
    return scrollRange() > 0.0f ? percent_ : 0.0f;
}

void ListView::setPercent(float percent) {
    // The percent is kept as set, so a scroll to 30 reads 30, not what the position rounds to.
    percent_ = std::clamp(percent, 0.0f, 100.0f);
    const float range = std::max(0.0f, scrollRange());
    const float share = percent_ / 100.0f;
    // At 0 the container's top edge meets the list's, at 100 the bottom edges meet. With a range
    // of 200, 25 percent puts the container at y -150.
    if (direction_ == Direction::Vertical) {
        inner_->setPosition(0.0f, -range * (1.0f - share));
    } else {
        inner_->setPosition(-range * share, 0.0f);
    }
}

float ListView::getScrolledPercentVertical() const {
    return direction_ == Direction::Vertical ? percentNow() : 0.0f;
}

float ListView::getScrolledPercentHorizontal() const {
    return direction_ == Direction::Horizontal ? percentNow() : 0.0f;
}

void ListView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    if (direction_ == Direction::Vertical) {
        startAutoScroll(percent, time, attenuated);
    }
}

void ListView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    if (direction_ == Direction::Horizontal) {
        startAutoScroll(percent, time, attenuated);
    }
}

void ListView::jumpToPercentVertical(float percent) {
    if (direction_ == Direction::Vertical) {
        stopAutoScroll();
        setPercent(percent);
    }
}

void ListView::jumpToPercentHorizontal(float percent) {
    if (direction_ == Direction::Horizontal) {
        stopAutoScroll();
        setPercent(percent);
    }
}

void ListView::startAutoScroll(float percent, float time, bool attenuated) {
    const float to = std::clamp(percent, 0.0f, 100.0f);
    if (time <= 0.0f) {
        // Both are called since each ignores the direction that is not its own.
        jumpToPercentVertical(to);
        jumpToPercentHorizontal(to);
        return;
    }
    // Starting from the present percent lets a request that replaces a running scroll carry on
    // without a jump.
    scrollFrom_ = percentNow();
    scrollTo_ = to;
    scrollTime_ = time;
    scrollElapsed_ = 0.0f;
    attenuated_ = attenuated;
    // A running timer is kept and simply reads the new values; scheduling again is needed only
    // when none runs.
    if (!autoScrolling_) {
        autoScrolling_ = true;
        // An every-frame timer is handed its interval (0), not the step: count the fixed step.
        schedule([this](float) { stepAutoScroll(Director::kFrameInterval); }, kAutoScrollKey, 0.0f);
    }
}

void ListView::stopAutoScroll() {
    if (autoScrolling_) {
        autoScrolling_ = false;
        unschedule(kAutoScrollKey);
    }
}

void ListView::stepAutoScroll(float dt) {
    scrollElapsed_ += dt;
    // The same slack as timed actions, so a 1.0 s scroll ends on its 60th frame.
    const float t = scrollElapsed_ + 1e-6f >= scrollTime_ ? 1.0f : scrollElapsed_ / scrollTime_;
    if (t >= 1.0f) {
        setPercent(scrollTo_);
        stopAutoScroll();
        return;
    }
    const float eased = attenuated_ ? quintOut(t) : t;
    // From 20 to 80 at half time this gives 50, or about 78 when attenuated.
    setPercent(scrollFrom_ + (scrollTo_ - scrollFrom_) * eased);
}

// Climbs from the touched widget to the direct child of the container, so a button deep inside a
// row reports the row's index. A node outside the container gives -1.
long ListView::itemIndexOf(const Node* descendant) const {
    for (const Node* n = descendant; n; n = n->getParent()) {
        if (n->getParent() == inner_) {
            return getIndex(n);
        }
    }
    return -1;
}

void ListView::interceptTouch(Widget* sender, TouchEventType type, const Touch& touch) {
    const bool vertical = direction_ == Direction::Vertical;
    switch (type) {
    case TouchEventType::Began:
        stopAutoScroll();
        dragging_ = false;
        touchStart_ = touchLast_ = touch.location;
        // A touch on the list's own ground reports nothing and leaves the last selection as it
        // was.
        if (sender != this) {
            selected_ = itemIndexOf(sender);
            if (listHandler_) {
                listHandler_(this, ListViewEventType::SelectedItemStart);
            }
        }
        break;
    case TouchEventType::Moved: {
        const Vec2 travelled = touch.location - touchStart_;
        // Distance is taken from the touch's start and along the scroll axis alone, so small slow
        // steps add up and sideways movement does not count.
        if (!dragging_ && std::fabs(vertical ? travelled.y : travelled.x) > kDragThreshold) {
            dragging_ = true;
            if (sender != this) {
                sender->cancelTouch();
            }
        }
        if (dragging_) {
            const float range = scrollRange();
            if (range > 0.0f) {
                // Dragging up (right to left) brings the later items in: the percent grows.
                const float moved =
                    vertical ? touch.location.y - touchLast_.y : touchLast_.x - touch.location.x;
                // With a range of 200, a finger moving up by 10 adds 5 percent; setPercent() stops
                // it at either end.
                setPercent(percent_ + moved / range * 100.0f);
            }
        }
        // Updated before the drag begins too, so the first scroll step covers the latest move
        // rather than the whole threshold distance.
        touchLast_ = touch.location;
        break;
    }
    case TouchEventType::Ended:
    // A cancelled touch reports its end as well, so a handler can undo what it did at the start.
    case TouchEventType::Cancelled:
        dragging_ = false;
        if (sender != this && listHandler_) {
            listHandler_(this, ListViewEventType::SelectedItemEnd);
        }
        break;
    }
}

} // namespace eng::ui

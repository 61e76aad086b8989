/*
 * Moves the remote's focus between the hub and a page, and within the page along a list of rows.
 * ListFocus::onKey first tries to take a focus on offer, then acts only while it is held, and
 * hands it back once the index drops below the first row.
 */
#include "game/app/PageFocus.h"

#include "engine/core/KeyCodes.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "game/app/AppGlobals.h"
#include "game/app/BaseScene.h"

#include <algorithm>

namespace {
constexpr float kScrollStep = 16.0f;
constexpr float kScrollSeconds = 1.0f;
constexpr int kFrameZ = 10; // above the rows
} // namespace

namespace page_focus {

// Succeeds once per handover, because it moves the state from 1 to 2 itself.
bool take() {
    if (baseSceneFocusType != 1) {
        return false;
    }
    baseSceneFocusType = 2;
    return true;
}

bool held() {
    return baseSceneFocusType == 2;
}

void giveBack() {
    if (pBaseScene) {
        pBaseScene->onMenuGetFocus();
    } else {
        baseSceneFocusType = 0;
    }
}

} // namespace page_focus

// The row array is kept by pointer, not copied, so it must outlive this object's use of it.
void ListFocus::bind(eng::ui::ListView* list, eng::Node* frameHolder, eng::ui::Widget* const* rows,
                     int count) {
    list_ = list;
    rows_ = rows;
    count_ = count;
    index_ = kNone;
    if (frameHolder) {
        frame_ = FocusFrame::stretchable(frameHolder, kFrameZ);
        frame_.placeOn(count > 0 ? rows[0] : nullptr);
    }
}

bool ListFocus::onKey(int code) {
    // Comes before the held check: the key that takes the focus must not also move it.
    if (page_focus::take()) {
        index_ = 0;
        show();
        return true;
    }
    if (!page_focus::held() || count_ == 0) {
        return false;
    }
    if (eng::KeyCode::isDown(code)) {
        index_ = std::min(index_ + 1, count_ - 1);
        show();
        scrollBy(kScrollStep);
        return true;
    }
    if (eng::KeyCode::isUp(code)) {
        // Up on row 0 gives -1, which is kNone: show hides the frame and the hub gets the focus.
        index_ = std::max(index_ - 1, kNone);
        show();
        if (index_ == kNone) {
            page_focus::giveBack();
        }
        scrollBy(-kScrollStep);
        return true;
    }
    return false;
}

void ListFocus::show() const {
    if (index_ == kNone) {
        frame_.setVisible(false);
        return;
    }
    frame_.placeOn(rows_[index_]);
    frame_.setVisible(true);
}

void ListFocus::scrollBy(float percent) const {
    if (list_) {
        // Held within the list's range: from 92 %, a step down ends at 100, not 108.
        const float to = std::clamp(list_->getScrolledPercentVertical() + percent, 0.0f, 100.0f);
        list_->scrollToPercentVertical(to, kScrollSeconds, true);
    }
}

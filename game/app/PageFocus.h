// How a page below the hub (the store, the achievements, the ranking) shares the remote's focus
// with it through baseSceneFocusType: the hub hands the focus over with Down (1), the page takes
// it with that same key (2), keys reach the page only while it holds the focus, and the page
// gives it back to the hub's tab row (0).
#pragma once

#include "game/app/FocusFrame.h"

namespace eng::ui {
class ListView;
class Widget;
} // namespace eng::ui

namespace page_focus {

/// Takes the focus if the hub is handing it over; true when it did (the key does nothing else).
bool take();
/// Whether the page holds the focus.
bool held();
/// Gives the focus back to the hub's tab row.
void giveBack();

} // namespace page_focus

/// The focus over a scrolling list of rows: Down and Up move it one row, at most to the last
/// row, and scroll the list 16 % that way over a second; Up from the first row gives the focus
/// back to the hub. The frame is sized to each row it marks.
class ListFocus {
public:
    static constexpr int kNone = -1;

    /// `rows` are the rows' backgrounds, top first; the frame is added to `frameHolder`, which
    /// scrolls with them.
    void bind(eng::ui::ListView* list, eng::Node* frameHolder, eng::ui::Widget* const* rows, int count);
    /// The page's keys: taking the focus handed over puts it on the first row; Down and Up
    /// while the page holds it move it. True when the key was one of these.
    bool onKey(int keyCode);
    /// Shows the frame on the focused row, or hides it without a focus.
    void show() const;

    int index() const { return index_; }
    const FocusFrame& frame() const { return frame_; }

private:
    void scrollBy(float percent) const;

    eng::ui::ListView* list_ = nullptr;
    eng::ui::Widget* const* rows_ = nullptr;
    int count_ = 0;
    int index_ = kNone;
    FocusFrame frame_;
};

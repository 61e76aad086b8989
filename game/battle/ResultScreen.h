// What the victory and the defeat screen share: the treasure pictures, the row that shows the
// treasures found in the battle, the experience bar that fills up to the hero's share, and the
// slide of the screen's root panel into place.
#pragma once

namespace eng::ui {
class LoadingBar;
class ScreenLayout;
class Widget;
} // namespace eng::ui

namespace ResultScreen {

/// The picture of a treasure kind (1..4 the item fragments, 5..7 the suit pieces); any other
/// kind shows the first fragment's picture.
const char* baowuPNG(int kind);
/// "img_huode1" .. "img_huode4" show the treasures found, in order; with none, the row's
/// background and caption are hidden instead.
void showTreasureRow(const eng::ui::ScreenLayout& layout, const char* background, const char* caption);
/// One step of the experience bar towards the hero's share of the next level.
void updateJinyanBar(eng::ui::LoadingBar* bar);
/// The root panel moves to (0, 0) over 0.2 s with a back-in-out easing.
void slideIn(eng::ui::Widget* root);

} // namespace ResultScreen

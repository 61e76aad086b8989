// The widget demonstration: a layout of Chinese-titled buttons that the arrow keys move a
// nine-slice focus frame through (confirm presses the focused one, as a touch would), a wrapped
// Chinese paragraph and a cooldown sweep that runs round and round.
#pragma once

#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace eng {
class ProgressTimer;
class Scale9Sprite;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace eng

class UiDemoScene : public eng::Scene {
public:
    static UiDemoScene* create();
    bool init() override;
    void update(float dt) override;
    /// The button the focus frame is on.
    eng::ui::Button* focusedButton() const;

private:
    void moveFocus(int dx, int dy);
    void placeFocusFrame();
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);

    eng::ui::Widget* root_ = nullptr;
    std::vector<eng::ui::Button*> buttons_;
    eng::Scale9Sprite* focusFrame_ = nullptr;
    eng::ProgressTimer* sweep_ = nullptr;
    eng::ui::Text* status_ = nullptr;
    int focus_ = 0;
};

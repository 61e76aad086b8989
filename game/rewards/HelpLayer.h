// The help page opened from the title: it pops open, closes with Back (or its close button,
// which this layout keeps hidden) by shrinking away, and keeps every key from the screen below
// while it is shown. Its creator removes it once it has hidden itself.
#pragma once

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

namespace eng {
class Event;
}

class HelpLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10003;
    static constexpr int kCloseTag = 14;

    static HelpLayer* create();
    bool init() override;
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void onKeyReleased(int keyCode, eng::Event* event);
    void closeWindow();
    void scaleFinished();

    eng::ui::Widget* panel() const { return panel_; }

protected:
    HelpLayer() = default;

private:
    eng::ui::Widget* panel_ = nullptr;
};

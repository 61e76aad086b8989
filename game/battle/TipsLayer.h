// The loading-tips screen that covers the battle while it is built: one of the twelve hints and
// a bar that fills in 50 frames. Once full the screen hides itself; the battle, which made it,
// sees it hidden and removes it.
#pragma once

#include "engine/core/Layer.h"

namespace eng::ui {
class LoadingBar;
class Text;
} // namespace eng::ui

class TipsLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10004;
    /// Percentage points the bar grows each frame.
    static constexpr int kStep = 2;

    /// Null (logged) when its layout cannot be read.
    static TipsLayer* create();
    bool init() override;
    /// False when the layout cannot be read; a missing widget is logged and left out (without
    /// its bar the screen still ends after 50 frames).
    bool initWidget();
    void update(float dt) override;

    /// Which of the twelve hints a uniform draw u in [0, 1) picks.
    static int tipIndex(double u);

    int getPercent() const { return percent_; }
    eng::ui::Text* getTipLabel() const { return tip_; }
    eng::ui::LoadingBar* getBar() const { return bar_; }

protected:
    TipsLayer() = default;

private:
    eng::ui::Text* tip_ = nullptr;
    eng::ui::LoadingBar* bar_ = nullptr;
    // Counted here rather than read off the bar, so the screen still ends without one.
    int percent_ = 0;
};

// The hero screen, the barracks' first tab: the hero's level, combat power, attack, health,
// defence and critical rate, the cost of the next level and the hero in the suits he wears. The
// level is raised by one for gold or straight to the top. It also carries the UI tutorial's
// second stage, which points at the upgrade button.
#pragma once

#include "engine/core/Ref.h"
#include "game/barracks/UpgradeScreen.h"

namespace eng {
class Scene;
}

class UIGuideLayer;

class HeroLayer : public UpgradeScreen {
public:
    static constexpr int kLayoutTag = 10004;

    /// A new hero screen in a scene of its own (null when its layout cannot be read).
    static eng::Scene* scene();
    static HeroLayer* create();
    bool init() override;
    void update(float dt) override;
    bool guideShown() const override;
    UIGuideLayer* guideOverlay() const { return guideOverlay_.get(); }

protected:
    HeroLayer();
    void bindOwnWidgets() override;
    int levelOf(int entry) const override;
    int costOf(int entry) const override;
    int starsOf(int entry) const override;
    bool isUnlocked(int entry) const override;
    void raiseLevel(int entry, int levels) override;
    void reportUpgrade(int entry) override;
    void showEntry() override;
    void onTopLevel() override;
    bool handleOwnKey(int keyCode) override;
    void upFromUpgrade() override;

private:
    void updateGuide();

    eng::ui::Widget* power_ = nullptr;
    eng::ui::Widget* attack_ = nullptr;
    eng::ui::Widget* health_ = nullptr;
    eng::ui::Widget* defence_ = nullptr;
    eng::ui::Widget* critical_ = nullptr;
    eng::RefPtr<UIGuideLayer> guideOverlay_;
};

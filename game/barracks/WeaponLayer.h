// The weapons screen, tab 2 of the barracks: the hero's four firearms with their level,
// attack, cost and stars. A weapon is upgraded for gold, raised to the top level, or the three
// locked ones are unlocked at once; the hero on the screen holds the selected weapon and fires
// it every few seconds.
#pragma once

#include "game/barracks/UpgradeScreen.h"

namespace eng {
class Scene;
}

class WeaponLayer : public UpgradeScreen {
public:
    static constexpr int kLayoutTag = 10011;
    static constexpr int kTab = 2;

    static eng::Scene* scene();
    static WeaponLayer* create();
    bool init() override;

protected:
    WeaponLayer();
    void bindOwnWidgets() override;
    int levelOf(int entry) const override;
    int costOf(int entry) const override;
    int starsOf(int entry) const override;
    bool isUnlocked(int entry) const override;
    void raiseLevel(int entry, int levels) override;
    void reportUpgrade(int entry) override;
    void grantUnlock() override;
    void showEntry() override;
    void onEntrySelected() override;
    void onHeroMovementComplete(const std::string& movement) override;
    void beforeListMove(int from, int to) override;

private:
    /// The demonstration: the hero fires the selected weapon once.
    void updateSkill(float dt);

    eng::ui::Widget* attack_ = nullptr;
};

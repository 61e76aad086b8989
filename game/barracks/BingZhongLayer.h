// The troops screen, tab 1 of the barracks: the four kinds of troops the hero summons in
// battle, with their level, health, attack, defence, cost and stars. A kind is upgraded for
// gold, raised to the top level, or the locked kinds are unlocked at once. The selected kind
// stands on the screen (the third kind is listed but has no figure, and the keys pass it by).
#pragma once

#include "game/barracks/UpgradeScreen.h"

namespace eng {
class Scene;
}

class Enemy;

class BingZhongLayer : public UpgradeScreen {
public:
    static constexpr int kLayoutTag = 10006;
    static constexpr int kTab = 1;
    static constexpr int kEntries = 4;

    static eng::Scene* scene();
    static BingZhongLayer* create();
    bool init() override;
    /// The figure of an entry, or null (the third entry has none).
    Enemy* displayUnit(int entry) const;

protected:
    BingZhongLayer();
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
    int neighbourEntry(int from, int step) const override;

private:
    eng::ui::Widget* health_ = nullptr;
    eng::ui::Widget* attack_ = nullptr;
    eng::ui::Widget* defence_ = nullptr;
    Enemy* units_[kEntries] = {};
};

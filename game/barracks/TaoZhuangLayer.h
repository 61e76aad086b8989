// The suits screen, tab 3 of the barracks, and the hero's dressing room: the upper and lower
// pieces of the four suits with their level, health or defence, cost and stars. A piece is
// upgraded for gold, raised to the top level, or the locked ones are unlocked at once; every
// piece chosen is put on the hero, and worn from then on when it is unlocked and owned.
#pragma once

#include "game/barracks/UpgradeScreen.h"

namespace eng {
class Scene;
}

class TaoZhuangLayer : public UpgradeScreen {
public:
    static constexpr int kLayoutTag = 10014;
    static constexpr int kTab = 3;
    static constexpr int kEntries = 8;
    /// The control that leaves for the level map.
    static constexpr int kMapTag = 1;

    static eng::Scene* scene();
    static TaoZhuangLayer* create();
    bool init() override;

protected:
    TaoZhuangLayer();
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
    void onOwnButton(int tag) override;
    bool handleOwnKey(int keyCode) override;
    void beforeListMove(int from, int to) override;
    void takeFocus() override;

private:
    eng::ui::Widget* healthCaption_ = nullptr;
    eng::ui::Widget* health_ = nullptr;
    eng::ui::Widget* defenceCaption_ = nullptr;
    eng::ui::Widget* defence_ = nullptr;
};

// The items screen, tab 5 of the barracks: the four items the hero can carry, made from
// fragments, with their level, bonuses, exclusive bonus, fragment progress, cost and stars. An
// owned item is made the active one by choosing it; it is upgraded for gold or raised to the top
// level; the items are unlocked at once; and the fragments of owned items are sold for gold.
#pragma once

#include "game/barracks/UpgradeScreen.h"

namespace eng {
class Scene;
}

class DaoJuLayer : public UpgradeScreen {
public:
    static constexpr int kLayoutTag = 10003;
    static constexpr int kTab = 5;
    static constexpr int kEntries = 4;
    static constexpr int kSellTag = 97;
    /// The selection while the sell button holds the focus: no item.
    static constexpr int kNoItem = 4;
    static constexpr int kGoldPerFragment = 100;

    static eng::Scene* scene();
    static DaoJuLayer* create();
    bool init() override;
    /// Sells the fragments of every owned item, if there are any.
    void doSell();

protected:
    DaoJuLayer();
    void bindOwnWidgets() override;
    int levelOf(int entry) const override;
    int costOf(int entry) const override;
    int starsOf(int entry) const override;
    bool isUnlocked(int entry) const override;
    void raiseLevel(int entry, int levels) override;
    void reportUpgrade(int entry) override;
    void grantUnlock() override;
    void showEntry() override;
    void showAlways() override;
    void onEntrySelected() override;
    void onOwnButton(int tag) override;
    bool handleOwnKey(int keyCode) override;
    void beforeListMove(int from, int to) override;

private:
    /// The fragments the sale would take: those of the items owned.
    static int sellableFragments();

    eng::ui::Widget* healthCaption_ = nullptr;
    eng::ui::Widget* health_ = nullptr;
    eng::ui::Widget* attackCaption_ = nullptr;
    eng::ui::Widget* attack_ = nullptr;
    eng::ui::Widget* defence_ = nullptr;
    eng::ui::Widget* exclusiveCaption_ = nullptr;
    eng::ui::Widget* exclusive_ = nullptr;
    eng::ui::Widget* fragments_ = nullptr;
    eng::ui::Widget* sellable_ = nullptr;
    eng::ui::Widget* sellButton_ = nullptr;
};

#include "game/barracks/DaoJuLayer.h"

#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Scene.h"
#include "game/barracks/Grants.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/NetworkHelper.h"
#include "game/data/SaturatingAdd.h"
#include "game/platform/JavaCall.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace RemoteKey = eng::KeyCode;

namespace {

constexpr const char* kTitles[kDaoJuCount] = {"ui_by_dj_wyj.png", "ui_by_dj_yxzd.png", "ui_by_dj_tzbs.png",
                                              "ui_by_dj_zszc.png"};
constexpr int kDataPointUpgrade = 12;
constexpr int kDataPointItem = 6;
constexpr int kLastItem = DaoJuLayer::kEntries - 1;
// The list shows three of the four items; the first and the sell button below it are reached
// by scrolling all the way.
constexpr float kScrollStep = 100.0f;
constexpr float kScrollSeconds = 1.0f;
// An item's stats have no value of their own where the item gives nothing: "1" stands there.
constexpr const char* kNoStat = "1";

bool owned(int item) {
    return DataManager::getDaoJuCount(item) >= 1;
}

} // namespace

DaoJuLayer::DaoJuLayer()
    : UpgradeScreen({.layoutFile = "publish/layer_daoju.json",
                     .childTag = kLayoutTag,
                     .tab = kTab,
                     .entries = kEntries,
                     .unlockTagBase = 200,
                     .entryTagBase = 100,
                     .clickOnEnded = true}) {}

eng::Scene* DaoJuLayer::scene() {
    return inScene(create());
}

DaoJuLayer* DaoJuLayer::create() {
    return eng::initOrNull(new DaoJuLayer());
}

bool DaoJuLayer::init() {
    // The active item first; none (4), or a number out of range, is item 0.
    const int active = DataManager::getDaoJuActive();
    return initScreen(active >= 0 && active < kEntries ? active : 0);
}

void DaoJuLayer::bindOwnWidgets() {
    bind("Panel_2");
    healthCaption_ = bind("Label_xl1");
    health_ = bind("Label_xl2");
    attackCaption_ = bind("Label_gj1");
    attack_ = bind("Label_gj2");
    defence_ = bind("Label_fy2");
    exclusiveCaption_ = bind("Label_zssx1");
    exclusive_ = bind("Label_zssx2");
    fragments_ = bind("Label_sl2");
    sellable_ = bind("Label_82_0_1");
    sellButton_ = bindButton("btn_chushou");
    setOwnFrame(bind("btn_select3"));
    // As it has always been: the fragment progress shows while the last item is still to be made.
    const bool progress = !owned(kLastItem);
    for (eng::ui::Widget* w : {bind("Label_sl1"), fragments_}) {
        if (w) {
            w->setVisible(progress);
        }
    }
}

int DaoJuLayer::levelOf(int k) const {
    return DataManager::getDaoJuLv(k);
}

int DaoJuLayer::costOf(int k) const {
    return DataManager::getDaoJuJinBiShengJi(k);
}

int DaoJuLayer::starsOf(int k) const {
    return DataManager::getDaoJuStar(k);
}

bool DaoJuLayer::isUnlocked(int k) const {
    return k >= 0 && k < kEntries && owned(k);
}

void DaoJuLayer::raiseLevel(int k, int levels) {
    DataManager::setDaoJuLv(k, levels);
}

void DaoJuLayer::reportUpgrade(int k) {
    JavaCall::uploadDataPointThree(kDataPointUpgrade, kDataPointItem, k + 1);
}

void DaoJuLayer::grantUnlock() {
    grantItemPack();
}

void DaoJuLayer::showEntry() {
    const int k = selected_;
    showHeader(kTitles[k], DataManager::getHeroLv(), DataManager::getDaoJuLv(k), DaoJuData[k].INTRO);
    struct Stats {
        bool health, attack;
    };
    // Which of the health and attack rows an item shows; the defence row is always there.
    constexpr Stats kShown[kDaoJuCount] = {{true, false}, {true, false}, {false, true}, {true, true}};
    for (eng::ui::Widget* w : {healthCaption_, health_}) {
        if (w) {
            w->setVisible(kShown[k].health);
        }
    }
    for (eng::ui::Widget* w : {attackCaption_, attack_}) {
        if (w) {
            w->setVisible(kShown[k].attack);
        }
    }
    const bool hasHealth = k != 2;
    const bool hasAttack = k != 1;
    const bool hasDefence = k != 0;
    setText(health_, hasHealth ? std::to_string(DataManager::getDaoJuHp(k)) : kNoStat);
    setText(attack_, hasAttack ? std::to_string(DataManager::getDaoJuAttack(k)) : kNoStat);
    setText(defence_, hasDefence ? std::to_string(DataManager::getDaoJuDefence(k)) : kNoStat);
    setText(exclusiveCaption_, zsData[k]);
    switch (k) {
    case 0:
        setNumber(exclusive_, DataManager::getDaoJuZhuanShuDefence(0));
        break;
    case 1:
        setNumber(exclusive_, DataManager::getDaoJuZhuanShuAttack(1));
        break;
    case 2:
        setNumber(exclusive_, DataManager::getDaoJuZhuanShuHp(2));
        break;
    default:
        setText(exclusive_, std::to_string(DataManager::getDaoJuZhuanShuBaoJi(3)) + "%");
        break;
    }
    const int needed = DataManager::getSuiPianToDaoJu(k);
    setText(fragments_, std::to_string(owned(k) ? needed : DataManager::getSuiPianCount(k)) + "/" +
                            std::to_string(needed));
}

void DaoJuLayer::showAlways() {
    setNumber(sellable_, sellableFragments());
}

void DaoJuLayer::onEntrySelected() {
    // Choosing an owned item carries it; "no item" leaves the one carried as it is.
    if (selected_ >= 0 && selected_ < kEntries && owned(selected_)) {
        DataManager::setDaoJuActive(selected_);
    }
}

int DaoJuLayer::sellableFragments() {
    int64_t n = 0;
    for (int k = 0; k < kEntries; ++k) {
        if (owned(k)) {
            n += std::max(DataManager::getSuiPianCount(k), 0);
        }
    }
    return static_cast<int>(std::min<int64_t>(n, INT_MAX));
}

void DaoJuLayer::doSell() {
    // The amount is counted from the fragments themselves, not read back from the label.
    const int n = sellableFragments();
    if (n <= 0) {
        return;
    }
    // The gold first: a crash between the writes then costs the player nothing.
    DataManager::addHeroJinbi(static_cast<int>(std::min<int64_t>(int64_t{kGoldPerFragment} * n, INT_MAX)));
    for (int k = 0; k < kEntries; ++k) {
        if (owned(k)) {
            DataManager::setSuiPianCount(k, 0);
        }
    }
    refreshAll();
    NetworkHelper::postGameData();
}

void DaoJuLayer::onOwnButton(int tag) {
    if (tag == kSellTag) {
        doSell();
    }
}

void DaoJuLayer::beforeListMove(int from, int to) {
    if (from == 1 && to == 0) {
        scrollListBy(-kScrollStep, kScrollSeconds);
    }
}

bool DaoJuLayer::handleOwnKey(int code) {
    if (focus() == Focus::Entry && selected_ == kLastItem && RemoteKey::isDown(code)) {
        // Below the last item: the sell button, with no item selected.
        scrollListBy(kScrollStep, kScrollSeconds);
        select(kNoItem);
        setFocus(Focus::Own);
        return true;
    }
    if (focus() != Focus::Own) {
        return false;
    }
    if (RemoteKey::isUp(code)) {
        select(kLastItem);
        setFocus(Focus::Entry);
    } else if (RemoteKey::isLeft(code)) {
        if (upgradeButton() && upgradeButton()->isVisible()) {
            setFocus(Focus::Upgrade);
        } else {
            handFocusToTabBar();
        }
    } else if (RemoteKey::isConfirm(code)) {
        doSell();
    }
    return true;
}

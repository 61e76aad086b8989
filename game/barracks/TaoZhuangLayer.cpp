/*
 * Supplies the suit-specific half of the upgrade screen: the base class calls these overrides to
 * read, show, raise and unlock an entry. An entry number carries both the suit and the half of it,
 * and the accessors unpack it to choose between the upper and the lower DataManager call. The base
 * sets selected_ before it calls onEntrySelected and showEntry, so both read the entry from there.
 * The key and focus overrides add list scrolling to the base's own moves.
 */
#include "game/barracks/TaoZhuangLayer.h"

#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Scene.h"
#include "game/barracks/BingYingScene.h"
#include "game/barracks/Grants.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/platform/JavaCall.h"

namespace {

// Indexed by suit, so both pieces of a suit share one title.
constexpr const char* kTitles[kSkinCount] = {"ui_by_tz_jf.png", "ui_by_tz_wh.png", "ui_by_tz_tz.png",
                                             "ui_by_tz_zs.png"};
constexpr int kDataPointUpgrade = 12;
constexpr int kDataPointSuit = 4;
// The list shows about four of the eight pieces; each step past the fourth scrolls it on.
constexpr float kScrollStep = 20.0f;
constexpr float kFirstScrollBack = 25.0f;
constexpr float kScrollSeconds = 0.1f;
constexpr float kToTopSeconds = 1.0f;
constexpr int kLastEntry = TaoZhuangLayer::kEntries - 1;

// Entry e is the upper piece of suit e / 2 when e is even, the lower piece when it is odd.
int suitOf(int entry) {
    // Entry 5 gives suit 2 and is odd, so it is the lower piece of the third suit.
    return entry / 2;
}
bool isUpper(int entry) {
    return entry % 2 == 0;
}

} // namespace

// The base recognises a click by its tag, so the unlock tags 200 to 207, the entry tags 100 to 107
// and kMapTag must stay apart.
TaoZhuangLayer::TaoZhuangLayer()
    : UpgradeScreen({.layoutFile = "publish/layer_taozhuang.json",
                     .childTag = kLayoutTag,
                     .tab = kTab,
                     .entries = kEntries,
                     .unlockTagBase = 200,
                     .entryTagBase = 100,
                     .clickOnEnded = true,
                     .listLockout = true}) {}

eng::Scene* TaoZhuangLayer::scene() {
    return inScene(create());
}

TaoZhuangLayer* TaoZhuangLayer::create() {
    return eng::initOrNull(new TaoZhuangLayer());
}

bool TaoZhuangLayer::init() {
    // The worn upper piece first; a suit number out of range is no suit.
    const int worn = DataManager::getHeroUpSkinType();
    // Suit 2 opens on entry 4, its upper piece.
    return initScreen(worn >= 0 && worn < kSkinCount ? 2 * worn : 0);
}

void TaoZhuangLayer::bindOwnWidgets() {
    bind("Panel_2");
    healthCaption_ = bind("Label_xl1");
    health_ = bind("Label_xl2");
    defenceCaption_ = bind("Label_fy1");
    defence_ = bind("Label_fy2");
    bindButton("btn_ditu", kMapTag);
}

int TaoZhuangLayer::levelOf(int e) const {
    return isUpper(e) ? DataManager::getHeroUpSkinLv(suitOf(e)) : DataManager::getHeroDownSkinLv(suitOf(e));
}

int TaoZhuangLayer::costOf(int e) const {
    return isUpper(e) ? DataManager::getHeroUpSkinJinbiShengji(suitOf(e))
                      : DataManager::getHeroDownSkinJinbiShengji(suitOf(e));
}

int TaoZhuangLayer::starsOf(int e) const {
    return isUpper(e) ? DataManager::getHeroUpSkinStar(suitOf(e))
                      : DataManager::getHeroDownSkinStar(suitOf(e));
}

bool TaoZhuangLayer::isUnlocked(int e) const {
    return (isUpper(e) ? DataManager::getHeroUpSkinJihuo(suitOf(e))
                       : DataManager::getHeroDownSkinJihuo(suitOf(e))) != 0;
}

// The levels argument is a number of levels to add, not the new level: the base passes 1 for an
// upgrade and the remaining distance for the top level.
void TaoZhuangLayer::raiseLevel(int e, int levels) {
    if (isUpper(e)) {
        DataManager::setHeroUpSkinLv(suitOf(e), levels);
    } else {
        DataManager::setHeroDownSkinLv(suitOf(e), levels);
    }
}

void TaoZhuangLayer::reportUpgrade(int e) {
    JavaCall::uploadDataPointThree(kDataPointUpgrade, kDataPointSuit, e + 1);
}

void TaoZhuangLayer::grantUnlock() {
    grantSuitPack();
}

void TaoZhuangLayer::showEntry() {
    const int e = selected_;
    const int suit = suitOf(e);
    const SkinRecord& piece = isUpper(e) ? HeroUpSkinData[suit] : HeroDownSkinData[suit];
    showHeader(kTitles[suit], DataManager::getHeroLv(), levelOf(e), piece.INTRO);
    // A piece has one figure, health for an upper and defence for a lower, so the other pair is
    // hidden.
    for (eng::ui::Widget* w : {healthCaption_, health_}) {
        if (w) {
            w->setVisible(isUpper(e));
        }
    }
    for (eng::ui::Widget* w : {defenceCaption_, defence_}) {
        if (w) {
            w->setVisible(!isUpper(e));
        }
    }
    if (isUpper(e)) {
        setNumber(health_, DataManager::getHeroUpSkinHp(suit, 0));
    } else {
        setNumber(defence_, DataManager::getHeroDownSkinDefence(suit, 0));
    }
}

void TaoZhuangLayer::onEntrySelected() {
    const int e = selected_;
    const int suit = suitOf(e);
    // The figure tries every piece on; only an unlocked piece that is owned is worn.
    if (Hero* hero = displayHero()) {
        // Upper pieces are skins 4 to 7 and lower ones 8 to 11: suit 2 is skin 6 above and 10
        // below.
        hero->changeSkin(suit + (isUpper(e) ? 4 : 8));
        if (isUpper(e)) {
            hero->setState(HeroState::Stand);
        }
    }
    if (!isUnlocked(e)) {
        return;
    }
    // This also runs for the entry the screen opens on: with no suit worn that is entry 0, whose
    // upper piece becomes the worn one if it is unlocked.
    if (isUpper(e)) {
        DataManager::setHeroUpSkinType(suit);
    } else {
        DataManager::setHeroDownSkinType(suit);
    }
}

void TaoZhuangLayer::onOwnButton(int tag) {
    if (tag == kMapTag) {
        BingYingScene::toMapScene(); // through the bar, so that it goes with the screen
    }
}

void TaoZhuangLayer::takeFocus() {
    // The base then selects the first entry, so the list goes back to the top to show it.
    scrollListTo(0, kToTopSeconds);
    UpgradeScreen::takeFocus();
}

void TaoZhuangLayer::beforeListMove(int from, int to) {
    // Going down, the moves from entries 2 to 6 add 20 percent each, 100 in all. Going up, those
    // from 7 to 4 take 20 each and the one from 3 takes 25, 105 in all.
    if (to > from && from >= 2) {
        scrollListBy(kScrollStep, kScrollSeconds);
    } else if (to < from && from >= 3) {
        scrollListBy(from == 3 ? -kFirstScrollBack : -kScrollStep, kScrollSeconds);
    }
}

bool TaoZhuangLayer::handleOwnKey(int code) {
    // Leaving the last piece for the buttons brings the end of the list fully in first.
    if (focus() == Focus::Entry && selected_ == kLastEntry && eng::KeyCode::isLeft(code)) {
        scrollListBy(kScrollStep, kScrollSeconds);
    }
    // False lets the base handle the same key, which is what moves the focus.
    return false;
}

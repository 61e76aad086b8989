/*
 * Runs the battle's equipment popup, a focus frame moved by keys over four weapons and three
 * troops. moveFocus() keeps the global witchButton2, focusItem and the visible frame in step, and
 * onKeyReleased() ends the popup by hiding it with the answer in msgResult2. Troop cooldowns are
 * sweeps armed by skillCoolHandler(); they are left paused and run on when the popup closes. In a
 * lesson, checkGuide() points at the item to take, and once the focus has made the taught move
 * only confirm is obeyed.
 */
#include "game/battle/ChangeEquip.h"

#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleGlobals.h"
#include "game/data/DataGlobals.h"

using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {

constexpr const char* kLayoutFile = "publish/layer_changeEquip.json";
constexpr const char* kSweepFrame = "ui_bantouming_cd.png";
constexpr const char* kItemNames[ChangeEquip::kItems] = {"wuqi_1", "wuqi_2", "wuqi_3", "wuqi_4",
                                                         "bing_1", "bing_2", "bing_3"};
// Positions count from 1 while items_ counts from 0, so the first troop is items_[4].
constexpr int kFirstTroopPosition = 5;
constexpr eng::Vec2 kHandOffset{-80, 0};
constexpr eng::Vec2 kGuideTextOffset{-200, 0};

// Where each direction key takes the focus, by focus position (1..7; 0 = stays). Down from any
// weapon lands on the first troop, up from any troop on the first weapon.
struct Moves {
    int left, right, up, down;
};
constexpr Moves kFocusMoves[ChangeEquip::kItems + 1] = {
    {0, 0, 0, 0},                                           // unused
    {0, 2, 0, 5}, {1, 3, 0, 5}, {2, 4, 0, 5}, {3, 0, 0, 5}, // weapons
    {0, 6, 1, 0}, {5, 7, 1, 0}, {6, 0, 1, 0},               // troops
};

// The lessons' last step: the move onto the item to take.
struct GuideMove {
    int mode, from, to;
};
// Both ends of the move must match: in the weapon lesson going right from 2 to 3 counts, but
// coming left from 4 to 3 does not.
constexpr GuideMove kGuideMoves[] = {{ChangeEquip::kGuideWeapon, 2, 3}, {ChangeEquip::kGuideTroop, 5, 6}};

/// The troop sweep of a tag of the layout's troop items, or -1.
int troopOfTag(int tag) {
    // The result indexes troopSweeps and YongBingData: tag 12 gives 1.
    return tag >= 11 && tag <= 13 ? tag - 11 : -1;
}

/// The tags whose cooldown ends give their control back (the skills and troops of the battle).
bool isCooldownTag(int tag) {
    return (tag >= 4 && tag <= 6) || (tag >= 11 && tag <= 14);
}

bool isConfirm(int code) {
    return code == eng::KeyCode::DpadCenter || code == eng::KeyCode::Enter;
}

void show(eng::Node* n, bool on) {
    if (n) {
        n->setVisible(on);
    }
}

} // namespace

ChangeEquip* ChangeEquip::create() {
    return eng::initOrNull(new ChangeEquip());
}

ChangeEquip::~ChangeEquip() {
    // Another popup may have taken the global since; only this one's own entry is cleared.
    if (pChangeEquip == this) {
        pChangeEquip = nullptr;
    }
}

bool ChangeEquip::init() {
    eng::Layer::init();
    if (!initWidget()) {
        return false;
    }
    guideHintShown = false;
    auto* keys = eng::EventListenerKeyboard::create();
    // Presses are listened to merely to keep them from the battle; the popup acts on the release.
    keys->onKeyPressed = [this](int code, eng::Event* e) { onKeyPressed(code, e); };
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    return true;
}

bool ChangeEquip::initWidget() {
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    auto listen = [this](Widget* w) {
        if (w) {
            w->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
        }
    };
    for (int i = 0; i < kItems; ++i) {
        items_[i] = layout.bind(kItemNames[i]);
        listen(items_[i]);
        if (items_[i]) {
            // This flag doubles as "can be taken": confirm accepts only a focused item that has
            // it, and skillCoolHandler() clears it while a troop rests.
            items_[i]->setTouchEnabled(true);
        }
    }
    select_ = layout.bind("btn_select2");
    listen(select_);
    inHand_ = layout.bind("btn_select");
    hand_ = layout.bind("xiaoshou");
    guideLabel_ = layout.bind<eng::ui::Text>("label_guide");
    guideBg_ = layout.bind("guide_bg");
    show(hand_, false);
    show(guideLabel_, false);

    Widget* root = layout.widgets();
    for (int i = 0; i < kTroopItems; ++i) {
        troopSweeps[i] = eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrameName(kSweepFrame));
        if (!troopSweeps[i]) {
            ENG_LOG_ERROR("ChangeEquip: no %s; the troops rest without their sweeps", kSweepFrame);
            continue;
        }
        troopSweeps[i]->setVisible(true);
        root->addChild(troopSweeps[i]);
        // When its run ends, sweep i gives back the item at index 4 + i: for i = 1 that is
        // items_[5], "bing_2".
        sweepRuns_[i] = CooldownSweep::create(
            [this, i] { btnAllowClick(troopSweeps[i], items_[kFirstTroopPosition - 1 + i]); });
    }
    // The answer follows witchButton2, so it must name the item the frame starts on, whatever
    // an earlier battle's popup left in it.
    moveFocus(1);
    return true;
}

Widget* ChangeEquip::item(int position) const {
    // Positions outside 1 to 7 give null, which moveFocus(), changeFocusView() and showXiaoShou()
    // all accept.
    return position >= 1 && position <= kItems ? items_[position - 1] : nullptr;
}

void ChangeEquip::onButtonTouch(eng::Ref*, TouchEventType) {}

void ChangeEquip::onKeyPressed(int, eng::Event* event) {
    if (isVisible()) {
        event->stopPropagation();
    }
}

void ChangeEquip::onKeyReleased(int code, eng::Event* event) {
    // Hidden, the popup leaves every key to the battle.
    if (!isVisible()) {
        return;
    }
    // Stopped before the key is looked at, so that even a key ignored below does not reach the
    // battle.
    event->stopPropagation();
    // From the taught move on, Back and the arrows are dead too, which leaves taking the focused
    // item as the one way out.
    if (guideHintShown && !isConfirm(code)) {
        return;
    }
    if (code == eng::KeyCode::Back) {
        setVisible(false);
        // 1 means left without a choice; the items answer from 2 upwards, so the two cannot be
        // confused.
        msgResult2 = 1;
        guideMode = kGuideNone;
        show(hand_, false);
        show(guideLabel_, false);
        resumeProgressTimer();
        return;
    }
    if (isConfirm(code)) {
        // A troop still resting ignores the key.
        if (focusItem && focusItem->isTouchEnabled()) {
            changeResult();
            setVisible(false);
            resumeProgressTimer();
        }
        return;
    }
    // witchButton2 is a global used as an array index here, so a value outside 1 to 7 falls back
    // to the first weapon's row.
    const Moves& moves = kFocusMoves[witchButton2 >= 1 && witchButton2 <= kItems ? witchButton2 : 1];
    int to = 0;
    switch (code) {
    case eng::KeyCode::Left:
    case eng::KeyCode::DpadLeft:
        to = moves.left;
        break;
    case eng::KeyCode::Right:
    case eng::KeyCode::DpadRight:
        to = moves.right;
        break;
    case eng::KeyCode::Up:
    case eng::KeyCode::DpadUp:
        to = moves.up;
        break;
    case eng::KeyCode::Down:
    case eng::KeyCode::DpadDown:
        to = moves.down;
        break;
    default:
        break;
    }
    if (to == 0) {
        return;
    }
    // Must be read before moveFocus() overwrites it, since the lesson check below compares both
    // ends of the move.
    const int from = witchButton2;
    moveFocus(to);
    for (const GuideMove& hint : kGuideMoves) {
        if (guideMode == hint.mode && from == hint.from && to == hint.to) {
            if (guideLabel_) {
                guideLabel_->setString(hint.mode == kGuideWeapon ? GuideData.TEXT_TASK3_WEAPON3_CENTER
                                                                 : GuideData.TEXT_TASK3_BING2_CENTER);
            }
            guideHintShown = true;
        }
    }
}

void ChangeEquip::moveFocus(int position) {
    witchButton2 = position;
    focusItem = item(position);
    changeFocusView(focusItem);
}

void ChangeEquip::changeResult() {
    if (witchButton2 >= 1 && witchButton2 <= kItems) {
        // Shifted by one to keep 1 free for Back: weapons 1 to 4 answer 2 to 5, troops 5 to 7
        // answer 6 to 8.
        msgResult2 = witchButton2 + 1;
    }
}

// Gives the item's position in the coordinates of the other node's parent, going through world
// space if the parents differ. With unscaled parents at world (100, 50) and (0, 0), an item at
// (10, 20) gives (110, 70).
eng::Vec2 ChangeEquip::positionFor(const eng::Node* item, const eng::Node* other) {
    eng::Vec2 at = item->getPosition();
    const eng::Node* from = item->getParent();
    const eng::Node* to = other->getParent();
    if (from && to && from != to) {
        at = to->convertToNodeSpace(from->convertToWorldSpace(at));
    }
    return at;
}

void ChangeEquip::changeFocusView(Widget* target) {
    if (select_ && target) {
        select_->setPosition(positionFor(target, select_));
    }
}

void ChangeEquip::showAlreadyEquiped(int weaponType) {
    // weaponType counts from 0, one less than the focus position; a value outside 0 to 3 leaves
    // the marker where it is.
    Widget* weaponItem = weaponType >= 0 && weaponType < 4 ? items_[weaponType] : nullptr;
    if (inHand_ && weaponItem) {
        inHand_->setPosition(positionFor(weaponItem, inHand_));
    }
}

void ChangeEquip::checkGuide() {
    if (guideMode == kGuideWeapon) {
        // Positions 3 and 6 are also the goals in kGuideMoves, so a lesson's item has to be
        // changed in both places.
        showXiaoShou(item(3));
        if (guideLabel_) {
            guideLabel_->setString(GuideData.TEXT_TASK2_GUIDE + "\n" + GuideData.TEXT_TASK3_WEAPON3_KEYCODE);
        }
    } else if (guideMode == kGuideTroop) {
        showXiaoShou(item(6));
        if (guideLabel_) {
            guideLabel_->setString(GuideData.TEXT_TASK3_GUIDE + "\n" + GuideData.TEXT_TASK3_BING2_KEYCODE);
        }
    }
}

void ChangeEquip::showXiaoShou(Widget* target) {
    if (!target) {
        return;
    }
    show(hand_, true);
    show(guideLabel_, true);
    show(guideBg_, true);
    if (hand_) {
        // The hand stands 80 left of the item and the text 200: for an item at (500, 100) they are
        // at (420, 100) and (300, 100).
        hand_->setPosition(positionFor(target, hand_) + kHandOffset);
    }
    for (Widget* w : {static_cast<Widget*>(guideLabel_), guideBg_}) {
        if (w) {
            w->setPosition(positionFor(target, w) + kGuideTextOffset);
        }
    }
}

void ChangeEquip::hideGuide() {
    show(guideLabel_, false);
    show(hand_, false);
    show(guideBg_, false);
}

void ChangeEquip::skillCoolHandler(Widget* target) {
    // A null target or one that is not a troop item gives -1 and is left untouched.
    const int troop = target ? troopOfTag(target->getTag()) : -1;
    if (troop < 0) {
        return;
    }
    target->setTouchEnabled(false);
    eng::ProgressTimer* sweep = troopSweeps[troop];
    if (!sweep || !sweepRuns_[troop]) {
        // Nothing to wait for: the item must not rest for ever.
        target->setTouchEnabled(true);
        return;
    }
    sweep->setScale(1.0f);
    sweep->setVisible(true);
    sweep->setPosition(positionFor(target, sweep));
    sweep->setLocalZOrder(target->getLocalZOrder() + 1);
    sweep->setType(eng::ProgressTimer::Type::Radial);
    sweep->setPercentage(100.0f);
    CooldownSweep* run = sweepRuns_[troop].get();
    // The run object is reused for each rest, so an earlier one is taken off before arm() sets the
    // new length.
    sweep->stopAction(run);
    run->arm(static_cast<float>(YongBingData[troop].CD));
    sweep->runAction(run);
    // It runs down only while the popup is closed, from the next closing on.
    sweep->pause();
}

void ChangeEquip::btnAllowClick(eng::ProgressTimer* sweep, Widget* target) {
    // Only tags that can rest are given back; the sweep may be null, as show() checks it.
    if (!target || !isCooldownTag(target->getTag())) {
        return;
    }
    show(sweep, false);
    target->setTouchEnabled(true);
}

void ChangeEquip::pauseProgressTimer() {
    for (eng::ProgressTimer* sweep : troopSweeps) {
        // An entry is null for a troop whose sweep could not be created.
        if (sweep) {
            sweep->pause();
        }
    }
}

// Called on both ways out, Back and confirm, so resting troops recover while the battle goes on.
void ChangeEquip::resumeProgressTimer() {
    for (eng::ProgressTimer* sweep : troopSweeps) {
        if (sweep) {
            sweep->resume();
        }
    }
}

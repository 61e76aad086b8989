// The battle HUD on the control layer (hero bar, counters, skill and troop buttons with their
// cooldowns, the slash panel, the task texts, the move buttons). The HUD waits off-screen
// until the dialogue has gone, then slides in, and the end of the slide starts the fight.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/SceneReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/barracks/BaseButton.h"
#include "game/battle/ControlLayer.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Looked up by tag on the layout node; the child that carries it must hold the GUI component, or
// the battle runs without a HUD.
constexpr int kHudTag = 10003;
constexpr int kStopTag = 9;
constexpr float kSlideSeconds = 0.7f;
constexpr int kLeftMoveTag = 19880201;
constexpr int kRightMoveTag = 19880202;
constexpr int kMoveButtonZ = 20;
constexpr int kHintZ = 1;
// Negative, so the charge sweep is drawn behind the children of the fight layout that have a
// z-order of zero or more.
constexpr int kChargeZ = -3;
constexpr const char* kMoveFrame = "ui_zhandou_jiantou.png";
constexpr const char* kSweepFrame = "ui_bantouming_cd.png";
constexpr const char* kChargeFrame = "ui_zhan_cd.png";
constexpr float kChargeFull = 100.0f;
constexpr float kChargeStart = 99.9f;
// Taken off once per updateZhanUI call, whatever time has passed: from 99.9 down to 0 takes about
// 1998 calls, so the charge time depends on how often the update runs.
constexpr float kChargeStep = 0.05f;
// Tested against ZHURENWU, while the sub-task kinds below are tested against ZIRENWU1 and
// ZIRENWU2; the two sets of numbers are separate.
constexpr int kTimedMainTask = 4;
constexpr int kTimedSubTask = 8;
// Sub-task kinds that hold from the start unless something breaks them.
constexpr int kHeldSubTask = 1;

// Accepts null because every widget is found by name and a layout may lack some of them; callers
// pass lookup results straight in.
void show(eng::Node* n, bool on) {
    if (n) {
        n->setVisible(on);
    }
}

void setTouchable(eng::ui::Widget* w, bool on) {
    if (w) {
        w->setTouchEnabled(on);
    }
}

/// The width the gold counter has on its plate, up to the double-reward item.
constexpr float kGoldRoom = 158;

/// A text too long for one line of its box is wrapped into lines of about the same length, not
/// into a full line and a last character or two alone.
void balanceLines(eng::ui::Text* text) {
    eng::LabelTTF* label = text->getLabel();
    const eng::Size box = label->getDimensions();
    // A second label made without dimensions measures the text as one unbroken line, which the
    // wrapped label in the box cannot tell.
    eng::LabelTTF* line =
        eng::LabelTTF::create(text->getString(), label->getFontName(), label->getFontSize());
    // A box without a width sets no limit to wrap against, and the division below needs a positive
    // width.
    if (box.width <= 0 || !line) {
        return;
    }
    const float width = line->getContentSize().width;
    if (width <= box.width) {
        return;
    }
    // With a box 200 wide, a text of 210 and a font size of 20, this gives 2 lines and an area of
    // 105 + 20 = 125, so both lines come out nearly equal. The min keeps the spare character from
    // widening the area beyond the box.
    const float lines = std::ceil(width / box.width);
    // A character's width to spare, as the lines break between characters.
    text->setTextAreaSize({std::min(box.width, width / lines + label->getFontSize()), box.height});
}

void setLabel(eng::ui::TextBMFont* label, int value) {
    if (label) {
        label->setString(std::to_string(value));
    }
}

/// The sweep of a skill or troop button, by its tag: 0..2 skills 1..3, 3..6 troops 1..4.
int sweepOfTag(int tag) {
    switch (tag) {
    case 6:
        return 0;
    case 5:
        return 1;
    case 4:
        return 2;
    case 11:
    case 12:
    case 13:
    case 14:
        return 3 + tag - 11;
    default:
        return -1;
    }
}

/// The child of root that holds n (n itself when it is one), so something drawn over n can be
/// put above it among root's children.
eng::Node* branchUnder(eng::Node* root, eng::Node* n) {
    while (n && n->getParent() && n->getParent() != root) {
        n = n->getParent();
    }
    return n;
}

} // namespace

eng::ui::Widget* FightScene::layoutWidgets(eng::Node* layoutNode) {
    eng::Node* holder = layoutNode ? layoutNode->getChildByTag(kHudTag) : nullptr;
    return holder ? eng::ui::SceneReader::getGUIComponent(holder) : nullptr;
}

// Finds the widgets, fills them from the task and hero data, and leaves the HUD hidden or locked
// where it must wait for the slide. It has to run before FightUIMoveIn, which moves the panels
// from the positions set here. When the layout has no HUD it returns before creating the move
// buttons and sweeps, so later methods check their pointers.
void FightScene::initFightUI(eng::Node* layoutNode) {
    eng::ui::Widget* root = layoutWidgets(layoutNode);
    if (!root) {
        ENG_LOG_ERROR("FightScene::initFightUI: the layout has no HUD; the battle runs without it");
        return;
    }
    auto find = [root](const char* name) { return eng::ui::Helper::seekWidgetByName(root, name); };
    // The cast turns a missing widget and one of the wrong type alike into null, so a changed
    // layout loses a label rather than crashing.
    auto bmLabel = [&](const char* name) { return dynamic_cast<eng::ui::TextBMFont*>(find(name)); };
    auto text = [&](const char* name) { return dynamic_cast<eng::ui::Text*>(find(name)); };
    auto listen = [this](eng::ui::Widget* w) {
        if (w) {
            w->addTouchEventListener([this](eng::Ref* s, eng::ui::TouchEventType t) { onButtonTouch(s, t); });
        }
    };
    const TaskRecord& task = TaskData[sceneid][taskid];
    const bool xunBao = DataManager::getIsXunBao();

    heroHpBar = dynamic_cast<eng::ui::LoadingBar*>(find("ProgressBar_hero_jindutiao"));
    if (heroHpBar) {
        // The float factor keeps the fraction (hp 45 of 120 gives 37.5), and a maximum of zero
        // shows an empty bar instead of dividing by zero.
        heroHpBar->setPercent(hero->maxHp > 0 ? hero->hp * 100.0f / hero->maxHp : 0.0f);
    }
    bottleLabel = bmLabel("BitmapLabel_mantou");
    goldLabel = bmLabel("BitmapLabel_jindai");
    levelLabel = bmLabel("BitmapLabel_dengji");
    timerLabel = bmLabel("BitmapLabel_djs");
    // These write through the label pointers, so they must follow the lookups above; with a null
    // label they would do nothing.
    showHeroXueping();
    showHeroJinbi();
    setLabel(levelLabel, heroLv);

    // The countdown of a timed main task, else of a timed sub-task.
    int countdown = -1;
    if (gameMode == 1 && !xunBao) {
        if (task.ZHURENWU == kTimedMainTask) {
            mainTaskTimer = countdown = task.CANSHU;
        } else if (task.ZIRENWU1 == kTimedSubTask) {
            subTaskTimer = subTaskTimeLimit = countdown = task.CANSHU1;
        } else if (task.ZIRENWU2 == kTimedSubTask) {
            subTaskTimer = subTaskTimeLimit = countdown = task.CANSHU2;
        }
    }
    if (timerLabel) {
        timerLabel->setString("0");
        timerLabel->setVisible(false);
    }
    if (countdown >= 0) {
        showWarTimer(countdown);
        show(timerLabel, true);
    }

    critSign = find("img_zhandou_baoji");
    show(critSign, false);
    renwuHint = find("img_renwu_bg_1");
    if (renwuHint) {
        renwuHint->setVisible(false);
        renwuHint->setLocalZOrder(kHintZ);
    }
    if (auto* intro = text("label_renwu_text_1")) {
        intro->setString(task.INTRO);
    }
    show(find("img_renwu"), !xunBao);
    // The panel holds the goal alone; it does not stand empty where the goal is not shown.
    show(find("img_bg1"), !xunBao);
    if (auto* goal = text("label_zxrenwu")) {
        goal->setString(task.SHUOMING);
        balanceLines(goal);
        goal->setVisible(!xunBao);
    }
    // Any value other than 1 shows the item and its count.
    const bool doubled = inShuangBeiDaoJu != 1;
    show(find("img_shuang"), doubled);
    if (auto* count = text("label_shuang")) {
        // The count before this battle took its item.
        count->setString(std::to_string(DataManager::getShuangBeiDaoJu() + 1));
        count->setVisible(doubled);
    }

    attackButton = find("btn_gongji");
    listen(attackButton);
    const char* skillNames[] = {"btn_skill1", "btn_skill2", "btn_skill3"};
    // The array position matters: the cooldown callback below picks the button by the same index
    // that sweepOfTag derives from its tag.
    for (int i = 0; i < 3; ++i) {
        skillButtons[i] = find(skillNames[i]);
        listen(skillButtons[i]);
    }
    const char* troopNames[] = {"btn_bingzhong_icon_1", "btn_bingzhong_icon_2", "btn_bingzhong_icon_3",
                                "btn_bingzhong_icon_4"};
    for (int i = 0; i < 4; ++i) {
        troopButtons[i] = find(troopNames[i]);
        listen(troopButtons[i]);
    }
    pauseButton = find("btn_pause");
    listen(pauseButton);
    show(pauseButton, false);
    arrowButtons[0] = find("btn_jiantou1");
    arrowButtons[1] = find("btn_jiantou2");
    // The arrows stay untouchable; FightUIMoveInFinish hides them and uses their places for the
    // real move buttons.
    for (eng::ui::Widget* arrow : arrowButtons) {
        listen(arrow);
        setTouchable(arrow, false);
    }
    listen(eng::ui::Helper::seekWidgetByTag(root, kStopTag));
    zhanButton = find("btn_zhan");
    listen(zhanButton);
    setTouchable(zhanButton, false);

    // Each start position is tied to its move in FightUIMoveIn: the top panel goes from 480 by
    // -100 to 380, the bottom one from -80 by 80 to 0, the left one from -100 to 0. Change the two
    // together.
    panelShang = find("Panel_Shang");
    if (panelShang) {
        panelShang->setPositionY(480);
        panelShang->setVisible(false);
    }
    panelXia = find("Panel_xia");
    if (panelXia) {
        panelXia->setPositionY(-80);
        panelXia->setVisible(false);
    }
    panelZuo = find("Panel_zuo");
    if (panelZuo) {
        panelZuo->setPositionX(-100);
        panelZuo->setVisible(false);
    }
    panelZhan = find("Panel_zhan");
    show(panelZhan, true);
    show(find("Panel_Guide"), false);
    eng::ui::Widget* bloodBack = find("img_xue_2");
    eng::ui::Widget* blood = find("pro_xue_1");
    eng::ui::Widget* bloodCount = find("BitmapLabel_zhan_shuzi");
    show(bloodBack, false);
    show(blood, false);
    show(bloodCount, false);
    // Stacks the three parts as back, bar, number; each takes its order from the one below, so the
    // bar must be raised before the number.
    if (bloodBack && blood) {
        blood->setLocalZOrder(bloodBack->getLocalZOrder() + 1);
    }
    if (blood && bloodCount) {
        bloodCount->setLocalZOrder(blood->getLocalZOrder() + 1);
    }

    // Both buttons use the same frame for the normal and pressed state, and the left one is the
    // right one mirrored. They hang from controlLayer, not from the HUD root, so they do not
    // follow the sliding panels.
    leftMoveButton = BaseButton::create(kMoveFrame, kMoveFrame, btnBaseZuoDownCB, btnBaseZuoUpCB);
    rightMoveButton = BaseButton::create(kMoveFrame, kMoveFrame, btnBaseYouDownCB, btnBaseYouUpCB);
    leftMoveButton->setScaleX(-1);
    for (BaseButton* move : {leftMoveButton, rightMoveButton}) {
        move->setVisible(false);
        move->setTouchEnabled(false);
        controlLayer->addChild(move, kMoveButtonZ, move == leftMoveButton ? kLeftMoveTag : kRightMoveTag);
    }

    const char* weaponNames[] = {"btn_wuqi1", "btn_wuqi2", "btn_wuqi3", "btn_wuqi4"};
    for (int i = 0; i < 4; ++i) {
        weaponButtons[i] = find(weaponNames[i]);
        listen(weaponButtons[i]);
    }
    showChangeWeapon(false);

    for (int i = 0; i < kCooldownSweeps; ++i) {
        cooldownSweeps[i] = eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrameName(kSweepFrame));
        if (!cooldownSweeps[i]) {
            // The matching sweepRuns_ entry stays empty too; skillCoolHandler then unlocks the
            // button at once.
            continue;
        }
        cooldownSweeps[i]->setType(eng::ProgressTimer::Type::Radial);
        cooldownSweeps[i]->setVisible(false);
        root->addChild(cooldownSweeps[i]);
        // The button is looked up when the cooldown ends, not now. Index 5, for example, unlocks
        // troopButtons[2].
        sweepRuns_[i] = CooldownSweep::create([this, i] {
            eng::ui::Widget* button = i < 3 ? skillButtons[i] : troopButtons[i - 3];
            btnAllowClick(cooldownSweeps[i], button);
        });
    }
    updateWeaponIcon();
    bindGuideWidgets(root);
}

// The three panels slide for the same time, but only the bottom one carries the callback, so the
// fight starts once. The bottom and top moves are relative: a second call would push those panels
// past their places.
void FightScene::FightUIMoveIn() {
    if (panelXia) {
        panelXia->setVisible(true);
        panelXia->runAction(eng::Sequence::create(
            eng::MoveBy::create(kSlideSeconds, {0, 80}),
            eng::CallFuncND::create([this](eng::Node* n, void* d) { FightUIMoveInFinish(n, d); }, nullptr)));
    }
    if (panelShang) {
        panelShang->setVisible(true);
        panelShang->runAction(eng::MoveBy::create(kSlideSeconds, {0, -100}));
    }
    if (panelZuo) {
        panelZuo->setVisible(true);
        panelZuo->runAction(eng::MoveTo::create(kSlideSeconds, {0, 0}));
    }
    // Without a HUD there is no slide to wait for: the fight starts at once.
    if (!panelXia) {
        FightUIMoveInFinish(nullptr, nullptr);
    }
}

// Ends the slide and opens the fight. Both arguments are ignored, which lets FightUIMoveIn call it
// directly when there is no panel to animate.
void FightScene::FightUIMoveInFinish(eng::Node*, void*) {
    hero->setState(HeroState::Stand);
    fightUIReady = true;
    BaseButton* moves[] = {leftMoveButton, rightMoveButton};
    for (int i = 0; i < 2; ++i) {
        eng::ui::Widget* arrow = arrowButtons[i];
        show(arrow, false);
        setTouchable(arrow, false);
        if (BaseButton* move = moves[i]) {
            move->setVisible(true);
            move->setTouchEnabled(true);
            if (arrow) {
                // The arrow and the move button have different parents, so the place goes through
                // world coordinates. It is read after the slide, when the panels have come to
                // rest.
                move->setPosition(controlLayer->convertToNodeSpace(arrow->getWorldPosition()));
            }
        }
    }
    if (gameMode == 1) {
        setTouchable(skillButtons[1], true);
        setTouchable(skillButtons[2], true);
    }
    // updateZhanUI does nothing until this is 1, so the charge cannot run down during the slide.
    battleState = 1;
    // The order counts: initZhanUI creates the sweep or refills it to 100, then
    // startZhanUIProgress sets it to 99.9 and arms it.
    initZhanUI();
    startZhanUIProgress();

    if (guideState == 9 && guideStep == 1) {
        guideStep = 2;
    }
    // Only guide state 1 branches here, by scene, task and the need-guide flags; if neither case
    // fits, the state stays as it is.
    if (guideState == 1) {
        if (sceneid == 0 && taskid == 0 && task1_need_guide == 0 && task2_need_guide == 1) {
            guideState = 27;
            guideStep = 0;
        } else if (sceneid == 0 && taskid == 1 && task3_need_guide == 1) {
            guideState = 29;
            guideStep = 0;
        }
    }
}

void FightScene::showWarTimer(int seconds) {
    if (!timerLabel) {
        return;
    }
    // Negative time shows as 00:00, and 125 shows as 02:05. From 100 minutes on the first part
    // simply grows wider; even the largest int needs 11 characters, which fits the buffer.
    seconds = std::max(seconds, 0);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    timerLabel->setString(text);
}

void FightScene::updateWeaponIcon() {
    if (weapon < 0 || weapon >= kWeaponCount) {
        return;
    }
    char frame[32];
    auto load = [&frame](eng::ui::Widget* w, int weaponType) {
        if (auto* button = dynamic_cast<eng::ui::Button*>(w)) {
            std::snprintf(frame, sizeof frame, "ui_fight_wuqi%d.png", weaponType + 1);
            button->loadTextureNormal(frame);
        }
    };
    // The first button shows the weapon in use and the others follow in ascending order. With
    // weapon 2 the first button loads frame 3, the next ones 1, 2 and so on, as frame numbers
    // start at 1. The range check above ensures that exactly one weapon is skipped, so slot stays
    // below kWeaponCount.
    load(weaponButtons[0], weapon);
    int slot = 1;
    for (int w = 0; w < kWeaponCount; ++w) {
        if (w != weapon) {
            load(weaponButtons[slot++], w);
        }
    }
}

// Locks the button and runs its sweep for the cooldown time; when the sweep ends, its callback
// calls btnAllowClick, which unlocks the button again.
void FightScene::skillCoolHandler(eng::ui::Widget* button) {
    if (!button) {
        return;
    }
    button->setTouchEnabled(false);
    const int tag = button->getTag();
    const int index = sweepOfTag(tag);
    if (index < 0) {
        return;
    }
    // Tag 12 gives index 4 and so reads YongBingData[1].
    const int cd = index < 3 ? SkillData[index].CD : YongBingData[index - 3].CD;
    eng::ProgressTimer* sweep = cooldownSweeps[index];
    if (!sweep || !sweepRuns_[index]) {
        // No sweep to wait for: the button must not stay locked for ever.
        button->setTouchEnabled(true);
        return;
    }
    eng::Node* root = sweep->getParent();
    sweep->setScale(1.0f);
    sweep->setVisible(true);
    if (root && button->getParent()) {
        // The sweep is a child of the HUD root while the button may sit deeper in a panel, so its
        // place is converted into root's space.
        sweep->setPosition(root->convertToNodeSpace(button->getWorldPosition()));
    }
    // Above the button even when the button sits in a panel of the HUD.
    eng::Node* branch = branchUnder(root, button);
    sweep->setLocalZOrder((branch ? branch->getLocalZOrder() : button->getLocalZOrder()) + 1);
    sweep->setType(eng::ProgressTimer::Type::Radial);
    sweep->setPercentage(100.0f);
    CooldownSweep* run = sweepRuns_[index].get();
    // One action object is kept per button and reused. A run still in progress must be stopped
    // before it is armed with the new duration and started again.
    sweep->stopAction(run);
    run->arm(static_cast<float>(cd));
    sweep->runAction(run);
}

// Ends what skillCoolHandler began. A button whose tag has no sweep is left untouched, so this
// cannot unlock buttons locked for other reasons.
void FightScene::btnAllowClick(eng::ProgressTimer* sweep, eng::ui::Widget* button) {
    if (!button || sweepOfTag(button->getTag()) < 0) {
        return;
    }
    show(sweep, false);
    button->setTouchEnabled(true);
}

void FightScene::initZhanUI() {
    setTouchable(zhanButton, false);
    // A later call keeps the existing sweep and only refills it, so no second one is added to the
    // layout.
    if (zhanCharge) {
        zhanCharge->setPercentage(kChargeFull);
        return;
    }
    zhanCharge = eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrameName(kChargeFrame));
    if (!zhanCharge) {
        return;
    }
    zhanCharge->setType(eng::ProgressTimer::Type::Radial);
    zhanCharge->setPercentage(kChargeFull);
    zhanCharge->setVisible(false);
    if (zhanButton) {
        zhanCharge->setPosition(fightLayout->convertToNodeSpace(zhanButton->getWorldPosition()));
    }
    fightLayout->addChild(zhanCharge, kChargeZ);
}

void FightScene::startZhanUIProgress() {
    show(zhanButton, false);
    setTouchable(zhanButton, false);
    if (zhanCharge) {
        zhanCharge->setPercentage(kChargeStart);
    }
    // Both flags are needed: updateZhanUI counts only while armed and not complete, so clearing
    // zhanComplete is what allows a new charge after readyZhanUI.
    zhanArmed = true;
    zhanComplete = false;
}

void FightScene::updateZhanUI(float) {
    // While the hero is paused or the battle is not in state 1 the percentage simply stays put,
    // and the charge goes on from there afterwards.
    if (gameMode != 1 || !zhanArmed || zhanComplete || battleState != 1 || hero->paused || !zhanCharge) {
        return;
    }
    zhanCharge->setPercentage(zhanCharge->getPercentage() - kChargeStep);
    if (zhanCharge->getPercentage() <= 0.0f) {
        readyZhanUI();
    }
}

void FightScene::readyZhanUI() {
    // Stops updateZhanUI from counting further, so this runs once per charge until
    // startZhanUIProgress starts another.
    zhanComplete = true;
    if (zhanCharge) {
        zhanCharge->setPercentage(kChargeFull);
    }
    show(panelZhan, false);
    show(zhanButton, false);
    setTouchable(zhanButton, false);
}

void FightScene::initRenWu() {
    // Copies the timer as it stands at the call, so the sub-task countdown must already be set and
    // not yet running down.
    subTaskTimeLimit = subTaskTimer;
    heroFallCount = 0;
    taskKillCount = 0;
    for (int& n : troopSummonCount) {
        n = 0;
    }
    passHpPercent = 0;
    for (int& n : skillUseCount) {
        n = 0;
    }
    const TaskRecord& task = TaskData[sceneid][taskid];
    const int kinds[] = {task.ZIRENWU1, task.ZIRENWU2};
    for (int i = 0; i < 2; ++i) {
        // Kinds 1 and 8 begin as fulfilled and must be lost to fail; the rest begin at 0 and must
        // be earned. Kinds 8 and 3 give {1, 0}.
        renwu_win[i] = kinds[i] == kHeldSubTask || kinds[i] == kTimedSubTask ? 1 : 0;
    }
}

void FightScene::showHeroJinbi() {
    setLabel(goldLabel, heroJinbi);
    // Seven digits fill the counters' plate; a larger sum shrinks to fit it rather than run on
    // under the double-reward item.
    if (goldLabel) {
        // Measured after the new text is set. A width of 200 gives a scale of 158 / 200 = 0.79,
        // and a sum that fits again returns to full size.
        const float width = goldLabel->getContentSize().width;
        goldLabel->setScale(width > kGoldRoom ? kGoldRoom / width : 1.0f);
    }
}

void FightScene::showHeroXueping() {
    setLabel(bottleLabel, heroXueping);
}

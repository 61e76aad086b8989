// The task's dialogue before the fight: two bands slide in, the lines type out, a touch or the
// confirm key completes a line or goes on to the next, and when the last one is read the bands
// slide out, the task's clocks start and the HUD slides in, which starts the fight.
#include "game/battle/FightScene.h"

#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Helper.h"
#include "game/battle/units/Enemy.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"

#include <algorithm>

namespace {

constexpr const char* kTypingTimer = "updateTalkStringTyping";
constexpr const char* kMainClock = "timerDoorCB";
constexpr const char* kSubClock = "sttTimeCB";
constexpr float kTypingInterval = 0.1f;
// One character of the dialogue texts is three bytes of UTF-8.
constexpr int kBytesPerTick = 3;
constexpr float kBandsInSeconds = 1.5f;
constexpr float kBandsOutSeconds = 0.7f;
constexpr float kTopBandRise = 79.0f;
constexpr float kBottomBandDrop = 80.0f;
constexpr float kFontSize = 22.0f;
constexpr eng::Size kLabelBox{750, 60};
constexpr eng::Vec2 kLineAt{20, 0};
constexpr eng::Vec2 kPromptAt{-10, -24};
constexpr int kLabelZ = 2;
constexpr int kHudTag = 10003;
constexpr int kTimedMainTask = 4;
constexpr int kTimedSubTask = 8;

// The pointers are used unchecked, so the lists must hold no null entries.
void setTalking(std::vector<Enemy*>& units, int talking) {
    for (Enemy* unit : units) {
        unit->talking = talking;
    }
}

// The lower left corner sits at the given point, and the alignment works inside the 750 wide box,
// which puts the prompt towards its right end. The label stays hidden until startTalkStringTyping.
eng::LabelTTF* makeLabel(const std::string& text, eng::TextHAlignment align, eng::Vec2 at,
                         eng::Node* parent) {
    eng::LabelTTF* label = eng::LabelTTF::create(text, "Arial", kFontSize, kLabelBox, align);
    label->setAnchorPoint({0, 0});
    label->setColor(eng::Color3B::white());
    label->setPosition(at);
    label->setVisible(false);
    if (parent) {
        parent->addChild(label, kLabelZ);
    }
    return label;
}

void show(eng::Node* n, bool on) {
    if (n) {
        n->setVisible(on);
    }
}

} // namespace

// The result lies between 0 and kMaxLines: a larger MAX is logged and cut, a negative one becomes
// 0. That bound keeps the index that onTalkPanelTouch counts up within the stored texts.
int FightScene::talkLineCount() const {
    const int lines = TalkData[sceneid][taskid].MAX;
    if (lines > TalkRecord::kMaxLines) {
        ENG_LOG_ERROR("talk of scene %d, task %d: %d lines, only %d are kept", sceneid, taskid, lines,
                      TalkRecord::kMaxLines);
        return TalkRecord::kMaxLines;
    }
    return std::max(lines, 0);
}

// gameMode 0 only gets the panel, without inTalk or a line count; gameMode 1 marks the units as
// talking before the panel is built; other modes do nothing.
void FightScene::intoTalk() {
    if (gameMode == 0) {
        initTalkPanel(fightLayout);
        return;
    }
    if (gameMode != 1) {
        return;
    }
    talkLines = talkLineCount();
    if (talkLines >= 1) {
        inTalk = true;
        setTalking(enemies, 1);
        setTalking(friends, 1);
        initTalkPanel(fightLayout);
        return;
    }
    inTalk = false;
    // A task without lines still ends its (empty) dialogue: the clocks start and the HUD comes
    // in, or the fight would never begin.
    TalkBgMoveOutFinish(nullptr, nullptr);
}

void FightScene::initTalkPanel(eng::Node* layoutNode) {
    talkLineIndex = 0;
    talkRoot = layoutNode ? layoutNode->getChildByTag(kHudTag) : nullptr;
    eng::ui::Widget* root = layoutWidgets(layoutNode);
    auto find = [root](const char* name) {
        return root ? eng::ui::Helper::seekWidgetByName(root, name) : nullptr;
    };
    talkPanel = find("Panel_Talk");
    if (talkPanel) {
        talkPanel->setTouchEnabled(false);
        ENG_LOG_INFO("0...panelTalk->setTouchEnabled(false);");
        talkPanel->setVisible(true);
        talkPanel->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::TouchEventType type) { onTalkPanelTouch(sender, type); });
    }
    talkBgTop = find("Panel_TalkBg1");
    talkBgBottom = find("Panel_TalkBg2");
    const TalkRecord& talk = TalkData[sceneid][taskid];
    // Outside gameMode 1 the guide's text stands here, and initTalkStringTyping leaves it in place
    // because it reloads talkLine in gameMode 1 only.
    talkLine = gameMode == 1 ? talk.texts[0] : GuideData.GUIDE_TASK1_TALK[0];
    talkLabel = makeLabel(talkLine, eng::TextHAlignment::Left, kLineAt, talkRoot);
    promptLabel = makeLabel(talkLine, eng::TextHAlignment::Right, kPromptAt, talkRoot);
    TalkBgMoveIn();
}

void FightScene::TalkBgMoveIn() {
    if (talkBgTop) {
        // Only the top band carries the callback. The bottom one moves for the same 1.5 seconds,
        // so both have arrived when the typing starts.
        talkBgTop->runAction(eng::Sequence::create(
            eng::MoveBy::create(kBandsInSeconds, {0, kTopBandRise}),
            eng::CallFuncND::create([this](eng::Node* n, void* d) { TalkBgMoveInFinish(n, d); }, nullptr)));
    }
    if (talkBgBottom) {
        talkBgBottom->runAction(eng::MoveBy::create(kBandsInSeconds, {0, -kBottomBandDrop}));
    }
}

void FightScene::TalkBgMoveInFinish(eng::Node*, void*) {
    if (talkPanel) {
        talkPanel->setTouchEnabled(true);
        ENG_LOG_INFO("panelTalk->setTouchEnabled(true)");
        talkPanel->setVisible(true);
    }
    if (gameMode == 1) {
        startTalkStringTyping();
    }
}

void FightScene::startTalkStringTyping() {
    initTalkStringTyping(talkLineIndex);
    show(talkLabel, true);
    show(promptLabel, false);
    typing = true;
    // initTalkStringTyping has already put the first three bytes on the label, so the count starts
    // at 1 and the first tick shows six.
    typedChars = 1;
    schedule([this](float dt) { updateTalkStringTyping(dt); }, kTypingTimer, kTypingInterval);
}

void FightScene::initTalkStringTyping(int line) {
    if (gameMode == 1 && line >= 0 && line < TalkRecord::kMaxLines) {
        talkLine = TalkData[sceneid][taskid].texts[line];
    }
    if (talkLabel) {
        talkLabel->setString(std::string(eng::utf8::prefix(talkLine, kBytesPerTick)));
    }
    if (promptLabel) {
        promptLabel->setString(GuideData.TEXT_CLICK_OK);
    }
}

// Each tick shows three more bytes. A 12-byte line starts with 3, then shows 6, 9 and 12; at 12
// the cut is no longer below the size, so it ends on the third tick, after about 0.3 seconds. An
// empty line ends on its first tick.
void FightScene::updateTalkStringTyping(float) {
    typedChars += 1;
    const size_t cut = static_cast<size_t>(kBytesPerTick) * static_cast<size_t>(typedChars);
    // Cut at a character boundary, so digits and Latin letters never leave half a character.
    if (talkLabel) {
        talkLabel->setString(std::string(eng::utf8::prefix(talkLine, cut)));
    }
    if (cut < talkLine.size()) {
        return;
    }
    ENG_LOG_INFO("unschedule, %d", typedChars);
    typing = false;
    show(promptLabel, talkPanel && talkPanel->isTouchEnabled());
    unschedule(kTypingTimer);
    // The guide moves on by itself once its text is fully typed. In state 8 the hero must also be
    // standing; otherwise the step stays at 1 and a later touch in gameMode 0 can advance it.
    if ((guideState == 3 && guideStep == 1) ||
        (guideState == 8 && guideStep == 1 && hero->state == HeroState::Stand)) {
        guideStep = 2;
    }
}

void FightScene::onTalkPanelTouch(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::Began) {
        return;
    }
    // A touch during typing only completes the line and removes the timer; the index stays
    // unchanged, so it takes another touch to go on.
    if (typing) {
        if (talkLabel) {
            talkLabel->setString(talkLine);
        }
        typing = false;
        show(promptLabel, true);
        unschedule(kTypingTimer);
        return;
    }
    if (gameMode == 1) {
        // With two lines, the first touch after typing raises the index to 1 and types the second
        // line; the next raises it to 2, which is no longer below talkLines, and the bands leave.
        talkLineIndex += 1;
        if (talkLineIndex < talkLines) {
            startTalkStringTyping();
        } else {
            ENG_LOG_INFO("panelTalk..TalkBgMoveOut()");
            TalkBgMoveOut();
        }
    } else if (gameMode == 0) {
        // A touch that cut the typing short also removed the timer that would have advanced the
        // step, so the next touch does it here.
        if ((guideState == 3 && guideStep == 1) ||
            (guideState == 8 && guideStep == 1 && hero->state == HeroState::Stand)) {
            guideStep = 2;
        }
    }
}

void FightScene::TalkBgMoveOut() {
    if (talkPanel) {
        // Turned off first, so that a further touch during the 0.7 second slide cannot start a
        // second move out.
        talkPanel->setTouchEnabled(false);
        ENG_LOG_INFO("1...panelTalk->setTouchEnabled(false)");
    }
    if (talkBgTop) {
        // MoveBy with the negated distance of TalkBgMoveIn brings the band back to where it
        // started; changing the amount in one direction alone would leave it displaced.
        talkBgTop->runAction(eng::Sequence::create(
            eng::MoveBy::create(kBandsOutSeconds, {0, -kTopBandRise}),
            eng::CallFuncND::create([this](eng::Node* n, void* d) { TalkBgMoveOutFinish(n, d); }, nullptr)));
    }
    if (talkBgBottom) {
        talkBgBottom->runAction(eng::MoveBy::create(kBandsOutSeconds, {0, kBottomBandDrop}));
    }
    show(talkLabel, false);
    show(promptLabel, false);
    if (renwuHint) {
        renwuHint->stopAllActions();
    }
    // Without the band whose move ends the dialogue, end it now.
    if (!talkBgTop) {
        TalkBgMoveOutFinish(nullptr, nullptr);
    }
}

// Reached from the top band's callback, from TalkBgMoveOut without that band, or straight from
// intoTalk when the task has no lines. Neither argument is used.
void FightScene::TalkBgMoveOutFinish(eng::Node*, void*) {
    show(talkBgTop, false);
    show(talkBgBottom, false);
    outTalk();
    for (int i = 1; i < 3; ++i) {
        if (skillButtons[i]) {
            skillButtons[i]->setTouchEnabled(false);
        }
    }
    FightUIMoveIn();
}

void FightScene::outTalk() {
    if (talkPanel) {
        talkPanel->setTouchEnabled(false);
        ENG_LOG_INFO("2...panelTalk->setTouchEnabled(false)");
        talkPanel->setVisible(false);
    }
    show(talkLabel, false);
    show(promptLabel, false);
    inTalk = false;
    setTalking(enemies, 0);
    setTalking(friends, 0);
    if (gameMode != 1 || DataManager::getIsXunBao()) {
        return;
    }
    const TaskRecord& task = TaskData[sceneid][taskid];
    const bool timedSub = task.ZIRENWU1 == kTimedSubTask || task.ZIRENWU2 == kTimedSubTask;
    // A timed sub task starts both clocks, a timed main task the first only. With ZHURENWU 4 and
    // no 8 in the other two, just timerDoorCB runs; with an 8, sttTimeCB runs beside it whatever
    // ZHURENWU is.
    if (task.ZHURENWU == kTimedMainTask || timedSub) {
        schedule([this](float dt) { timerDoorCB(dt); }, kMainClock, 1.0f, eng::kRepeatForever, 1.5f);
    }
    if (timedSub) {
        schedule([this](float dt) { sttTimeCB(dt); }, kSubClock, 1.0f, eng::kRepeatForever, 1.0f);
    }
}

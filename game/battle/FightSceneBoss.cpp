// Bosses announce themselves: the name and description in the HUD's hint bubble when a boss
// enters, and the marker of the ground a boss skill is about to strike, so that the player
// can step out of it.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"

namespace {

constexpr const char* kWarningArmature = "ani_fanwei";
constexpr const char* kBannerText = "label_renwu_text_1";
// The task's goal in the panel the banner covers.
constexpr const char* kTaskGoal = "label_zxrenwu";
constexpr float kBannerSeconds = 4.5f;
// Boss kinds 51 to 70 have a skill kind (NpcType - 50) that sizes the marker.
constexpr int kSkillKindFrom = 51;
constexpr int kSkillKindTo = 70;
constexpr float kMarkerWidth[] = {1.0f, 1.4f, 1.2f}; // skill kinds 1, 2, 3

} // namespace

void FightScene::initBossWarning() {
    bossWarning = eng::Armature::create(kWarningArmature);
    bossWarning->setScale(1.0f);
    bossWarning->setAnchorPoint({0.5f, 0.5f});
    bossWarningAnimation = bossWarning->getAnimation();
    bossWarningAnimation->setSpeedScale(1.0f);
    bossWarning->setVisible(false);
    addChild(bossWarning);
}

void FightScene::playBossWarning(int localZ, float x, float y, Enemy* boss) {
    if (!bossWarning) {
        return;
    }
    const int type = boss ? boss->npcType : 0;
    if (type >= kSkillKindFrom && type <= kSkillKindTo) {
        const int kind = type - 50;
        if (kind >= 1 && kind <= 3) {
            // Mostly to the boss's left, where its skill lands.
            bossWarning->setAnchorPoint({0.7f, 0.5f});
            bossWarning->setScaleX(kMarkerWidth[kind - 1]);
        }
    }
    bossWarning->setLocalZOrder(localZ);
    bossWarning->setVisible(true);
    bossWarning->setPosition(x, y);
    bossWarningAnimation->playWithIndex(0);
}

void FightScene::stopBossWarning() {
    if (!bossWarning) {
        return;
    }
    bossWarning->setVisible(false);
    bossWarningAnimation->stop();
}

bool FightScene::isBossWarning() const {
    return bossWarning && bossWarning->isVisible();
}

void FightScene::removeBossWarning() {
    if (bossWarning) {
        bossWarning->removeFromParent();
        bossWarning = nullptr;
        bossWarningAnimation = nullptr;
    }
    if (bossNameFade_) {
        bossNameFade_->release();
        bossNameFade_ = nullptr;
    }
}

void FightScene::showBossName(Enemy* boss) {
    MusicPlay::play(MUSIC_BOSSCHUCHANG);
    if (!renwuHint || !boss || !NpcType::isBoss(boss->npcType)) {
        return;
    }
    renwuHint->setVisible(true);
    eng::ui::Widget* hud = layoutWidgets(fightLayout);
    if (auto* text = dynamic_cast<eng::ui::Text*>(hud ? eng::ui::Helper::seekWidgetByName(hud, kBannerText)
                                                      : nullptr)) {
        text->setString(BossData[boss->npcType - NpcType::kBossFirst].INTRO);
    }
    // The bubble lies over the task's goal; as it fades the goal would show through the boss's
    // words, so the goal waits for the banner's end.
    if (eng::ui::Widget* goal = hud ? eng::ui::Helper::seekWidgetByName(hud, kTaskGoal) : nullptr) {
        goal->setVisible(false);
    }
    if (!bossNameFade_) {
        bossNameFade_ = eng::Sequence::create(
            eng::FadeOut::create(kBannerSeconds),
            eng::CallFuncND::create([this](eng::Node* n, void* d) { showBossNameCB(n, d); }, nullptr));
        bossNameFade_->retain();
    }
    // A banner that faded out before starts again fully opaque.
    renwuHint->stopAction(bossNameFade_);
    renwuHint->setOpacity(255);
    renwuHint->runAction(bossNameFade_);
}

void FightScene::showBossNameCB(eng::Node* node, void*) {
    if (node) {
        node->setVisible(false);
    }
    // The goal is shown in a normal battle only (the tutorial and the treasure hunt hide it).
    eng::ui::Widget* hud = layoutWidgets(fightLayout);
    if (eng::ui::Widget* goal = hud ? eng::ui::Helper::seekWidgetByName(hud, kTaskGoal) : nullptr) {
        goal->setVisible(gameMode == 1 && !DataManager::getIsXunBao());
    }
}

// Waves on the task's timetable, summoned troops and escorted agents, both gates, and the
// boss's banner and strike-zone marker, in a running battle.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/render/Image.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "game/battle/FuHuoLayer.h"
#include "game/battle/units/Hero.h"
#include "game/data/ConfigLoader.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks who enters the field, where and when, mostly by calling the scene's own handlers directly
// and stepping frames in between. A wave starts as text that is parsed into unit kinds and counts
// in the global task record; insertEnemyWave takes the wave at waveIndex, adds its units to the
// enemy list and the live count, and moves the index on. Tests therefore set the index by hand and
// empty the field between cases. Summoned troops, escorted agents, both gates and the boss's
// marker are checked through the same scene, with the hero and the agent counters as shared
// globals.
constexpr float kGround = 130;

class WavesTest : public BattleTest {
protected:
    /// Scene 0, task 0 with its waves replaced by these texts.
    static void setWaves(const std::vector<std::string>& texts) {
        TaskRecord& task = TaskData[0][0];
        // The wave count and the three lists run parallel by wave number, so they are replaced
        // together. Each text gets its own pair of lists, even an empty one. "11022101" is read as
        // kind 11 twice and kind 21 once.
        task.WAVE = static_cast<int>(texts.size());
        task.waveTexts = texts;
        task.waveUnits.assign(texts.size(), {});
        task.waveCounts.assign(texts.size(), {});
        for (size_t w = 0; w < texts.size(); ++w) {
            ConfigLoader::parsePairs(texts[w], task.waveUnits[w], task.waveCounts[w]);
        }
    }
    static std::vector<int> kinds(const std::vector<Enemy*>& units) {
        // The kinds come out in list order, so a comparison checks the order of the groups as well
        // as their sizes.
        std::vector<int> k;
        for (const Enemy* u : units) {
            k.push_back(u->npcType);
        }
        return k;
    }
};

TEST_F(WavesTest, TheFirstWaveStandsInARowBesideTheHeroAtTheTasksLevel) {
    // Task 1 of scene 1 opens with three spearmen ("1103").
    FightScene* b = openBattle(0, 0);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(kinds(b->enemies), (std::vector<int>{11, 11, 11}));
    EXPECT_EQ(b->waveIndex, 1);
    EXPECT_EQ(b->liveEnemyCount, 3);
    // The row starts two body widths to the right of the hero and its units stand 60 apart, here
    // at +0, +60 and +120.
    const float first = hero->getPositionX() + 2 * hero->bodySkeleton->getContentSize().width;
    for (size_t k = 0; k < 3; ++k) {
        Enemy* e = b->enemies[k];
        EXPECT_FLOAT_EQ(e->getPositionX(), first + 60.0f * static_cast<float>(k));
        EXPECT_GE(e->getPositionY(), 128);
        EXPECT_LE(e->getPositionY(), 148);
        // A unit lower on the screen is drawn later: y 130 gives order 350 and y 148 gives 332, so
        // the nearer one covers the farther.
        EXPECT_EQ(e->getLocalZOrder(), static_cast<int>(480 - e->getPositionY()));
        EXPECT_EQ(e->getTag(), 80004);
        EXPECT_EQ(e->getParent(), b);
        EXPECT_FALSE(e->entering);
        EXPECT_EQ(e->bodySkeleton->getOpacity(), 255);
        EXPECT_EQ(e->hp, EnemyData[0].stats.HP) << "level 1 on the first task";
        EXPECT_EQ(e->hero, hero);
        EXPECT_FLOAT_EQ(e->fieldWidth, b->fieldWidth);
    }
}

TEST_F(WavesTest, WaveTextsMakeTheirGroupsInOrderAndLeaveOutKindsWithoutARecord) {
    setWaves({"11022101", "17021101", ""});
    FightScene* b = openEmptyFight(0, 0);
    ASSERT_NE(b, nullptr);
    b->waveIndex = 0;
    // The argument picks the entrance: 0 sets the row beside the hero, 60 apart, and 1 brings the
    // units in from beyond the view, 100 apart. Which wave comes is decided by waveIndex alone.
    b->insertEnemyWave(0);
    ASSERT_EQ(kinds(b->enemies), (std::vector<int>{11, 11, 21}));
    EXPECT_FLOAT_EQ(b->enemies[2]->getPositionX() - b->enemies[0]->getPositionX(), 120);
    EXPECT_EQ(b->liveEnemyCount, 3);

    emptyField();
    b->waveIndex = 1;
    b->insertEnemyWave(1);
    EXPECT_EQ(kinds(b->enemies), (std::vector<int>{11})) << "kind 17 has no record";
    EXPECT_EQ(b->liveEnemyCount, 1);
    EXPECT_EQ(b->waveIndex, 2);

    // The index is 2 here, the empty text. It still moves to 3, so an empty wave does not hold up
    // later ones; the next call finds the index equal to the wave count and changes nothing.
    b->insertEnemyWave(1);
    EXPECT_EQ(b->enemies.size(), 1u) << "an empty wave brings no one";
    EXPECT_EQ(b->waveIndex, 3);
    b->insertEnemyWave(1);
    EXPECT_EQ(b->waveIndex, 3) << "no wave past the last";
}

TEST_F(WavesTest, LaterWavesComeFromBeyondTheViewAndFadeIn) {
    FightScene* b = openEmptyFight(0, 0);
    ASSERT_NE(b, nullptr);
    // The hero has to stand far enough right for the camera to leave the field's left end, or
    // viewLeft would be 0 and the formula below would not show that it counts from the view.
    hero->setPositionX(900);
    harness.step(); // the camera follows
    const float viewLeft = -b->getPositionX();
    ASSERT_GT(viewLeft, 0);
    b->waveIndex = 1; // the second wave: "1104"
    b->insertEnemyWave(1);
    ASSERT_EQ(b->enemies.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        Enemy* e = b->enemies[k];
        // Units enter 1.25 view widths from the view's left edge, 100 apart, give or take 30. With
        // viewLeft at 500 the second one stands near 1000 + 500 + 100 = 1600.
        const float offset = e->getPositionX() - (1.25f * 800 + viewLeft) - 100.0f * static_cast<float>(k);
        EXPECT_GE(offset, -30);
        EXPECT_LE(offset, 30);
        EXPECT_TRUE(e->entering);
        EXPECT_EQ(e->bodySkeleton->getOpacity(), 0);
        EXPECT_EQ(b->getEnemyZuiJin(false, false) == e, false) << "not to be found while fading in";
    }
    // Two frames are enough to end the entrance, after which the units are fully opaque and no
    // longer marked as entering.
    harness.step(2);
    for (Enemy* e : b->enemies) {
        EXPECT_FALSE(e->entering);
        EXPECT_EQ(e->bodySkeleton->getOpacity(), 255);
    }
}

// With the view at the field's end there is no room beyond it: a wave of any size comes in
// front of the enemy gate, spaced as ever, where the hero's bullets reach it. (It used to come in
// beyond the field, its riflemen stopped there to shoot, and every bullet ended in the gate's zone.)
TEST_F(WavesTest, AWaveAtTheFieldsEndStandsWhereTheHerosBulletsReachIt) {
    setWaves({"1101", "1201", "1203", "14041203"});
    // The weapon that changeWeapon(1) takes up at the end is set up in the stored progress, before
    // the battle opens.
    loadProgress({{"HEROLV", 90}, {"WEAPON2_JIHUO", 1}, {"WEAPON2_LV", 90}});
    FightScene* b = openEmptyFight(0, 0);
    ASSERT_NE(b, nullptr);
    hero->setPositionX(b->fieldWidth - 300);
    harness.step(30); // the camera follows to the field's end
    // This is the condition under test: the usual entrance, 1000 past the view's left edge, would
    // lie outside the field.
    ASSERT_GT(1.25f * 800 - b->getPositionX(), b->fieldWidth) << "no room beyond the view";
    // A wave number and the units its text makes: "14041203" is four and three, so 7. The lone
    // rifleman comes last because the shooting after the loop needs him alone on the field.
    const struct {
        int wave;
        size_t units;
    } waves[] = {{3, 7}, {2, 3}, {1, 1}};
    for (const auto& [wave, units] : waves) {
        emptyField();
        harness.step();
        b->waveIndex = wave;
        b->insertEnemyWave(1);
        ASSERT_EQ(b->enemies.size(), units);
        for (size_t k = 0; k < b->enemies.size(); ++k) {
            const float x = b->enemies[k]->getPositionX();
            // The limit holds for the last unit of the row too, so a longer wave has to begin
            // further left: seven units at 100 apart take up about 600 in front of it.
            EXPECT_LE(x, b->fieldWidth - 115) << wave << ":" << k;
            if (k > 0) {
                // Neighbours may each be 30 off their place, so a gap of 100 can vary by 60.
                EXPECT_NEAR(x - b->enemies[k - 1]->getPositionX(), 100, 60) << "spaced as ever";
            }
        }
    }
    // The lone rifleman comes in front of the hero; from beyond the field he would have stopped
    // to shoot at the field's end, out of the bullets' reach.
    ASSERT_EQ(b->enemies.size(), 1u);
    EXPECT_GT(b->enemies[0]->getPositionX(), hero->getPositionX());
    b->changeWeapon(1);
    EXPECT_TRUE(stepUntil([b] { return b->killCount >= 1; }, 1200)) << "shot down with the rifle";
}

// The state of the battle when the wave poll runs, and whether it should bring the next wave.
struct PollCase {
    const char* name;
    int gameMode;
    bool inTalk;
    bool paused;
    int live;
    int waveIndex;
    bool comes;
};

TEST_F(WavesTest, TheWavePollBringsTheNextWaveOnlyInAQuietNormalFightWithTwoLeftAtMost) {
    FightScene* b = openEmptyFight(0, 0);
    ASSERT_NE(b, nullptr);
    const PollCase cases[] = {
        {"two left", 1, false, false, 2, 1, true},
        {"none left", 1, false, false, 0, 1, true},
        {"three left", 1, false, false, 3, 1, false},
        {"the tutorial", 2, false, false, 0, 1, false},
        {"the first tutorial", 0, false, false, 0, 1, false},
        {"during the dialogue", 1, true, false, 0, 1, false},
        {"paused", 1, false, true, 0, 1, false},
        {"all waves in", 1, false, false, 0, 3, false},
    };
    for (const PollCase& c : cases) {
        // State carries over from one row to the next, so each row sets all five values the poll
        // is tested on.
        b->gameMode = c.gameMode;
        b->inTalk = c.inTalk;
        hero->paused = c.paused;
        b->liveEnemyCount = c.live;
        b->waveIndex = c.waveIndex;
        b->insertEnemyWaveCB(5.0f);
        // A wave that comes moves the index up by one, so the index alone tells whether the poll
        // acted. In the last row the index already equals the task's wave count.
        EXPECT_EQ(b->waveIndex == c.waveIndex + 1, c.comes) << c.name;
        emptyField();
    }
}

TEST_F(WavesTest, TheLastDeathOfTheFieldBringsTheNextWaveAtOnce) {
    FightScene* b = openFight(0, 0);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->waveIndex, 1);
    for (Enemy* e : b->enemies) {
        e->hitByTarget(1e6f, 0, 0);
    }
    // A death takes some frames to be counted, so the kills are waited for. The wait ends on the
    // frame of the third kill, and the next wave must already be in by then, without its
    // timetable.
    ASSERT_TRUE(stepUntil([&] { return b->killCount == 3; }, 300));
    EXPECT_EQ(b->waveIndex, 2);
    EXPECT_EQ(b->killCount, 3);
    EXPECT_EQ(kinds(b->enemies), (std::vector<int>{11, 11, 11, 11}));
    EXPECT_EQ(b->liveEnemyCount, 4);
}

TEST_F(WavesTest, ABossWaveShowsTheBossesNameFullyOpaqueEachTime) {
    // Kinds 51 and 52 are the two bosses, whose words are in BossData 0 and 1. The plain first
    // wave lets the test begin with the banner hidden.
    setWaves({"1101", "5101", "5201"});
    FightScene* b = openFight(0, 0);
    ASSERT_NE(b, nullptr);
    // The boss's words and the task's goal are looked up in the panel that holds the banner,
    // because the two take turns there.
    auto* panel = dynamic_cast<eng::ui::Widget*>(b->renwuHint->getParent());
    auto* text = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(panel, "label_renwu_text_1"));
    ASSERT_NE(text, nullptr);
    eng::ui::Widget* goal = eng::ui::Helper::seekWidgetByName(panel, "label_zxrenwu");
    ASSERT_NE(goal, nullptr);
    EXPECT_FALSE(b->renwuHint->isVisible());
    b->unschedule("insertEnemyWaveCB"); // the waves come when this test says
    b->waveIndex = 1;
    for (int boss = 0; boss < 2; ++boss) {
        b->insertEnemyWave(1);
        EXPECT_TRUE(b->renwuHint->isVisible()) << boss;
        EXPECT_EQ(b->renwuHint->getOpacity(), 255) << "the first banner ended faded out";
        EXPECT_EQ(text->getString(), BossData[boss].INTRO);
        EXPECT_TRUE(text->isVisibleInTree());
        // 135 frames are 2.25 seconds, when the banner is already fading; 140 more reach about 4.6
        // seconds, when it has gone and the goal is back.
        harness.step(135);
        EXPECT_TRUE(b->renwuHint->isVisible());
        EXPECT_LT(b->renwuHint->getOpacity(), 255);
        EXPECT_FALSE(goal->isVisible()) << "the fading banner does not lie over the task's goal";
        harness.step(140);
        EXPECT_FALSE(b->renwuHint->isVisible());
        EXPECT_FALSE(text->isVisibleInTree()) << "the boss's words go with their banner";
        EXPECT_TRUE(goal->isVisible());
    }
}

struct MarkerCase {
    int npcType;
    float width;
};

TEST_F(WavesTest, ABossSkillMarksTheGroundItStrikesSizedByTheSkillKind) {
    FightScene* b = openEmptyFight(0, 0);
    ASSERT_NE(b, nullptr);
    const MarkerCase cases[] = {{51, 1.0f}, {52, 1.4f}, {53, 1.2f}};
    for (const MarkerCase& c : cases) {
        Enemy* boss = spawn(c.npcType, false, {1200, kGround});
        // A known order of 300 lets the check below see that the marker lies exactly one under its
        // boss.
        boss->setLocalZOrder(300);
        // Animation events are passed in by hand, so no frames are needed. The start of a skill
        // shows the marker; the skill's completion or the start of the death hides it.
        b->onEnemyAnimationEvent(boss->bodySkeleton, eng::START, "skill_1");
        ASSERT_TRUE(b->isBossWarning()) << c.npcType;
        EXPECT_FLOAT_EQ(b->bossWarning->getScaleX(), c.width);
        // The marker is pinned at the left edge of the boss's rectangle, and an anchor of 0.7 puts
        // 70 percent of its width to the left of that edge, on the ground in front.
        EXPECT_EQ(b->bossWarning->getAnchorPoint(), eng::Vec2(0.7f, 0.5f));
        EXPECT_EQ(b->bossWarning->getPosition(), eng::Vec2(boss->getRealRect().minX(), kGround));
        EXPECT_EQ(b->bossWarning->getLocalZOrder(), 299);
        EXPECT_TRUE(b->bossWarningAnimation->isPlaying());
        b->onEnemyAnimationEvent(boss->bodySkeleton, eng::COMPLETE, "skill_1");
        EXPECT_FALSE(b->isBossWarning());
        EXPECT_EQ(boss->state, EnemyState::Stand);
        // The completed skill has taken the marker away, so it is raised again before the death
        // event is tried.
        b->onEnemyAnimationEvent(boss->bodySkeleton, eng::START, "skill_1");
        b->onEnemyAnimationEvent(boss->bodySkeleton, eng::START, "death");
        EXPECT_FALSE(b->isBossWarning()) << "a dying boss takes its marker";
        emptyField();
    }
    // A soldier's movements never show it.
    Enemy* e = spawn(11, false, {1200, kGround});
    b->onEnemyAnimationEvent(e->bodySkeleton, eng::START, "skill_1");
    EXPECT_FALSE(b->isBossWarning());
}

TEST_F(WavesTest, ASummonedTroopAppearsBesideTheHeroInItsSmokeAndWalksRight) {
    FightScene* b = openEmptyFight(0, 0);
    ASSERT_NE(b, nullptr);
    // The returned point is the hero's position plus the two offsets. The smoke is placed from it,
    // 60 higher.
    const eng::Vec2 at = b->insertFriend(1, -100, 1);
    EXPECT_EQ(at, hero->getPosition() + eng::Vec2(-100, 1));
    ASSERT_EQ(b->friends.size(), 1u);
    Enemy* t = b->friends[0];
    EXPECT_TRUE(t->isFriend);
    EXPECT_EQ(t->getPosition(), at);
    b->playZhaoHuanParticle({at.x, at.y + 60});
    // The pool's size less its free effects is the number now playing.
    EXPECT_EQ(b->summonEffects.size() - b->summonEffects.freeCount(), 1u);
    harness.step(30);
    EXPECT_GT(t->getPositionX(), at.x + 30);
    EXPECT_EQ(t->state, EnemyState::Walk);
    // With the 30 frames above this makes 70, a little over the second that the smoke lasts.
    harness.step(40);
    EXPECT_EQ(b->summonEffects.freeCount(), b->summonEffects.size()) << "the smoke is idle after a second";
}

TEST_F(WavesTest, ABurstOfSmokeGrowsThePoolWhichShrinksBackToFour) {
    FightScene* b = openEmptyFight(0, 0);
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 6; ++i) {
        b->playZhaoHuanParticle({300.0f + 10 * i, 200});
    }
    // Six bursts in one frame find no idle effect after the fourth, so the pool grows to six. Once
    // they have run out, at 61 frames, the next frames drop the two extra ones.
    EXPECT_EQ(b->summonEffects.size(), 6u);
    harness.step(61);
    harness.step(2);
    EXPECT_EQ(b->summonEffects.size(), 4u);
    b->playZhaoHuanParticle({300, 200});
    EXPECT_EQ(b->summonEffects.size(), 4u) << "an idle one is taken again";
}

TEST_F(WavesTest, AgentsWalkBehindTheHeroAndAnArrivalLeavesTheFieldAndTheCount) {
    // Scene 1, task 7 escorts two agents.
    FightScene* b = openBattle(0, 6);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(TaskData[0][6].ZHURENWU, 6);
    ASSERT_EQ(kinds(b->friends), (std::vector<int>{5, 5}));
    EXPECT_EQ(agentLiveCount, 2);
    for (int j = 1; j <= 2; ++j) {
        // j counts from 1: the first agent starts 60 behind the hero and the second 120.
        EXPECT_EQ(b->friends[static_cast<size_t>(j - 1)]->getPosition(),
                  hero->getPosition() + eng::Vec2(-60.0f * static_cast<float>(j), -10));
    }
    Enemy* agent = b->friends[0];
    // An arrival moves one agent from the live count to the arrived count and takes it out of the
    // friends list, so the three numbers have to change together.
    b->agentShengLi(agent);
    EXPECT_EQ(agentShengLiCount, 1);
    EXPECT_EQ(agentLiveCount, 1);
    EXPECT_EQ(b->friends.size(), 1u);
}

TEST_F(WavesTest, ARevivedEscortGetsBackExactlyTheAgentsItLost) {
    // CANSHU is the number of agents the escort starts with.
    TaskData[0][6].CANSHU = 3;
    FightScene* b = openFight(0, 6);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->friends.size(), 3u);
    // Of three agents one arrives and one dies, which leaves one on the field. The revival brings
    // back the dead one only, so the count becomes 2 and not 3.
    b->agentShengLi(b->friends[0]);
    Enemy* lost = b->friends[0];
    lost->hitByTarget(1e6f, 0, 0);
    ASSERT_TRUE(stepUntil([&] { return b->friends.size() == 1; }, 300));
    EXPECT_EQ(agentLiveCount, 1);
    EXPECT_NE(pFuHuoLayer, nullptr) << "a lost agent breaks the escort";
    b->createAgentFuHuo();
    EXPECT_EQ(b->friends.size(), 2u);
    EXPECT_EQ(agentLiveCount, 2);
    // A revived agent is added at the end of the list, 260 behind the hero.
    EXPECT_EQ(b->friends[1]->getPosition(), hero->getPosition() + eng::Vec2(-260, -10));
}

TEST_F(WavesTest, AGateHitTruncatesAndShowsTheBarForTwoSeconds) {
    FightScene* b = openEmptyFight(0, 0);
    ASSERT_NE(b, nullptr);
    // Both gates draw their hit points from the hero's maximum times a scale, cut to a whole
    // number.
    ASSERT_EQ(b->ownGateHpMax,
              static_cast<int>(HeroData.CHENGMEN_WO_SCALE * static_cast<float>(hero->maxHp)));
    ASSERT_EQ(b->enemyGateHpMax,
              static_cast<int>(HeroData.CHENGMEN_DI_SCALE * static_cast<float>(hero->maxHp)));
    EXPECT_FALSE(b->ownGateBar->isVisible());
    // Ten hit points make the cut easy to read: 10 - 2.5 is 7.5, kept as 7 and shown as 70
    // percent.
    b->ownGateHp = b->ownGateHpMax = 10;
    b->doHitChengMenWo(2.5f);
    EXPECT_EQ(b->ownGateHp, 7);
    EXPECT_TRUE(b->ownGateBar->isVisible());
    EXPECT_TRUE(b->ownGateBarBack->isVisible());
    EXPECT_EQ(b->ownGateBar->getPercentage(), 70);
    // Read before any frame has run, so this is the true resting place. A second shake that took
    // its start from an already shifted gate would leave the gate displaced.
    const eng::Vec2 rest = b->ownGateFront->getPosition();
    b->doHitChengMenWo(1.0f); // a second hit mid-shake
    harness.step(10);
    EXPECT_EQ(b->ownGateFront->getPosition(), rest) << "the shake ends where it began";
    // Together with the ten frames above this is 115, just short of the two seconds, which are 120
    // frames; the next ten pass them.
    harness.step(105);
    EXPECT_TRUE(b->ownGateBar->isVisible());
    harness.step(10);
    EXPECT_FALSE(b->ownGateBar->isVisible());
    EXPECT_FALSE(hero->defeated);

    // With a maximum of 0 there is no ratio to work out, yet the bar must show 0 while the hit
    // points go on down to -5.
    b->enemyGateHp = b->enemyGateHpMax = 0;
    b->doHitChengMenDi(5);
    EXPECT_EQ(b->enemyGateHp, -5) << "the enemy gate goes below 0 in a task that is not about it";
    EXPECT_EQ(b->enemyGateBar->getPercentage(), 0) << "a gate without hit points shows empty";
}

TEST_F(WavesTest, ThePlayersGateFallsBelowOneAndTheReviveIsOffered) {
    FightScene* b = openEmptyFight(0, 0);
    ASSERT_NE(b, nullptr);
    b->ownGateHp = 1;
    // 1 - 0.5 leaves 0.5, which is cut to 0, so half a point fells the gate. Its fall counts as
    // the hero's defeat though he was not hit himself.
    b->doHitChengMenWo(0.5f);
    EXPECT_EQ(b->ownGateHp, 0);
    EXPECT_EQ(b->ownGateFalls, 1);
    EXPECT_TRUE(hero->defeated);
    EXPECT_NE(pFuHuoLayer, nullptr);
    EXPECT_EQ(b->ownGateBar->getPercentage(), 0);
}

struct MainTaskCase {
    int gameMode;
    bool xunBao;
    int zhuRenWu;
    bool isGateTask;
};

TEST_F(WavesTest, TheEnemyGateWinsOnlyANormalBattleWhoseMainTaskItIs) {
    FightScene* b = openEmptyFight(0, 0);
    ASSERT_NE(b, nullptr);
    // Only the first row passes. Each of the others changes one thing in it: the main task, the
    // treasure hunt or the game mode.
    const MainTaskCase cases[] = {
        {1, false, 3, true},  {1, false, 7, false}, {1, true, 3, false},
        {2, false, 3, false}, {0, false, 3, false},
    };
    for (const MainTaskCase& c : cases) {
        b->gameMode = c.gameMode;
        isXunBao = c.xunBao;
        TaskData[0][0].ZHURENWU = c.zhuRenWu;
        EXPECT_EQ(b->isMainTask(3), c.isGateTask) << c.gameMode << c.xunBao << c.zhuRenWu;
    }
}

TEST_F(WavesTest, OnScreenABusyFightShowsTroopsSoldiersABossAndItsBanner) {
    // BUSY_FIGHT_SCREENSHOT=path.png saves the picture.
    setWaves({"1102", "1102120221015101"});
    FightScene* b = openFight(0, 0);
    ASSERT_NE(b, nullptr);
    b->unschedule("insertEnemyWaveCB");
    hero->setPositionX(330);
    // Waves are placed by hand with the timetable off. Entrance 0 sets this one beside the hero,
    // inside the picture, instead of beyond the view.
    b->insertEnemyWave(0);
    const float dx[] = {-100, -100, -100, -120};
    for (int kind = 1; kind <= 4; ++kind) {
        // The offsets work out to -140, -180, -220 and -280, so with the hero at 330 the last
        // troop appears at x 50.
        const eng::Vec2 at = b->insertFriend(kind, dx[kind - 1] - 40.0f * static_cast<float>(kind), 1);
        b->playZhaoHuanParticle({at.x, at.y + 60});
    }
    harness.step(50);
    ASSERT_GE(b->friends.size(), 4u);
    bool boss = false;
    for (const Enemy* e : b->enemies) {
        boss = boss || NpcType::isBoss(e->npcType);
    }
    EXPECT_TRUE(boss);
    EXPECT_TRUE(b->renwuHint->isVisibleInTree());
    EXPECT_GT(b->renwuHint->getOpacity(), 200);
    eng::Image shot;
    ASSERT_TRUE(harness.render(shot));
    if (const char* path = std::getenv("BUSY_FIGHT_SCREENSHOT")) {
        eng::savePng(path, shot);
    }
}

} // namespace

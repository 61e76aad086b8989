// Drops and experience: which drop a kill leaves by the unit's chances, every pick-up with and
// without the VIP and treasure-hunt factors, the bun's heal, the read-out that rises from the
// hero, the reuse of taken drops, and the level-up with its knock-down.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/LabelBMFont.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"

#include <array>
#include <gtest/gtest.h>

namespace {

// Lets drops fall on an invincible hero and compares his gains before and after. The draw of a
// kind is tested through the seed of the shared random stream, while the pick-ups get their kind
// directly and need no luck. A drop runs from `createDaoJu` through its fall to the taken state,
// where the gain is counted, stored and shown by the read-out that `readOut` finds. Many cases
// share one battle, so they wait for the read-out to finish and compare differences instead of
// totals.
class FightSceneDropsTest : public BattleTest {
protected:
    FightScene* field() {
        FightScene* b = openEmptyFight(1, 3);
        if (b) {
            hero->invincible = true;
        }
        return b;
    }
    /// A seed whose first draw of the game's stream, as a drop draws it, is r.
    static long seedDrawing(int r) {
        // Seeds are tried in turn until one gives the wanted value. The search leaves the stream
        // already advanced by a draw, so the caller must seed again with the result before it uses
        // it.
        for (long seed = 1; seed < 1000000; ++seed) {
            eng::Random::seed(seed);
            // The product is cut to a whole number, so a draw of 0.499 counts as 49 and falls in
            // the band below 50.
            if (static_cast<int>(100 * eng::Random::nextClosed()) == r) {
                return seed;
            }
        }
        // No usable seed is negative, so callers can test for a result above 0.
        return -1;
    }
    /// A drop of `kind` put just above the hero's feet, falling onto it.
    void dropOnTheHero(FightScene* b, int kind) {
        // Starting 20 above the hero's feet gives a short fall that ends on him, so the pick-up
        // comes without moving him.
        b->createDaoJu(b->getSpriteFromDiaoLuoType(kind), hero->getPositionX(), hero->getPositionY() + 20,
                       kind);
    }
    static eng::LabelBMFont* readOut(FightScene* b) {
        for (eng::Node* child : b->getChildren()) {
            auto* label = dynamic_cast<eng::LabelBMFont*>(child);
            // The battle's other labels are its children too, so visibility and the depth of 10
            // are needed to single out the read-out. A finished one is hidden, not removed.
            if (label && label->isVisible() && label->getLocalZOrder() == 10) {
                return label;
            }
        }
        return nullptr;
    }
};

TEST_F(FightSceneDropsTest, TheDrawPicksTheFirstBandItFallsBelow) {
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    // The entries are rising upper limits, not shares. A draw of 50 is not below 50 but is below
    // 60, so it gives kind 1. A draw of 60 passes the limits of kinds 1 to 4, which are all 60,
    // and stops at 70, kind 5.
    EnemyData[0].drops = {50, 60, 60, 60, 60, 70, 80, 90, 100};
    struct Case {
        int r;
        int kind;
    };
    // 60..69 is the first fragment's: the three suit bands are empty.
    const Case cases[] = {{0, 0},  {49, 0}, {50, 1}, {59, 1}, {60, 5}, {69, 5},
                          {70, 6}, {79, 6}, {80, 7}, {89, 7}, {90, 8}, {99, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        const long seed = seedDrawing(c.r);
        ASSERT_GT(seed, 0);
        eng::Random::seed(seed);
        EXPECT_EQ(b->getDiaoLuoTypeWhenNpcDead(11), c.kind);
    }
    // No chances at all: always gold; the bands of big soldiers and bosses are their own.
    EnemyData[0].drops = {};
    // A limit of 0 is below no draw and 100 is above each one tried, so these tables give the same
    // kind whatever is drawn: 1 for the big soldier and 4 for the boss.
    BigEnemyData[2].drops = {0, 100};
    BossData[1].drops = {0, 0, 0, 0, 100};
    for (int r : {0, 50, 99}) {
        // Seeded again before each call, since the call before has used up the draw.
        eng::Random::seed(seedDrawing(r));
        EXPECT_EQ(b->getDiaoLuoTypeWhenNpcDead(11), 0);
        eng::Random::seed(seedDrawing(r));
        EXPECT_EQ(b->getDiaoLuoTypeWhenNpcDead(23), 1);
        eng::Random::seed(seedDrawing(r));
        EXPECT_EQ(b->getDiaoLuoTypeWhenNpcDead(52), 4);
    }
    // The first tutorial drops gold without a draw.
    b->gameMode = 0;
    BigEnemyData[2].drops = {0, 100};
    // An unchanged generator state proves that no draw was made. The result alone could not, as
    // gold may also be drawn.
    const uint64_t before = eng::Random::state();
    EXPECT_EQ(b->getDiaoLuoTypeWhenNpcDead(23), 0);
    EXPECT_EQ(eng::Random::state(), before);
}

TEST_F(FightSceneDropsTest, TheGroundSpriteOfEachKind) {
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    // Kinds 2 to 4 share one sprite and kinds 5 to 8 another, so the sprite alone does not tell
    // which piece was dropped.
    const int expected[] = {12, 13, 14, 14, 14, 15, 15, 15, 15};
    for (int kind = 0; kind < 9; ++kind) {
        EXPECT_EQ(b->getSpriteFromDiaoLuoType(kind), expected[kind]) << kind;
    }
    // Values just outside the range at both ends fall back to the sprite of kind 0.
    EXPECT_EQ(b->getSpriteFromDiaoLuoType(-1), 12);
    EXPECT_EQ(b->getSpriteFromDiaoLuoType(9), 12);
}

// Runs 32 pick-ups, eight kinds with four combinations of factors each, in one battle. Each checks
// what must change and also that the other counters stay as they were.
TEST_F(FightSceneDropsTest, EachPickUpCountsItsGainTimesTheVipAndTreasureHuntFactors) {
    struct Case {
        int kind;
        bool vip, hunt;
    };
    std::vector<Case> cases;
    for (int kind = 0; kind < 9; ++kind) {
        if (kind == 1) {
            continue; // the bun heals, below
        }
        for (auto [vip, hunt] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
            cases.push_back({kind, vip, hunt});
        }
    }
    // Sets the stored progress before the battle opens, so that the hero starts with a known
    // amount of gold.
    loadProgress({{"HEROJINBI", 100}});
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << (c.vip ? " vip" : "") << (c.hunt ? " hunt" : ""));
        // Both factors are read at the pick-up.
        isVip = c.vip ? 1 : 0;
        DataManager::setIsXunBao(c.hunt);
        // Cleared for each case so that the count found afterwards belongs to this pick-up alone.
        for (int& n : getBaoWuData) {
            n = 0;
        }
        // The factors multiply: 1 with neither, 2 with one of them and 4 with both.
        const int g = (c.vip ? 2 : 1) * (c.hunt ? 2 : 1);
        const int gold = heroJinbi;
        const int goldInTask = jinbiInTask;
        // The three suit pieces are counted by two different functions: upper pieces 1 and 2, then
        // lower piece 3. The array puts them in the order of drop kinds 2, 3 and 4.
        const std::array<int, 3> suits = {DataManager::getHeroUpSkinCount(1),
                                          DataManager::getHeroUpSkinCount(2),
                                          DataManager::getHeroDownSkinCount(3)};
        const std::array<int, 4> fragments = {
            DataManager::getSuiPianCount(0), DataManager::getSuiPianCount(1), DataManager::getSuiPianCount(2),
            DataManager::getSuiPianCount(3)};
        const size_t marksShown = b->successes.size() - b->successes.freeCount();
        dropOnTheHero(b, c.kind);
        // Index 0 is enough, because a taken drop is used again and the pool never grows beyond
        // one here.
        ASSERT_TRUE(stepUntil([b] { return b->daoJus.at(0)->state == 16; }, 120)) << "taken as it lands";
        // Gold is worth a table value per factor, other kinds one piece: with a value of 50 and
        // both factors, gold gives 200 and a fragment 4.
        const int gain = c.kind == 0 ? g * diaoLuoDaoJuData[2] : g;
        if (c.kind == 0) {
            EXPECT_EQ(heroJinbi, gold + gain);
            EXPECT_EQ(jinbiInTask, goldInTask + gain);
            EXPECT_EQ(b->goldLabel->getString(), std::to_string(heroJinbi));
        } else {
            EXPECT_EQ(heroJinbi, gold);
        }
        for (int i = 0; i < 3; ++i) {
            const int now =
                i < 2 ? DataManager::getHeroUpSkinCount(i + 1) : DataManager::getHeroDownSkinCount(3);
            // Suit piece i belongs to kind i + 2, so a pick-up of kind 3 must raise the second and
            // leave the other two alone.
            EXPECT_EQ(now, suits[static_cast<size_t>(i)] + (c.kind == i + 2 ? g : 0)) << "suit piece " << i;
        }
        for (int f = 0; f < 4; ++f) {
            EXPECT_EQ(DataManager::getSuiPianCount(f),
                      fragments[static_cast<size_t>(f)] + (c.kind == f + 5 ? g : 0))
                << "fragment " << f;
        }
        // The treasures found count one per pick-up, whatever the factor.
        std::array<int, 7> found{};
        // The treasure list has the fragments first, so kinds 5 to 8 go to slots 0 to 3 and the
        // suit pieces, kinds 2 to 4, to slots 4 to 6.
        if (c.kind >= 2 && c.kind <= 4) {
            found[static_cast<size_t>(c.kind + 2)] = 1;
        } else if (c.kind >= 5) {
            found[static_cast<size_t>(c.kind - 5)] = 1;
        }
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(getBaoWuData[i], found[i]) << i;
        }
        // A suit piece is celebrated in the middle of the screen.
        const size_t marksNow = b->successes.size() - b->successes.freeCount();
        EXPECT_EQ(marksNow > marksShown, c.kind >= 2 && c.kind <= 4);
        eng::LabelBMFont* label = readOut(b);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), " " + std::to_string(c.kind == 0 ? gain : g));
        // Without this wait `readOut` could return the previous label in the next case, and a mark
        // still playing would spoil the comparison of marks.
        harness.step(60); // the read-out and any mark have played out
    }
    // The number in the stored key is one higher than the index passed to the function, here and
    // for the fragments.
    EXPECT_EQ(store().getInt("HERO_UP_SKIN2_COUNT", 0), DataManager::getHeroUpSkinCount(1))
        << "stored as taken";
    EXPECT_EQ(store().getInt("SUIPIAN4_COUNT", 0), DataManager::getSuiPianCount(3));
}

// The heal is the maximum times the scale times the factors. With 1000 and 0.2 that is 200, so 300
// becomes 500, or 700 with one factor. With both it is 800: 100 becomes 900, and 300 stops at
// 1000.
TEST_F(FightSceneDropsTest, TheBunHealsAShareOfTheMaximumAndNeverAboveIt) {
    struct Case {
        bool vip, hunt;
        int hpBefore;
        int hpAfter; // with maxHp 1000 and HP_UP_SCALE 0.2
    };
    const Case cases[] = {{false, false, 300, 500},
                          {true, false, 300, 700},
                          {true, true, 100, 900},
                          {false, false, 900, 1000},
                          {true, true, 300, 1000}};
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    HeroData.HP_UP_SCALE = 0.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vip << c.hunt << " from " << c.hpBefore);
        isVip = c.vip ? 1 : 0;
        DataManager::setIsXunBao(c.hunt);
        hero->maxHp = 1000;
        hero->hp = c.hpBefore;
        dropOnTheHero(b, 1);
        ASSERT_TRUE(stepUntil([b] { return b->daoJus.at(0)->state == 16; }, 120));
        EXPECT_EQ(hero->hp, c.hpAfter);
        // The bar is in percent, and with a maximum of 1000 that is the hit points divided by ten.
        EXPECT_FLOAT_EQ(b->heroHpBar->getPercent(), c.hpAfter / 10.0f);
        // The bun shows 1 whatever the factors are, unlike the pieces, whose read-out shows the
        // multiplied count.
        EXPECT_EQ(readOut(b)->getString(), " 1");
        harness.step(60);
    }
}

// Three rounds are played so that the second and third run on the label, icon and drop left over
// from the first.
TEST_F(FightSceneDropsTest, TheReadOutAndItsIconRiseForSixTenthsOfASecondAndTakenDropsAreReused) {
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        dropOnTheHero(b, 5);
        ASSERT_TRUE(stepUntil([b] { return b->daoJus.at(0)->state == 16; }, 120));
        eng::LabelBMFont* label = readOut(b);
        ASSERT_NE(label, nullptr);
        const eng::Vec2 start = label->getPosition();
        EXPECT_FLOAT_EQ(start.x, hero->getPositionX());
        ASSERT_EQ(b->daoJuFlies.size(), 1u) << "one icon, reused";
        BatchSprite* icon = b->daoJuFlies.at(0);
        EXPECT_EQ(icon->state, 18);
        EXPECT_EQ(icon->type, 21);
        // At 60 frames a second 0.6 seconds are 36 frames; the extra one lets the end of the
        // action take effect.
        harness.step(37);
        EXPECT_FALSE(label->isVisible());
        EXPECT_EQ(icon->state, 17);
        // The hidden label keeps its last position, so the height it reached can still be read.
        const eng::Vec2 risen = label->getPosition();
        // The rise is tested as a range, 50 to 90 upwards and up to 100 to either side, because no
        // exact end point is assumed.
        EXPECT_GE(risen.y - start.y, 50.0f);
        EXPECT_LE(risen.y - start.y, 90.0f);
        EXPECT_LE(std::abs(risen.x - start.x), 100.0f);
        EXPECT_FLOAT_EQ(icon->getPositionX(), risen.x) << "icon and number rise together";
        EXPECT_FLOAT_EQ(icon->getPositionY(), risen.y);
        EXPECT_EQ(b->daoJus.size(), 1u) << "a taken drop is the next drop";
    }
}

// Experience is added in steps around the threshold to find the exact point of the level-up, and
// then in one large amount to show that a single call gives at most one level.
TEST_F(FightSceneDropsTest, ALevelIsGainedAtTheThresholdOneAtATimeAndItKnocksDownWhoCanFall) {
    loadProgress({{"HEROLV", 4}});
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    Enemy* soldier = spawn(13, false, {1500, 130});
    Enemy* big = spawn(22, false, {600, 130});
    Enemy* runner = spawn(15, false, {700, 130});
    Enemy* boss = spawn(51, false, {900, 130});
    for (Enemy* e : {soldier, big, runner, boss}) {
        // Paused units do not walk or attack, so a changed state comes from the level-up and not
        // from their own behaviour.
        e->paused = true;
    }
    // Nearly dead on purpose: at full health the healing that comes with the level could not be
    // seen.
    hero->hp = 10;
    const int threshold = DataManager::getNextHeroLvExp();
    heroExp = 0;
    // One point short must change nothing but the total, which the next call then completes.
    b->heroExpUp(threshold - 1);
    EXPECT_EQ(heroLv, 4);
    EXPECT_EQ(heroExp, threshold - 1);
    b->heroExpUp(1);
    EXPECT_EQ(heroLv, 5) << "exactly the threshold";
    EXPECT_EQ(heroExp, 0);
    EXPECT_EQ(store().getInt("HEROLV", 0), 5);
    EXPECT_EQ(hero->hp, hero->maxHp) << "healed fully";
    EXPECT_EQ(hero->maxHp, DataManager::getHeroTotalHpMax());
    EXPECT_FLOAT_EQ(b->heroHpBar->getPercent(), 100);
    EXPECT_EQ(b->levelLabel->getString(), "5");
    EXPECT_EQ(soldier->state, EnemyState::DaoDi) << "however far from the hero";
    EXPECT_EQ(big->state, EnemyState::DaoDi);
    EXPECT_NE(runner->state, EnemyState::DaoDi);
    EXPECT_NE(boss->state, EnemyState::DaoDi);
    ASSERT_EQ(b->successes.size(), 1u);
    EXPECT_EQ(b->successes.at(0)->state, 17);
    // The mark is a child of the moving layer, so the view's offset is added to half its width to
    // find the middle of the screen.
    EXPECT_FLOAT_EQ(b->successes.at(0)->getPositionX(),
                    std::abs(b->getPositionX()) + b->visibleSize.width / 2);

    // A kill worth three levels gains one; the rest counts at the next kill.
    const int next = DataManager::getNextHeroLvExp();
    b->heroExpUp(next * 3);
    EXPECT_EQ(heroLv, 6);
    // One threshold is taken from the three, and the other two stay in the total. Adding 0 then
    // makes the check run again and gives the next level.
    EXPECT_EQ(heroExp, next * 2);
    b->heroExpUp(0);
    EXPECT_EQ(heroLv, 7);
    // The battle's own total adds up what was gained and is not reduced when a level is paid for.
    EXPECT_EQ(guankaExp, threshold + next * 3);
}

// A gain of 10 counts as 10, 20, 20 and 40 over the four passes.
TEST_F(FightSceneDropsTest, ExperienceCountsTheSameFactorsAsPickUps) {
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    for (auto [vip, hunt] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        SCOPED_TRACE(testing::Message() << vip << hunt);
        isVip = vip ? 1 : 0;
        DataManager::setIsXunBao(hunt);
        // Both totals start from 0 in each pass. They can be compared directly because no level is
        // reached, which would take its cost from the hero's total alone.
        heroExp = 0;
        guankaExp = 0;
        b->heroExpUp(10);
        EXPECT_EQ(heroExp, 10 * (vip ? 2 : 1) * (hunt ? 2 : 1));
        EXPECT_EQ(guankaExp, heroExp);
    }
}

} // namespace

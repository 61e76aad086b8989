// The revive offer over a battle: one at a time however often the hero's side falls, its keys,
// and what its two answers do once the battle has taken them.
#include "game/battle/FuHuoLayer.h"

#include "engine/core/Director.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Scene.h"
#include "engine/io/KeyValueStore.h"
#include "game/battle/BonusLayer.h"
#include "game/battle/FightFailureLayer.h"
#include "game/battle/FightScene.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "tests/support/BattleTest.h"

#include <gtest/gtest.h>

namespace {

// Opens a fight, lets the player's gate fall and answers the revive offer by key or touch. The
// offer only records an answer; the battle takes it in its next frame, which is why the tests step
// once more before they look at the hero, the gate and the bottles. pFuHuoLayer marks the open
// offer, and a count of the scene's children confirms that no second one hides behind it.
class FuHuoLayerTest : public BattleTest {
protected:
    /// A fight whose player's gate has just fallen.
    FightScene* fallen() {
        // With no bottles in stock, the three that a revival gives can be told from ones already
        // held.
        loadProgress({{"HEROXUEPING", 0}});
        FightScene* b = openEmptyFight(0, 0);
        // ASSERT macros need a function returning void, so a failed opening is passed on as null
        // for the caller to assert.
        if (b) {
            // One point of gate health makes the single hit of 5 a fall.
            b->ownGateHp = 1;
            b->doHitChengMenWo(5);
        }
        return b;
    }
    // Looks at direct children only, which is where the offer is placed.
    static int offersOn(eng::Node* root) {
        int n = 0;
        for (eng::Node* child : root->getChildren()) {
            n += dynamic_cast<FuHuoLayer*>(child) ? 1 : 0;
        }
        return n;
    }
};

// The offer is provoked along four routes while it is open: more hits on the gate, a deadly blow
// to the hero, a hit result of 0 and a direct call.
TEST_F(FuHuoLayerTest, OneOfferIsOpenHoweverOftenTheHerosSideFalls) {
    FightScene* b = fallen();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(pFuHuoLayer, nullptr);
    FuHuoLayer* offer = pFuHuoLayer;
    const int falls = b->heroFallCount;
    b->doHitChengMenWo(5);
    b->doHitChengMenWo(5);
    // One point more than the hero has left, so the blow is deadly and the call returns 0.
    ASSERT_EQ(hero->hitByEnemy(hero->hp + 1, 1), 0);
    b->showHitResult(0);
    b->showFuHuo();
    harness.step();
    EXPECT_EQ(pFuHuoLayer, offer);
    EXPECT_EQ(offersOn(FightScene::parentScene), 1);
    EXPECT_EQ(b->ownGateFalls, 1) << "a fall while the offer is open changes nothing";
    EXPECT_EQ(b->heroFallCount, falls);
    // At 5 a hit the gate goes from 1 to -4, -9 and -14, well below the limit.
    EXPECT_LT(b->ownGateHp, -5) << "the hits themselves still land";
}

// A set pBonusLayer is what tells showFuHuo that the task is won; the layer need not be in the
// scene for that.
TEST_F(FuHuoLayerTest, NoOfferOnceTheTaskIsWon) {
    FightScene* b = openEmptyFight(0, 0);
    ASSERT_NE(b, nullptr);
    pBonusLayer = BonusLayer::create();
    b->showFuHuo();
    EXPECT_EQ(pFuHuoLayer, nullptr);
    // The bonus layer belongs to no scene, so the pointer is cleared here before the fixture's
    // teardown can meet it.
    pBonusLayer = nullptr;
}

// Arrow and pad keys move the same focus, and moving it is not an answer: the offer stays open and
// the hero stays down.
TEST_F(FuHuoLayerTest, TheFocusStartsOnReviveAndTheKeysMoveItAndPress) {
    FightScene* b = fallen();
    ASSERT_NE(b, nullptr);
    FuHuoLayer* offer = pFuHuoLayer;
    EXPECT_EQ(offer->focusedTag(), FuHuoLayer::kConfirmTag);
    harness.tapKey(eng::KeyCode::Right);
    EXPECT_EQ(offer->focusedTag(), FuHuoLayer::kCancelTag);
    harness.tapKey(eng::KeyCode::DpadLeft);
    EXPECT_EQ(offer->focusedTag(), FuHuoLayer::kConfirmTag);
    EXPECT_TRUE(offer->isVisible());
    EXPECT_TRUE(hero->defeated) << "the keys were the offer's, not the battle's";
}

TEST_F(FuHuoLayerTest, ReviveMendsTheGateRaisesTheHeroAndGivesThreeStoredBottles) {
    FightScene* b = fallen();
    ASSERT_NE(b, nullptr);
    harness.tapKey(eng::KeyCode::DpadCenter);
    harness.step();
    EXPECT_EQ(pFuHuoLayer, nullptr);
    EXPECT_EQ(offersOn(FightScene::parentScene), 0);
    EXPECT_EQ(b->ownGateHp, b->ownGateHpMax);
    EXPECT_EQ(b->ownGateFalls, 0);
    EXPECT_FALSE(hero->defeated);
    EXPECT_EQ(hero->hp, hero->maxHp);
    EXPECT_EQ(heroXueping, 3);
    // The store is checked beside the global because the bottles have to outlast the battle; -1
    // would reveal a missing key.
    EXPECT_EQ(store().getInt("HEROXUEPING", -1), 3);
    // The answer has to be reset once taken, or the next offer would be answered before the player
    // sees it.
    EXPECT_EQ(fuHuoResult, FuHuoLayer::kNoAnswer);

    // Fallen again, it is offered again.
    b->ownGateHp = 1;
    b->doHitChengMenWo(5);
    EXPECT_NE(pFuHuoLayer, nullptr);
    // The count is 1 and not 2, because the revival set it back to 0.
    EXPECT_EQ(b->ownGateFalls, 1);
}

// Declining hands over to the defeat layer: the hero stays defeated, the units stop, and no
// bottles are given.
TEST_F(FuHuoLayerTest, BackDeclinesFreezesTheBattleAndOpensTheDefeat) {
    FightScene* b = fallen();
    ASSERT_NE(b, nullptr);
    harness.tapKey(eng::KeyCode::Back);
    harness.step();
    EXPECT_EQ(pFuHuoLayer, nullptr);
    EXPECT_NE(pFightFailureLayer, nullptr);
    EXPECT_TRUE(hero->paused);
    EXPECT_TRUE(hero->defeated);
    EXPECT_EQ(heroXueping, 0);
}

// A touch on the button has to take the same path as the key, with the same three bottles.
TEST_F(FuHuoLayerTest, ATouchOnReviveAnswersToo) {
    FightScene* b = fallen();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(harness.tapNode("btn_fuhuo_ok"));
    harness.step();
    EXPECT_EQ(pFuHuoLayer, nullptr);
    EXPECT_FALSE(hero->defeated);
    EXPECT_EQ(heroXueping, 3);
}

} // namespace

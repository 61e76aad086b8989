// The battle's effect pools and its explosions: each pool in its container at its depth with
// its batch texture, explosions reused from the pool and handed back when their movement ends,
// and every pool emptied and let go at the teardown.
#include "game/battle/FightScene.h"

#include "engine/audio/SilentAudio.h"
#include "engine/core/Director.h"
#include "engine/fx/ParticleBatchNode.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/TextureCache.h"
#include "tests/support/BattleTest.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Sets up a battle of task (1, 3) in each test and looks at the scene's eight effect pools from
// outside. The pools tell used objects from free ones by the object's state, which is why
// explosions are followed by waiting for state 0. An explosion is taken from the pool by
// createBoom, plays, and returns by itself after some frames. The last test leaves the battle with
// objects still in the pools and checks what is left of them.
class FightScenePoolsTest : public BattleTest {
protected:
    // Counts the whole recorded list, so a caller takes the figure before and after an action and
    // compares the difference.
    static int blastSounds(const eng::SilentAudio& audio) {
        return static_cast<int>(
            std::count(audio.calls().begin(), audio.calls().end(), "effect sound/baozha.mp3"));
    }
};

TEST_F(FightScenePoolsTest, EachPoolDrawsInItsContainerAtItsDepthWithItsTexture) {
    FightScene* b = openBattle(1, 3);
    struct PoolCase {
        const char* name;
        eng::Node* container;
        int z, freeState;
        const char* texture; // null: a plain node
    };
    const PoolCase pools[] = {
        {"bullets", b->bullets.container(), 998, 0, "publish/ui/all_zidan.pvr.ccz"},
        {"trails", b->bulletParticles.container(), 999, 3, "armature/particle_paodan1.pvr.ccz"},
        {"explosions", b->booms.container(), 1480, 0, nullptr},
        {"drops", b->daoJus.container(), 480, 14, "publish/ui/ui_diaoluo.pvr.ccz"},
        {"flying drops", b->daoJuFlies.container(), 480, 14, "publish/ui/ui_diaoluo.pvr.ccz"},
        {"summon smoke", b->summonEffects.container(), 500, 1, "armature/particle_smoke2.png"},
        {"skill 3", b->heroSkill3s.container(), 999, 14, nullptr},
        {"success marks", b->successes.container(), 999, 16, nullptr},
    };
    // Listed in the same order as the table above, because the loop pairs the two arrays by index.
    const int freeStates[] = {b->bullets.freeState(),     b->bulletParticles.freeState(),
                              b->booms.freeState(),       b->daoJus.freeState(),
                              b->daoJuFlies.freeState(),  b->summonEffects.freeState(),
                              b->heroSkill3s.freeState(), b->successes.freeState()};
    for (size_t i = 0; i < std::size(pools); ++i) {
        const PoolCase& p = pools[i];
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.container, nullptr);
        EXPECT_EQ(p.container->getParent(), b);
        EXPECT_EQ(p.container->getLocalZOrder(), p.z);
        EXPECT_EQ(freeStates[i], p.freeState);
        if (!p.texture) {
            continue;
        }
        // The textures are compared by pointer, so the container has to use the cached texture
        // itself; a second copy of the same picture would fail.
        eng::Texture* expected = eng::TextureCache::instance().getTexture(p.texture);
        ASSERT_NE(expected, nullptr);
        // The cast finds out which kind of batch the container is; one that is neither for sprites
        // nor for particles fails the assertion below.
        if (auto* sprites = dynamic_cast<eng::SpriteBatchNode*>(p.container)) {
            EXPECT_EQ(sprites->getTexture(), expected);
        } else {
            auto* particles = dynamic_cast<eng::ParticleBatchNode*>(p.container);
            ASSERT_NE(particles, nullptr);
            EXPECT_EQ(particles->getTexture(), expected);
        }
    }
}

struct BoomCase {
    int kind;
    BAState state;
    float scaleX, scaleY;
    bool sound;
};

TEST_F(FightScenePoolsTest, ExplosionsPlayTheirKindAndReturnToThePoolWhenTheirMovementEnds) {
    FightScene* b = openBattle(1, 3);
    // State 0 means free, so kind 0 plays as state 1. Kind 1 shares that state at half size, kind
    // 6 is the one with a sound, and kind 9 is mirrored by its negative x scale.
    const BoomCase kinds[] = {{0, 1, 1, 1, false}, {1, 1, 0.5f, 0.5f, false}, {5, 5, 1, 1, false},
                              {6, 6, 1, 1, true},  {7, 7, 1, 1, false},       {8, 8, 1, 1, false},
                              {9, 9, -1, 1, false}};
    for (const BoomCase& k : kinds) {
        SCOPED_TRACE(k.kind);
        // Taken before the explosion, so that the sound of kind 6 does not count for the kinds
        // after it.
        const int soundsBefore = blastSounds(audio());
        b->createBoom(k.kind, 300, 150);
        ASSERT_EQ(b->booms.size(), 1u); // always the same one, freed between kinds
        BatchArmature* boom = b->booms.at(0);
        EXPECT_EQ(boom->type, k.kind);
        EXPECT_EQ(boom->state, k.state);
        EXPECT_TRUE(boom->isVisible());
        EXPECT_EQ(boom->getPosition(), eng::Vec2(300, 150));
        EXPECT_FLOAT_EQ(boom->getScaleX(), k.scaleX);
        EXPECT_FLOAT_EQ(boom->getScaleY(), k.scaleY);
        EXPECT_EQ(blastSounds(audio()) - soundsBefore, k.sound ? 1 : 0);
        // The wait also prepares the next round: an explosion still playing would make the pool
        // add a second object and break the size check.
        EXPECT_TRUE(stepUntil([&] { return boom->state == 0; }, 240));
        EXPECT_FALSE(boom->isVisible());
    }
}

TEST_F(FightScenePoolsTest, ExplosionsOverlappingInTimeGrowThePoolOnlyAsFarAsNeeded) {
    FightScene* b = openBattle(1, 3);
    for (int i = 0; i < 3; ++i) {
        b->createBoom(1, 100.0f * i, 150);
    }
    // Nothing is free when the second and third explosions start, so the pool grows to three.
    EXPECT_EQ(b->booms.size(), 3u);
    EXPECT_EQ(b->booms.freeCount(), 0u);
    ASSERT_TRUE(stepUntil([&] { return b->booms.freeCount() == 3; }, 240));
    b->createBoom(6, 500, 150);
    b->createBoom(0, 600, 150);
    EXPECT_EQ(b->booms.size(), 3u);
    EXPECT_EQ(b->booms.at(0)->type, 6);
    EXPECT_EQ(b->booms.at(1)->type, 0);
    b->createBoom(3, 0, 0); // not a kind: nothing shows
    // Three objects less the two just taken; had kind 3 borrowed one, none would be left.
    EXPECT_EQ(b->booms.freeCount(), 1u);
}

TEST_F(FightScenePoolsTest, TheTeardownEmptiesAndLetsGoOfEveryPool) {
    FightScene* b = openBattle(1, 3);
    b->createBoom(0, 100, 100);
    // Together with the explosion, four pools now hold one object each.
    b->bullets.add(BatchSprite::create(1, 0, "zidan_4.png"));
    b->daoJus.add(BatchSprite::create(0, 12, "ani_diaoluo2.png"));
    b->summonEffects.add(BatchParticle::create("armature/particle_smoke2.plist"));
    // These references keep the nodes readable after the teardown, when the battle has dropped its
    // own.
    std::vector<eng::RefPtr<eng::Node>> watched;
    for (eng::Node* container :
         {b->bullets.container(), b->bulletParticles.container(), b->booms.container(), b->daoJus.container(),
          b->daoJuFlies.container(), b->summonEffects.container(), b->heroSkill3s.container(),
          b->successes.container()}) {
        watched.emplace_back(container);
        for (eng::Node* object : container->getChildren()) {
            watched.emplace_back(object);
        }
    }
    // Eight containers and the four objects inside them. A different number would mean the checks
    // below look at the wrong set.
    ASSERT_EQ(watched.size(), 12u);
    leaveBattle();
    ASSERT_EQ(pFightScene, nullptr);
    for (const eng::RefPtr<eng::Node>& node : watched) {
        EXPECT_EQ(node->getParent(), nullptr);
        EXPECT_EQ(node->getChildrenCount(), 0u);
        EXPECT_EQ(node->referenceCount(), 1u); // only this test holds it
    }
}

} // namespace

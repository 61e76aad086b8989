// The pool every battle effect kind uses: reuse of the first free object in creation order,
// growth only when every object is busy, and the teardown that empties it.
#include "game/battle/EffectPool.h"

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "tests/support/GameTest.h"

#include <gtest/gtest.h>

namespace {

// Runs a pool of small nodes through taking, freeing, growing and teardown. The objects carry an
// integer state, and the pool judges from it which of them can be handed out again. The take()
// helper asks for a free object, adds a new one when there is none and then writes the busy state;
// a test frees an object by writing a free state back. Ownership goes by reference count, and the
// teardown empties the pool before it releases the battle layer.
class Effect : public eng::Node {
public:
    static Effect* create() {
        auto* e = new Effect();
        e->init();
        e->autorelease();
        return e;
    }
    int state = 0;
};

constexpr int kFree = 14;

class EffectPoolTest : public GameTest {
protected:
    void SetUp() override {
        battle = eng::Layer::create();
        battle->retain();
        pool.init(battle, eng::Node::create(), 480, kFree, 4);
    }
    void TearDown() override {
        // The last test has already called removeAll itself, so this second call has to work on an
        // emptied pool too.
        pool.removeAll();
        battle->release();
    }
    /// The creators' pattern: the first free one, else a new one; then its state.
    Effect* take(int state) {
        Effect* e = pool.firstFree();
        if (!e) {
            e = Effect::create();
            pool.add(e);
        }
        // Marks a reused object busy again; left at 14, it would be handed out once more by the
        // next take.
        e->state = state;
        return e;
    }

    eng::Layer* battle = nullptr;
    EffectPool<Effect> pool;
};

TEST_F(EffectPoolTest, TheContainerJoinsTheBattleLayerAtItsDepth) {
    ASSERT_EQ(pool.container()->getParent(), battle);
    EXPECT_EQ(pool.container()->getLocalZOrder(), 480);
}

TEST_F(EffectPoolTest, ReusesTheFirstFreeObjectInCreationOrder) {
    Effect* a = take(15);
    Effect* b = take(15);
    Effect* c = take(15);
    c->state = kFree;
    b->state = kFree;
    EXPECT_EQ(take(15), b);
    EXPECT_EQ(take(15), c);
    EXPECT_EQ(pool.size(), 3u);
    a->state = kFree;
    EXPECT_EQ(take(15), a);
}

TEST_F(EffectPoolTest, GrowsOnlyWhenEveryObjectIsBusy) {
    take(15);
    take(15);
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool.freeCount(), 0u);
    pool.at(0)->state = kFree;
    take(15);
    EXPECT_EQ(pool.size(), 2u);
    take(15);
    EXPECT_EQ(pool.size(), 3u);
    EXPECT_EQ(pool.container()->getChildrenCount(), 3u);
}

TEST_F(EffectPoolTest, SpentStatesAreReusedLikeFreeOnes) {
    pool.treatAsFree(16, 17);
    Effect* taken = take(15);
    Effect* flown = take(15);
    Effect* resting = take(15);
    taken->state = 16;
    flown->state = 17;
    EXPECT_EQ(pool.freeCount(), 2u);
    EXPECT_EQ(take(15), taken);
    EXPECT_EQ(take(15), flown);
    // The first two carry 15 again by now and the third never left it, so the pool has to grow to
    // a fourth object.
    EXPECT_NE(take(15), resting);
    EXPECT_EQ(pool.size(), 4u);
}

TEST_F(EffectPoolTest, NothingIsDestroyedWhileTheBattleRunsAndEverythingGoesAtTheTeardown) {
    Effect* first = take(15);
    first->retain(); // watch it
    for (int i = 0; i < 10; ++i) {
        pool.at(0)->state = kFree;
        take(15);
        // Drops the reference that create() left to the autorelease pool, so the count checked
        // below holds lasting owners only.
        eng::AutoreleasePool::drain();
    }
    EXPECT_EQ(pool.size(), 1u);
    EXPECT_EQ(first->referenceCount(), 3u); // the pool, its container and this test
    eng::Node* container = pool.container();
    pool.removeAll();
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_EQ(pool.container(), nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->referenceCount(), 1u);
    EXPECT_FALSE(battle->getChildren().size() && battle->getChildren().front() == container);
    first->release();
}

} // namespace

// How long the barracks live: the tab bar from the map's button until Back, each screen while it
// is shown, a flash cut short by a tab change; the process-wide pointers follow them, and going
// in and out again and again leaves nothing behind.
#include "BarracksTest.h"

#include "engine/audio/SilentAudio.h"
#include "game/app/BottomScene.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the bytes the program holds (its runtime provides it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

namespace RemoteKey = eng::KeyCode;

class BarracksLifetimesTest : public BarracksTest {
protected:
    // No account: the uploads would keep every request they make, which is memory this test
    // does not want to count.
    void SetUp() override {
        HubTest::SetUp();
        loadFigures();
        seed({{"HEROJINBI", 2000000000}});
    }
    /// In through the map's button, an upgrade whose flash is cut short by a tab change, out by Back.
    void visit() {
        ASSERT_TRUE(harness.tapNode("btn_by"));
        harness.step(2);
        ASSERT_NE(pBingYingScene, nullptr);
        EXPECT_EQ(pBaseScene, nullptr) << "the bar takes the hub's place";
        EXPECT_EQ(pMapScene, nullptr);
        EXPECT_EQ(eng::Director::getInstance()->getTopLayer(), pBingYingScene->getParent());
        EXPECT_NE(pBottomScene, nullptr) << "the background stays";
        openTab(2);
        touch("btn_sj");
        harness.step(3); // the flash is playing
        openTab(4);
        touch("btn_sj");
        harness.step(2);
        press(RemoteKey::Back);
        EXPECT_EQ(pBingYingScene, nullptr);
        ASSERT_NE(pBaseScene, nullptr);
        EXPECT_EQ(eng::Director::getInstance()->getTopLayer(), pBaseScene->getParent());
        EXPECT_EQ(screen(), pMapScene);
        EXPECT_NE(pBottomScene, nullptr);
        clearLog();
        audio().clearCalls();
    }
};

TEST_F(BarracksLifetimesTest, ThirtyVisitsKeepEveryPointerRightAndTheMemoryFlat) {
    openMap();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        visit();
    }
#if defined(__SANITIZE_ADDRESS__)
    const size_t warm = __sanitizer_get_current_allocated_bytes();
#endif
    for (int i = 5; i < 30; ++i) {
        SCOPED_TRACE(i);
        visit();
    }
    EXPECT_EQ(store().getInt("WEAPON1_LV", -1), 31);
    EXPECT_EQ(store().getInt("SKILL1_LV", -1), 31);
#if defined(__SANITIZE_ADDRESS__)
    const size_t after = __sanitizer_get_current_allocated_bytes();
    EXPECT_LT(after, warm + 64 * 1024) << "25 more visits grew the heap from " << warm << " to " << after;
#else
    GTEST_SKIP() << "the heap is measured in the sanitizer build";
#endif
}

} // namespace

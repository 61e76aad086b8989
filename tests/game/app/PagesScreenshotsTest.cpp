// The store, the achievements and the ranking as the player sees them, rendered headless with
// the remote's focus on each; pixels are probed where a lost frame or a broken layout would
// show. With the variable PAGES_SCREENSHOTS set to a folder the pictures are also saved there.
#include "PagesTest.h"

#include "tests/support/ScreenShot.h"

namespace {

class PagesScreenshotsTest : public PagesTest {
protected:
    void shoot(const char* name) { ASSERT_TRUE(shot_.take(harness, "PAGES_SCREENSHOTS", name)); }
    /// Some pixel just left of the widget's left edge is the focus frame's gold.
    bool framedOnTheLeft(const char* name) const {
        const eng::ui::Widget* w = widget(name);
        const eng::Vec2 c = w->getWorldPosition();
        for (int dx = 0; dx < 14; ++dx) {
            if (ScreenShot::gold(
                    shot_.at(c + eng::Vec2(-w->getContentSize().width / 2 - static_cast<float>(dx), 0)))) {
                return true;
            }
        }
        return false;
    }

    ScreenShot shot_;
};

TEST_F(PagesScreenshotsTest, TheStoreFramesThePackInFocus) {
    openPage(1);
    takeFocus();
    key(eng::KeyCode::Right);
    key(eng::KeyCode::Down);
    harness.step(2);
    shoot("store");
    EXPECT_TRUE(framedOnTheLeft("img_bg_4"));
    EXPECT_FALSE(framedOnTheLeft("img_bg_1"));
}

TEST_F(PagesScreenshotsTest, TheAchievementsFrameTheEntryInFocusAsTheListScrolls) {
    store().setInt("CHENGJIU_COMPLETE_1", 1);
    store().setInt("CHENGJIU_COMPLETE_3", 1);
    store().setInt("CHENGJIU_GET_1", 1);
    store().setInt("CHENGJIU_KILL_COUNT", 37);
    DataManager::loadingLocalData();
    openPage(2);
    takeFocus();
    key(eng::KeyCode::Down);
    key(eng::KeyCode::Down);
    harness.step(70);
    shoot("achievements");
    EXPECT_TRUE(framedOnTheLeft("btn_bg3"));
}

TEST_F(PagesScreenshotsTest, TheRankingFramesTheRowInFocus) {
    openPage(3);
    takeFocus();
    key(eng::KeyCode::Down);
    harness.step(70);
    shoot("ranking");
    EXPECT_TRUE(framedOnTheLeft("img_bg_2_a"));
}

} // namespace

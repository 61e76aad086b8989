// The hub's screens as the player sees them, rendered headless: the map of a player well into
// the game, a briefing with some of its stars, the treasure hunt, the daily reward and the card
// flip. Pixels are probed where a broken layout or a lost frame would show. With the variable
// HUB_SCREENSHOTS set to a folder the pictures are also saved there.
#include "HubTest.h"

#include "tests/support/ScreenShot.h"

namespace {

namespace RemoteKey = eng::KeyCode;

class HubScreenshotsTest : public HubTest {
protected:
    /// Renders the frame, saves it when asked, and keeps it for the probes.
    void shoot(const char* name) { ASSERT_TRUE(shot_.take(harness, "HUB_SCREENSHOTS", name)); }
    /// The pixel at a design point (y up).
    eng::Color4B at(eng::Vec2 p) const { return shot_.at(p); }
    static bool blue(eng::Color4B c) { return c.b > 150 && c.b > c.r + 60; }
    static bool gold(eng::Color4B c) { return ScreenShot::gold(c); }
    eng::Vec2 centre(const char* name) const { return widget(name)->getWorldPosition(); }

    ScreenShot shot_;
};

TEST_F(HubScreenshotsTest, TheMapShowsTheTasksReachedAndTheMarkerOnTheSelectedOne) {
    setPassedLevel(11);
    for (const char* star : {"GUANKASTAR000", "GUANKASTAR001", "GUANKASTAR100", "GUANKASTAR102"}) {
        store().setInt(star, 1);
    }
    DataManager::loadingLocalData();
    openMap();
    harness.step(3);
    shoot("map");
    for (const char* reached : {"btn_guan2_1", "btn_guan2_2", "btn_guan2_3", "btn_guan2_4"}) {
        EXPECT_TRUE(blue(at(centre(reached) + eng::Vec2(0, -20)))) << reached;
    }
    for (const char* ahead : {"btn_guan2_5", "btn_guan2_8"}) {
        EXPECT_FALSE(blue(at(centre(ahead) + eng::Vec2(0, -20)))) << ahead << " is not reached";
    }
    // The marker's arrow floats above the selected task (the fourth).
    bool marker = false;
    for (int dy = 40; dy < 90; dy += 2) {
        marker = marker || gold(at(centre("btn_guan2_4") + eng::Vec2(0, static_cast<float>(dy))));
    }
    EXPECT_TRUE(marker);
}

TEST_F(HubScreenshotsTest, TheBriefingShowsEachStarEarned) {
    store().setInt("GUANKASTAR100", 1);
    store().setInt("GUANKASTAR102", 1);
    setPassedLevel(11);
    openMap();
    ASSERT_TRUE(harness.tapNode("btn_guan2_1"));
    harness.step(20);
    shoot("briefing");
    EXPECT_TRUE(gold(at(centre("img_star1")))) << "earned";
    EXPECT_FALSE(gold(at(centre("img_star2")))) << "not earned";
    EXPECT_TRUE(gold(at(centre("img_star3")))) << "earned";
}

TEST_F(HubScreenshotsTest, TheTreasureHuntFramesItsStartButton) {
    openMap();
    ASSERT_TRUE(harness.tapNode("btn_xunbao"));
    harness.step(20);
    shoot("xunbao");
    const eng::ui::Widget* start = widget("btn_kszd");
    const eng::Vec2 c = start->getWorldPosition();
    // The gold band runs just outside the button's left edge.
    bool band = false;
    for (int dx = 0; dx < 12; ++dx) {
        band =
            band || gold(at(c + eng::Vec2(-start->getContentSize().width / 2 - static_cast<float>(dx), 0)));
    }
    EXPECT_TRUE(band);
}

TEST_F(HubScreenshotsTest, TheDailyRewardMarksTheDayClaimed) {
    store().setText("LOGINDATE", "20260109");
    store().setInt("LOGINDAYS", 2);
    DataManager::loadingLocalData();
    popWindow = 1;
    openMap();
    harness.step(200); // the check mark and the celebration have played
    shoot("daily_reward");
    for (int day : {1, 2, 3}) {
        // The green of the stamp, left of its white writing.
        const eng::Color4B c =
            at(centre(("img_yilingqu_" + std::to_string(day)).c_str()) + eng::Vec2(-40, 0));
        EXPECT_TRUE(c.g > c.r + 40 && c.g > c.b) << "the green mark of day " << day;
    }
    EXPECT_FALSE(widget("img_yilingqu_4")->isVisible());
}

TEST_F(HubScreenshotsTest, TheCardFlipFramesTheFirstChest) {
    popWindow = 2;
    openMap();
    harness.step(5);
    shoot("card_flip");
    const eng::ui::Widget* chest = widget("btn_baoxiang_1");
    const eng::Vec2 c = chest->getWorldPosition();
    bool frame = false;
    for (int dx = 0; dx < 12; ++dx) {
        frame =
            frame || gold(at(c + eng::Vec2(-chest->getContentSize().width / 2 - static_cast<float>(dx), 0)));
    }
    EXPECT_TRUE(frame);
}

} // namespace

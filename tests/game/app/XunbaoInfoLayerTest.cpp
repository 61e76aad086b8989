// The treasure-hunt briefing over the hub: its keys and focus frame, its power-up pack, and that
// it keeps every key and touch from the hub and the map while it is open.
#include "HubTest.h"

#include "game/app/XunbaoInfoLayer.h"

#include <vector>

namespace {

namespace RemoteKey = eng::KeyCode;

class XunbaoInfoLayerTest : public HubTest {
protected:
    // The hub keeps the layer; the caller gets a bare pointer that may be null and has to check
    // it. EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
    XunbaoInfoLayer* openBriefing() {
        openMap();
        EXPECT_TRUE(harness.tapNode("btn_xunbao"));
        harness.step(20);
        return pBaseScene->xunbaoInfo();
    }
};

struct XunbaoKeys {
    std::vector<int> keys;
    const char* focus; // the button holding the focus afterwards
    bool hidden;
    bool start;
    // The exact set of stored integers the keys may change; empty means none.
    std::map<std::string, int> changed;
};

TEST_F(XunbaoInfoLayerTest, KeysMoveTheFocusBetweenItsTwoButtonsAndActOnIt) {
    // The focus starts on btn_kszd. Left moves it to btn_ljgm and a second Left does not wrap
    // around; Right, Up, Down and Menu leave it on btn_kszd. Enter on btn_ljgm changes both seeded
    // values, 1000 and 2, and keeps the briefing open. Back hides it without choosing the start.
    const XunbaoKeys cases[] = {
        {{}, "btn_kszd", false, false, {}},
        {{RemoteKey::Left}, "btn_ljgm", false, false, {}},
        {{RemoteKey::DpadLeft, RemoteKey::Left}, "btn_ljgm", false, false, {}},
        {{RemoteKey::Left, RemoteKey::Right}, "btn_kszd", false, false, {}},
        {{RemoteKey::Right, RemoteKey::Up, RemoteKey::Down, RemoteKey::Menu}, "btn_kszd", false, false, {}},
        {{RemoteKey::Left, RemoteKey::Enter},
         "btn_ljgm",
         false,
         false,
         {{"HEROJINBI", 11000}, {"HEROXUEPING", 12}}},
        {{RemoteKey::DpadCenter}, "btn_kszd", true, true, {}},
        {{RemoteKey::Left, RemoteKey::Back}, "btn_ljgm", true, false, {}},
    };
    for (const XunbaoKeys& c : cases) {
        SCOPED_TRACE(std::to_string(c.keys.size()) + " keys to " + c.focus);
        // Every row begins from a clean process, so a purchase or an opened battle does not reach
        // the next one.
        freshProcess();
        SetUp();
        store().setInt("HEROJINBI", 1000);
        store().setInt("HEROXUEPING", 2);
        // Brings the seeds from the store into the game's values, before the briefing opens.
        DataManager::loadingLocalData();
        // Held here: the hub lets go of a briefing the frame it finds it hidden.
        const eng::RefPtr<XunbaoInfoLayer> x(openBriefing());
        ASSERT_TRUE(x);
        // Taken once the briefing is open, so writes made on the way there do not count as the
        // keys' doing.
        const auto before = storedInts();
        for (int k : c.keys) {
            key(k);
        }
        ASSERT_NE(x->focus(), nullptr);
        EXPECT_EQ(x->focus()->getName(), c.focus);
        EXPECT_EQ(!x->isVisible(), c.hidden);
        EXPECT_EQ(x->startChosen(), c.start);
        EXPECT_EQ(changedSince(before), c.changed);
        if (!c.hidden) {
            EXPECT_TRUE(x->focusFrame().isVisible());
            const eng::Vec2 frame = x->focusFrame().node()->getWorldPosition();
            EXPECT_NEAR(frame.x, x->focus()->getWorldPosition().x, 0.01);
            EXPECT_NEAR(frame.y, x->focus()->getWorldPosition().y, 0.01);
            EXPECT_EQ(x->focusFrame().node()->getContentSize().width,
                      x->focus()->getContentSize().width + 15);
        }
        // The start row ends here: the checks below need the hub still in place.
        if (c.start) {
            EXPECT_EQ(battleOpened(), "FightScene::scene(0, 0)");
            continue;
        }
        ASSERT_NE(pBaseScene, nullptr) << "Back closed the briefing, not the hub";
        EXPECT_EQ(pBaseScene->mapFocus(), MAPFOCUS_TAB_ROW) << "the hub saw none of the keys";
        EXPECT_EQ(pBaseScene->xunbaoInfo() == nullptr, c.hidden) << "a hidden briefing is removed";
    }
}

TEST_F(XunbaoInfoLayerTest, ItsExitIsHiddenAndItTakesEveryTouchAroundItsButtons) {
    XunbaoInfoLayer* x = openBriefing();
    ASSERT_NE(x, nullptr);
    EXPECT_FALSE(widget("btn_tuichu")->isVisible());
    for (const char* under : {"btn_by", "btn_guan1_1", "btn_3"}) {
        const eng::ui::Widget* w = widget(under);
        ASSERT_NE(w, nullptr) << under;
        // Aimed at a place on the screen where the covered widget lies, so the briefing above has
        // to take the touch. Had it gone through, the screen, the level info or the briefing
        // itself would differ.
        harness.tap(w->getWorldPosition());
        harness.step();
        EXPECT_EQ(screen(), pMapScene) << under;
        EXPECT_EQ(pMapScene->levelInfo(), nullptr) << under;
        EXPECT_EQ(pBaseScene->xunbaoInfo(), x) << under;
    }
}

TEST_F(XunbaoInfoLayerTest, ItsSheetGoesWithIt) {
    // Not held in a RefPtr as in the key test: a reference here would keep the layer alive past
    // Back. The pointer must not be used after that.
    XunbaoInfoLayer* x = openBriefing();
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(eng::SpriteFrameCache::instance().isSheetLoaded("publish/ui/phall.plist"));
    key(RemoteKey::Back);
    // Gives the hub a frame to drop the hidden briefing.
    harness.step();
    EXPECT_FALSE(eng::SpriteFrameCache::instance().isSheetLoaded("publish/ui/phall.plist"));
}

} // namespace

// The remote on the two list pages (the achievements and the ranking): the focus taken from the
// hub on the first row, Down and Up one row at a time with the list scrolling 16 % each way, the
// last row keeping it, and Up from the first row handing it back to the hub's tab row.
#include "PagesTest.h"

#include "engine/ui/ListView.h"
#include "game/rewards/ChengJiuLayer.h"
#include "game/rewards/PaiHangLayer.h"

#include <cmath>

namespace {

namespace RemoteKey = eng::KeyCode;

// Runs the same focus checks on both list pages, with the differences held in one parameter: the
// page's index, its list widget and a function that names a row. The tests press remote keys, then
// ask whichever page is on screen for its focus index, frame and scroll percentage. Page and row
// indices count from 0, while the widget names count from 1.
struct ListPage {
    const char* name;
    int page;
    const char* list;
    std::string (*row)(int index); // the name of a row's background
};

std::string achievementRow(int i) {
    return "btn_bg" + std::to_string(i + 1);
}
std::string rankingRow(int i) {
    return "img_bg_" + std::to_string(i + 1) + "_a";
}

class PageFocusTest : public PagesTest, public ::testing::WithParamInterface<ListPage> {
protected:
    void SetUp() override { PagesTest::SetUp(); }
    // Tries the achievements first and otherwise takes the screen to be the ranking, so one of the
    // two must be showing when this is called.
    int focus() const {
        if (auto* c = dynamic_cast<ChengJiuLayer*>(screen())) {
            return c->focus();
        }
        return dynamic_cast<PaiHangLayer*>(screen())->focus();
    }
    const FocusFrame& frame() const {
        if (auto* c = dynamic_cast<ChengJiuLayer*>(screen())) {
            return c->focusFrame();
        }
        return dynamic_cast<PaiHangLayer*>(screen())->focusFrame();
    }
    float percent() const {
        return dynamic_cast<eng::ui::ListView*>(widget(GetParam().list))->getScrolledPercentVertical();
    }
    /// The key, then the second the scroll takes.
    void press(int code) {
        key(code);
        harness.step(61);
    }
    // Compares world positions, so the check holds wherever the frame and row hang in the tree and
    // however far the list has scrolled. The frame is 15 wider and 10 higher than its row: 600 by
    // 100 needs 615 by 110.
    void expectFrameOn(int index) {
        ASSERT_TRUE(frame().isVisible());
        const eng::ui::Widget* row = widget(GetParam().row(index));
        const eng::Vec2 at = frame().node()->getWorldPosition(), want = row->getWorldPosition();
        EXPECT_NEAR(at.x, want.x, 0.5);
        EXPECT_NEAR(at.y, want.y, 0.5);
        EXPECT_EQ(frame().node()->getContentSize(),
                  eng::Size(row->getContentSize().width + 15, row->getContentSize().height + 10));
    }
};

TEST_P(PageFocusTest, DownAndUpWalkTheRowsScrollingAndUpFromTheFirstGivesTheFocusBack) {
    openPage(GetParam().page);
    EXPECT_FALSE(frame().isVisible()) << "no focus when the page opens";
    press(RemoteKey::Down);
    EXPECT_EQ(baseSceneFocusType, 2);
    EXPECT_EQ(focus(), 0);
    expectFrameOn(0);
    EXPECT_EQ(percent(), 0.0f) << "taking the focus does not scroll";
    for (int i = 1; i <= 9; ++i) {
        // Odd rows use the plain key and even rows the d-pad one, so both codes are covered.
        press(i % 2 ? RemoteKey::Down : RemoteKey::DpadDown);
        EXPECT_EQ(focus(), i);
        expectFrameOn(i);
        // Row 6 is at 96 %; row 7 would be at 112 and is held at 100.
        EXPECT_NEAR(percent(), std::min(16.0f * static_cast<float>(i), 100.0f), 0.01) << i;
    }
    press(RemoteKey::Down);
    EXPECT_EQ(focus(), 9) << "the last row keeps the focus";
    EXPECT_NEAR(percent(), 100.0f, 0.01);
    // Going up subtracts 16 from 100 until 4, then stops at 0. The percentage thus depends on the
    // way taken, not on the row: row 6 is at 96 going down but at 52 going up.
    const float expected[] = {84, 68, 52, 36, 20, 4, 0, 0, 0};
    for (int i = 8; i >= 0; --i) {
        press(i % 2 ? RemoteKey::Up : RemoteKey::DpadUp);
        EXPECT_EQ(focus(), i);
        expectFrameOn(i);
        EXPECT_NEAR(percent(), expected[8 - i], 0.01) << i;
        EXPECT_EQ(baseSceneFocusType, 2);
    }
    press(RemoteKey::Up);
    EXPECT_EQ(focus(), -1);
    EXPECT_FALSE(frame().isVisible());
    EXPECT_EQ(baseSceneFocusType, 0);
    // Page 2, for instance, has the tab btn_3.
    EXPECT_TRUE(widget("btn_" + std::to_string(GetParam().page + 1) + "_bg_focus")->isVisible())
        << "the tab row shows the focus again";
    press(RemoteKey::Down);
    EXPECT_EQ(focus(), 0) << "and hands it over again";
}

TEST_P(PageFocusTest, KeysThatDoNotMoveTheFocusLeaveItWhereItIs) {
    openPage(GetParam().page);
    // The first Down takes the focus on row 0 and the second moves it to row 1, so a stray move
    // either way would show.
    press(RemoteKey::Down);
    press(RemoteKey::Down);
    for (int k : {RemoteKey::Left, RemoteKey::Right, RemoteKey::Menu, RemoteKey::DpadLeft}) {
        press(k);
        EXPECT_EQ(focus(), 1);
        EXPECT_EQ(baseSceneFocusType, 2);
        EXPECT_EQ(pBaseScene->selectedPage(), GetParam().page) << "the hub let the page have the key";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageFocusTest,
                         ::testing::Values(ListPage{"achievements", 2, "ListView_8", achievementRow},
                                           ListPage{"ranking", 3, "ListView_112", rankingRow}),
                         [](const ::testing::TestParamInfo<ListPage>& info) {
                             // GoogleTest puts this into the test's name, so it must be unique and
                             // free of spaces.
                             return std::string(info.param.name);
                         });

} // namespace

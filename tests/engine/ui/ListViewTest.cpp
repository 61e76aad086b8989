/*
 * Checks the scrolling of a vertical list by percent: jumps, timed scrolls with and without
 * easing, interrupted scrolls, and what a change of size does to the position. The list comes from
 * the layout UiFixture loads, so its SetUp has to run before the list is looked up. Tests set a
 * start, ask for a scroll and step the harness at 60 frames a second, then read back the percent
 * or the inner container's y.
 */
#include "engine/ui/ListView.h"

#include "tests/engine/ui/UiFixture.h"

using namespace eng;
using namespace eng::ui;

namespace {

// The fixture's list: 100 high, four 30-high items 10 apart, so 50 points of travel.
class ListViewTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        list = widget<ListView>("ListView_1");
        ASSERT_NE(list, nullptr);
    }
    // The items and gaps take 4 * 30 + 3 * 10 = 150, so in a box of 100 this runs from -50 at the
    // top to 0 at the bottom.
    float innerY() const { return list->getInnerContainer()->getPositionY(); }
    ListView* list = nullptr;
};

TEST_F(ListViewTest, PercentMapsTopToBottom) {
    // y is -50 * (1 - percent / 100), so 50 gives -25. Percents outside 0 to 100 are clamped
    // first.
    const std::pair<float, float> cases[] = {{0, -50}, {50, -25}, {100, 0}, {-30, -50}, {130, 0}};
    for (auto [percent, y] : cases) {
        list->jumpToPercentVertical(percent);
        EXPECT_FLOAT_EQ(innerY(), y) << percent;
        EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), std::clamp(percent, 0.0f, 100.0f)) << percent;
    }
}

TEST_F(ListViewTest, TimedScrollsEaseAndEndExactlyOnTheirTarget) {
    struct Case {
        float from, to, time;
        bool attenuated;
        float halfway; // the percent after half the frames
    };
    // Easing works on the clamped distance: from 50 to 30, half time has covered 0.96875 of 20,
    // leaving 30.625. From 20 to 150 the real target is 100, so linear half time is 60.
    const Case cases[] = {
        {0, 100, 1.0f, false, 50.0f},  {0, 100, 1.0f, true, 96.875f}, // quintic ease-out: 1 - 0.5^5
        {50, 30, 0.1f, true, 30.625f},                                // 0.1 s = 6 frames; 3 frames in
        {20, 150, 1.0f, false, 60.0f},                                // the target is clamped to 100
        {80, -25, 1.0f, false, 40.0f},                                // ... and to 0
    };
    for (const Case& c : cases) {
        list->jumpToPercentVertical(c.from);
        list->scrollToPercentVertical(c.to, c.time, c.attenuated);
        // Rounded, since a product just under a whole number would lose a frame if truncated.
        const int frames = static_cast<int>(std::lround(c.time * 60.0f));
        harness->step(frames / 2);
        EXPECT_NEAR(list->getScrolledPercentVertical(), c.halfway, 0.05f) << c.from << "->" << c.to;
        EXPECT_TRUE(list->isAutoScrolling());
        harness->step(frames - frames / 2);
        // Exact, unlike the halfway check: the last frame lands on the target without leftover
        // rounding.
        EXPECT_EQ(list->getScrolledPercentVertical(), std::clamp(c.to, 0.0f, 100.0f))
            << c.from << "->" << c.to;
        EXPECT_FALSE(list->isAutoScrolling());
    }
}

TEST_F(ListViewTest, ANewRequestStartsFromWhereTheRunningOneIs) {
    list->scrollToPercentVertical(100, 1.0f, false);
    harness->step(30);
    EXPECT_NEAR(list->getScrolledPercentVertical(), 50.0f, 0.05f);
    // Starts from 50 and takes 30 frames, so 15 frames give 25. The 60 frames at the end outlast
    // the first request, which would show if it were still running.
    list->scrollToPercentVertical(0, 0.5f, false);
    harness->step(15);
    EXPECT_NEAR(list->getScrolledPercentVertical(), 25.0f, 0.05f);
    harness->step(15);
    EXPECT_EQ(list->getScrolledPercentVertical(), 0.0f);
    harness->step(60);
    EXPECT_EQ(list->getScrolledPercentVertical(), 0.0f) << "the first request is gone";
}

TEST_F(ListViewTest, AListThatFitsItsItemsDoesNotScroll) {
    list->setContentSize(Size(120, 400));
    // The 150 of items is less than the box, so the inner container grows to 400 and there is no
    // travel. The first item's centre is then 400 - 15 = 385.
    EXPECT_EQ(list->getInnerContainer()->getContentSize(), Size(120, 400));
    list->scrollToPercentVertical(100, 0.5f, true);
    harness->step(40);
    EXPECT_EQ(list->getScrolledPercentVertical(), 0.0f);
    // The items still start at the top of the box.
    EXPECT_EQ(list->getItem(0)->getPositionY(), 385.0f);
}

TEST_F(ListViewTest, RelayoutKeepsTheTopOfWhatIsShown) {
    list->jumpToPercentVertical(40); // 20 points down from the top
    // The content becomes 3 * 30 + 80 + 3 * 10 = 200, which makes the travel 100.
    static_cast<Widget*>(list->getItem(3))->setContentSize(Size(60, 80));
    list->refreshView();
    // 50 more points of items below: the same 20 points from the top are now 20 % of 100.
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 20.0f);
}

} // namespace

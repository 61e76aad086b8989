/*
 * Feeds touches to the sample layout through the harness and checks which widget takes them. Each
 * watched button appends its name and the event type to one shared list, while the fixture's
 * catch-all listener collects the touches that nothing claimed; the two lists together tell who
 * got a touch. The tests go from single taps to releases outside a button, state changed at run
 * time, a top layer above the scene, two fingers at once and a drag that a list takes over. Both
 * lists keep growing, so a test that checks several taps in turn clears them in between.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "tests/engine/ui/UiFixture.h"

#include <utility>

using namespace eng;
using namespace eng::ui;

namespace {

using Events = std::vector<std::pair<std::string, TouchEventType>>;

class WidgetTouchTest : public UiFixture {
protected:
    // The base SetUp has to run first, because widget() searches below the root it loads.
    void SetUp() override {
        UiFixture::SetUp();
        for (const char* name :
             {"btn_ok", "btn_inner", "btn_hidden", "btn_deep", "item_0", "item_2", "item_3"}) {
            Widget* w = widget(name);
            ASSERT_NE(w, nullptr) << name;
            // The name is taken from the sender, so the same listener serves every button and the
            // list keeps the order of events across all of them.
            w->addTouchEventListener([this](Ref* sender, TouchEventType type) {
                events.emplace_back(static_cast<Widget*>(sender)->getName(), type);
            });
        }
    }
    Events events;
};

// A tap on a claimant must give exactly Began and Ended to that button and leave the catch-all
// empty; any other tap must reach the catch-all and no watched button.
TEST_F(WidgetTouchTest, OnlyVisibleEnabledHitWidgetsClaimTheRestFallsThrough) {
    struct Case {
        Vec2 point;
        const char* claimant; // nullptr: the catch-all below the layout
    };
    const Case cases[] = {
        {{100, 100}, "btn_ok"},    {{71, 86}, "btn_ok"}, // the rectangle's edge counts
        {{135, 100}, nullptr},                           // beside it
        {{400, 125}, "btn_inner"},                       // inside a panel that takes no touches
        {{350, 60}, nullptr},                            // the panel itself lets touches through
        {{100, 350}, nullptr},                           // a button under a hidden panel
        {{550, 50}, nullptr},                            // a button with touch disabled
        {{600, 235}, "item_0"},                          // a list item inside the list's box
        {{600, 145}, nullptr},                           // item_2's rectangle, but outside the list's box
        {{600, 115}, nullptr},                           // item_3, scrolled out of the box
    };
    for (const Case& c : cases) {
        events.clear();
        fellThrough.clear();
        harness->tap(c.point);
        if (c.claimant) {
            EXPECT_EQ(events,
                      (Events{{c.claimant, TouchEventType::Began}, {c.claimant, TouchEventType::Ended}}))
                << c.point.x << "," << c.point.y;
            EXPECT_TRUE(fellThrough.empty()) << c.point.x << "," << c.point.y;
        } else {
            EXPECT_TRUE(events.empty()) << c.point.x << "," << c.point.y;
            // This is the check that exposes a silent claim: the panels and the button with touch
            // disabled have no recorder, so had one of them taken the tap, events would still be
            // empty. The catch-all notes a touch only when it begins, so one tap is one entry.
            EXPECT_EQ(fellThrough.size(), 1u) << c.point.x << "," << c.point.y;
        }
    }
}

TEST_F(WidgetTouchTest, ReleasedOutsideIsCancelledAndInsideAfterLeavingIsEnded) {
    auto* ok = widget<Button>("btn_ok");
    harness->touchBegan({100, 100});
    harness->step();
    EXPECT_TRUE(ok->isHighlighted());
    // The button keeps the touch it took at the start: the move outside still reaches it as Moved,
    // although its pressed look goes.
    harness->touchMoved({200, 200});
    harness->step();
    EXPECT_FALSE(ok->isHighlighted()) << "the pressed look goes while the finger is off the button";
    harness->touchEnded({200, 200});
    harness->step();
    EXPECT_EQ(events, (Events{{"btn_ok", TouchEventType::Began},
                              {"btn_ok", TouchEventType::Moved},
                              {"btn_ok", TouchEventType::Cancelled}}));
    events.clear();
    harness->touchBegan({100, 100});
    // Leaving the button does not settle the outcome. The place of the release does: (200, 200)
    // above was outside and gave Cancelled, while here the finger comes back to (110, 95) and the
    // same button gets Ended.
    harness->touchMoved({300, 300});
    harness->touchMoved({110, 95});
    harness->touchEnded({110, 95});
    harness->step();
    EXPECT_EQ(events.back(), (std::pair<std::string, TouchEventType>{"btn_ok", TouchEventType::Ended}));
}

TEST_F(WidgetTouchTest, StateChangesAreHonouredAtTheNextTouch) {
    // Both changes are made on a running scene with no step before the taps, so touch handling has
    // to look at the widgets' present state.
    widget("btn_ok")->setTouchEnabled(false);
    widget("Panel_hidden")->setVisible(true);
    harness->tap({100, 100});
    harness->tap({100, 350});
    EXPECT_EQ(events, (Events{{"btn_hidden", TouchEventType::Began}, {"btn_hidden", TouchEventType::Ended}}));
    // The one touch that fell through is the tap at (100, 100), where btn_ok no longer takes part.
    EXPECT_EQ(fellThrough.size(), 1u);
    widget("Panel_1")->setTouchEnabled(true); // a panel that takes touches swallows them
    events.clear();
    fellThrough.clear();
    harness->tap({350, 60});
    // The panel has no recorder, so it is the two empty lists together that show it kept the tap.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(fellThrough.empty());
}

TEST_F(WidgetTouchTest, TheTopLayerHearsFirstAndPassesOnWhatItDoesNotTake) {
    Layer* top = Layer::create();
    // The cover spans the screen, yet takes no touches until it is told to; the popup sits on the
    // same point as btn_ok, so one tap position tests all three layers.
    Layout* cover = Layout::create();
    cover->setContentSize(Size(800, 480));
    top->addChild(cover);
    Button* popup = Button::create("btn_normal.png");
    popup->setPosition(100, 100);
    popup->setVisible(false);
    top->addChild(popup);
    Director::getInstance()->setTopLayer(top);
    harness->step();

    harness->tap({100, 100}); // the cover takes no touches and the popup's button is hidden
    // Began and Ended, both from btn_ok in the scene below.
    EXPECT_EQ(events.size(), 2u);
    events.clear();
    int popupTouches = 0;
    popup->addTouchEventListener([&](Ref*, TouchEventType) { ++popupTouches; });
    popup->setVisible(true);
    harness->tap({100, 100});
    EXPECT_EQ(popupTouches, 2);
    EXPECT_TRUE(events.empty()) << "the scene's button lies below the popup's";
    // With the popup hidden again, only the cover can stop the tap, and it must keep it from both
    // btn_ok and the catch-all.
    popup->setVisible(false);
    cover->setTouchEnabled(true);
    harness->tap({100, 100});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(fellThrough.empty());
}

TEST_F(WidgetTouchTest, SimultaneousTouchesFollowTheirOwnButtons) {
    harness->touchBegan({100, 100}, 1);
    harness->touchBegan({400, 125}, 2);
    harness->step();
    // The second finger lifts first, while btn_ok is still held. Its Ended must go to btn_inner,
    // so touches have to be matched by their id and not by the order of pressing.
    harness->touchEnded({400, 125}, 2);
    harness->step();
    harness->touchEnded({100, 100}, 1);
    harness->step();
    EXPECT_EQ(events, (Events{{"btn_ok", TouchEventType::Began},
                              {"btn_inner", TouchEventType::Began},
                              {"btn_inner", TouchEventType::Ended},
                              {"btn_ok", TouchEventType::Ended}}));
}

TEST_F(WidgetTouchTest, ADragInAListCancelsTheItemAndScrolls) {
    auto* list = widget<ListView>("ListView_1");
    std::vector<std::pair<ListViewEventType, long>> selections;
    // The index is read inside the callback, so each entry holds the selection as it stood when
    // the event was sent.
    list->addEventListenerListView([&](Ref* sender, ListViewEventType type) {
        selections.emplace_back(type, static_cast<ListView*>(sender)->getCurSelectedIndex());
    });
    harness->touchBegan({600, 235});
    harness->touchMoved({600, 240}); // within the slack: still a press
    harness->step();
    EXPECT_TRUE(widget("item_0")->isHighlighted());
    EXPECT_EQ(list->getScrolledPercentVertical(), 0.0f);
    // The scroll is counted from the last move and not from the press: 255 - 240 = 15 points, 30 %
    // of the 50. Counted from the press at 235 it would be 20 points and 40 %.
    harness->touchMoved({600, 255});
    harness->step();
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 30.0f) << "15 of the 50 points of travel";
    harness->touchMoved({600, 400}); // past the end: clamped
    harness->touchEnded({600, 400});
    harness->step();
    EXPECT_EQ(list->getScrolledPercentVertical(), 100.0f);
    // The move that starts the drag still reaches the item, then the list takes the touch over.
    EXPECT_EQ(events, (Events{{"item_0", TouchEventType::Began},
                              {"item_0", TouchEventType::Moved},
                              {"item_0", TouchEventType::Moved},
                              {"item_0", TouchEventType::Cancelled}}));
    // The drag cancels the item's press but not the list's selection: the list still reports both
    // start and end, on item 0.
    EXPECT_EQ(selections,
              (std::vector<std::pair<ListViewEventType, long>>{{ListViewEventType::SelectedItemStart, 0},
                                                               {ListViewEventType::SelectedItemEnd, 0}}));

    // Scrolled to the end, item_3 is inside the box and takes its tap.
    events.clear();
    // The position is asked for after the scroll, as the items have moved up by 50 points: a spot
    // of item_3 that lay at y 115, below the box's edge at 150, is now at 165.
    harness->tap(widget("item_3")->getWorldPosition());
    EXPECT_EQ(events, (Events{{"item_3", TouchEventType::Began}, {"item_3", TouchEventType::Ended}}));
    EXPECT_EQ(list->getCurSelectedIndex(), 3);
}

} // namespace

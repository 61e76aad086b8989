// The two-picture button: which touches it claims (and so keeps from the nodes below), the
// pressed look with and without a pressed picture, and the press and release it reports.
#include "game/barracks/BaseButton.h"
#include "engine/core/EventListener.h"
#include "engine/render/Sprite.h"
#include "tests/game/barracks/WidgetsTest.h"

#include <string>
#include <vector>

namespace {

// 84 × 84 in the battle sheet; the other frame is 72 × 72.
constexpr const char* kArrow = "ui_zhandou_jiantou.png";
constexpr const char* kSmaller = "ui_icon_zhandou_skill1.png";

// Each test puts a button above a listener that claims whatever reaches it, so the events list
// tells who got a touch: press and release from the button, below from the listener underneath.
class BaseButtonTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        // Claims every touch that reaches it: whatever the button lets through lands here.
        auto* below = eng::EventListenerTouchOneByOne::create();
        // Only the began is recorded, so a touch that passes the button adds a single below,
        // however it ends later.
        below->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            events.push_back("below");
            return true;
        };
        screen->addEventListener(below);
    }
    // The screen owns the button after addChild, so the returned pointer is good only until
    // removeFromParent, unless the test retains it. Without withPress the press callback is null
    // while the release callback stays.
    BaseButton* place(const std::string& pressed, bool withPress = true) {
        BaseButton* b = BaseButton::create(
            kArrow, pressed,
            withPress ? BaseButton::Callback([this] { events.push_back("press"); }) : nullptr,
            [this] { events.push_back("release"); });
        b->setPosition(300, 200);
        screen->addChild(b, 20);
        return b;
    }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(BaseButtonTest, ClaimsOnlyTouchesInsideItsPictureTheRestReachTheNodesBelow) {
    struct Case {
        eng::Vec2 point;
        bool mirrored;
        bool enabled;
        Events heard;
    };
    // The 84 × 84 picture centred on (300, 200) covers 258 to 342 across and 158 to 242 up. So 341
    // is inside and 343 outside, while the points at 158 and 258 lie exactly on an edge and still
    // count as hits.
    const Case cases[] = {
        {{300, 200}, false, true, {"press", "release"}},
        {{341, 241}, false, true, {"press", "release"}}, // just inside the top-right corner
        {{343, 200}, false, true, {"below"}},
        {{300, 158}, false, true, {"press", "release"}},
        {{300, 157}, false, true, {"below"}},
        {{258, 200}, true, true, {"press", "release"}}, // a mirrored button keeps its box
        {{300, 200}, false, false, {"below"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << (c.mirrored ? " mirrored" : "")
                                        << (c.enabled ? "" : " disabled"));
        // A new button for each case, removed at the end of the round; one left behind would claim
        // the next case's touch at the same place.
        BaseButton* button = place("");
        button->setScaleX(c.mirrored ? -1.0f : 1.0f);
        button->setTouchEnabled(c.enabled);
        harness.step();
        events.clear();
        harness.tap(c.point);
        EXPECT_EQ(events, c.heard);
        button->removeFromParent();
    }
}

TEST_F(BaseButtonTest, WithoutAPressedPictureItDarkensItsOwnATenthLarger) {
    struct Case {
        const char* pressed;
        eng::Color3B colour;
        uint8_t opacity;
    };
    // A picture name that no frame answers to must give the same look as having no pressed
    // picture. The real second picture is shown in its own colours at full opacity.
    const Case cases[] = {
        {"", eng::Color3B::black(), 178},
        {"no_such_frame.png", eng::Color3B::black(), 178},
        {kSmaller, eng::Color3B::white(), 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        BaseButton* button = place(c.pressed);
        eng::Sprite* normal = button->getNormalSprite();
        eng::Sprite* pressed = button->getPressedSprite();
        EXPECT_FALSE(pressed->isVisible());
        EXPECT_EQ(pressed->getColor(), c.colour);
        EXPECT_EQ(pressed->getOpacity(), c.opacity);
        const eng::Rect big = pressed->getBoundingBox();
        // The pressed size follows the normal picture, not the pressed one: 84 × 1.1 = 92.4 is
        // expected for the 72 × 72 frame too, which therefore has to be scaled by about 1.28.
        EXPECT_NEAR(big.size.width, 84 * 1.1f, 1e-3f);
        EXPECT_NEAR(big.size.height, 84 * 1.1f, 1e-3f);
        // Half of 84 is 42, so this compares the horizontal centres: the larger picture has to
        // grow evenly to both sides.
        EXPECT_NEAR(big.minX() + big.size.width / 2, normal->getBoundingBox().minX() + 42, 1e-3f);

        // Began and ended are sent apart here, because a whole tap would be over before the
        // pressed look could be checked.
        harness.touchBegan({300, 200});
        harness.step();
        EXPECT_TRUE(pressed->isVisible());
        EXPECT_FALSE(normal->isVisible());
        harness.touchEnded({300, 200});
        harness.step();
        EXPECT_FALSE(pressed->isVisible());
        EXPECT_TRUE(normal->isVisible());
        button->removeFromParent();
    }
}

TEST_F(BaseButtonTest, AClaimedTouchWithoutAPressCallbackChangesNothingVisibleButStillReleases) {
    BaseButton* button = place("", false);
    harness.touchBegan({300, 200});
    harness.step();
    EXPECT_TRUE(button->getNormalSprite()->isVisible());
    EXPECT_FALSE(button->getPressedSprite()->isVisible());
    harness.touchEnded({300, 200});
    harness.step();
    // The list holds no below, so the button did claim the touch although it had no press to
    // report.
    EXPECT_EQ(events, Events{"release"});
}

TEST_F(BaseButtonTest, AHeldTouchTakenAwayReleasesTheButton) {
    BaseButton* button = place("");
    harness.touchBegan({300, 200});
    harness.step();
    // A second began of the same finger ends the first as cancelled.
    harness.touchBegan({600, 400});
    harness.step();
    // The second touch, at (600, 400), lies outside the button, so it goes through to the listener
    // below, after the release of the first.
    EXPECT_EQ(events, (Events{"press", "release", "below"}));
    EXPECT_TRUE(button->getNormalSprite()->isVisible());
}

TEST_F(BaseButtonTest, ItListensOnlyWhileOnScreenAndOnceAfterComingBack) {
    BaseButton* button = place("");
    // This reference keeps the button alive while it has no parent. It is given back only after
    // addChild, when the screen holds the button again.
    button->retain();
    button->removeFromParent();
    harness.step();
    harness.tap({300, 200});
    EXPECT_EQ(events, Events{"below"});
    screen->addChild(button, 20);
    button->release();
    harness.step();
    events.clear();
    harness.tap({300, 200});
    // Exactly one pair is expected: a listener registered a second time on the return would report
    // the press and release twice.
    EXPECT_EQ(events, (Events{"press", "release"}));
}

TEST_F(BaseButtonTest, AMissingPictureGivesAButtonThatClaimsNothing) {
    // A button object is still returned when its main picture is missing, so callers can place it
    // as usual; it just has no area that takes touches.
    BaseButton* button = BaseButton::create(
        "no_such_frame.png", "", [this] { events.push_back("press"); }, nullptr);
    button->setPosition(300, 200);
    screen->addChild(button, 20);
    harness.step();
    harness.tap({300, 200});
    EXPECT_EQ(events, Events{"below"});
}

} // namespace

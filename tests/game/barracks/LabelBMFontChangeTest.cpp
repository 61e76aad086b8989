// The number tickers on the four kinds of label they write to: the start value first, the
// half-way value, and exactly the end value, also for counts a float cannot hold; a label of
// the other kind is left alone.
#include "game/barracks/LabelBMFontChange.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/barracks/LabelChange.h"
#include "tests/game/barracks/WidgetsTest.h"

#include <climits>
#include <functional>
#include <string>

namespace {

constexpr const char* kFont = "publish/ui/num_white.fnt";

// A label of one kind with the ticker that writes to it.
struct Kind {
    const char* name;
    std::function<eng::Node*()> make;
    // Casts without a check, so it may be given only a label built by make of the same entry.
    std::function<std::string(eng::Node*)> text;
    std::function<NumberTicker*(float, int, int)> ticker;
};

// LabelBMFontChange serves the two bitmap font labels and LabelChange the two others; each is
// tried on a widget and on a plain label node.
const Kind kKinds[] = {
    {"TextBMFont widget", [] { return eng::ui::TextBMFont::create("", kFont); },
     [](eng::Node* n) { return static_cast<eng::ui::TextBMFont*>(n)->getString(); },
     [](float d, int a, int b) { return LabelBMFontChange::create(d, a, b); }},
    {"LabelBMFont", [] { return eng::LabelBMFont::create("", kFont); },
     [](eng::Node* n) { return static_cast<eng::LabelBMFont*>(n)->getString(); },
     [](float d, int a, int b) { return LabelBMFontChange::create(d, a, b); }},
    {"Text widget", [] { return eng::ui::Text::create("", "Arial", 22); },
     [](eng::Node* n) { return static_cast<eng::ui::Text*>(n)->getString(); },
     [](float d, int a, int b) { return LabelChange::create(d, a, b); }},
    {"LabelTTF", [] { return eng::LabelTTF::create("", "Arial", 22); },
     [](eng::Node* n) { return static_cast<eng::LabelTTF*>(n)->getString(); },
     [](float d, int a, int b) { return LabelChange::create(d, a, b); }},
};

using LabelTickerTest = WidgetsTest;

TEST_F(LabelTickerTest, StartsOnTheFirstValuePassesHalfWayAndEndsExactlyOnTheLast) {
    struct Case {
        float duration;
        int from, to;
        // The fraction is cut off towards zero: half of 20000001 reads 10000000, and the middle of
        // INT_MIN and INT_MAX, -0.5, reads 0.
        int halfWay;
    };
    // The span from INT_MIN to INT_MAX does not fit an int, so the difference must be taken in a
    // wider type. With a duration of 0 the first step is already the end, which is why its
    // half-way value is 9.
    const Case cases[] = {
        {0.6f, 0, 28000, 14000},       {1.2f, 1500, 3000, 2250},
        {0.8f, 28000, 0, 14000},       {0.6f, 0, 16777217, 8388608}, // 2^24 + 1: a float ends on 16777216
        {0.6f, 0, 20000001, 10000000}, {0.6f, 20000001, 20000002, 20000001},
        {1.0f, INT_MIN, INT_MAX, 0},   {0.0f, 5, 9, 9},
    };
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kind.name << ": " << c.from << " to " << c.to);
            // Neither the label nor the ticker has a parent or a running scene to hold it here, so
            // the test holds both itself.
            eng::RefPtr<eng::Node> label(kind.make());
            ASSERT_NE(label.get(), nullptr);
            eng::RefPtr<NumberTicker> ticker(kind.ticker(c.duration, c.from, c.to));
            // The start value must be written at this point, before time has passed; otherwise the
            // label would show its old text for a frame.
            ticker->startWithTarget(label.get());
            EXPECT_EQ(kind.text(label.get()), std::to_string(c.from));
            // The first step counts its time in full, so two halves finish the ticker.
            ticker->step(c.duration / 2);
            EXPECT_EQ(kind.text(label.get()), std::to_string(c.halfWay));
            ticker->step(c.duration / 2);
            EXPECT_TRUE(ticker->isDone());
            EXPECT_EQ(kind.text(label.get()), std::to_string(c.to));
        }
    }
}

TEST_F(LabelTickerTest, OnAScreenTheGoldCounterReadsHalfAfterEighteenFramesAndFullAfterThirtySix) {
    auto* gold = eng::ui::TextBMFont::create("9", kFont);
    screen->addChild(gold);
    gold->runAction(LabelBMFontChange::create(0.6f, 0, 28000));
    // 0.6 s is 36 frames at 60 a second, so 18 frames are half of it.
    harness.step(18);
    EXPECT_EQ(gold->getString(), "14000");
    harness.step(18);
    EXPECT_EQ(gold->getString(), "28000");
    EXPECT_EQ(gold->getNumberOfRunningActions(), 0u);
    // Frames after the end must leave the number as it is, the action having been removed.
    harness.step(5);
    EXPECT_EQ(gold->getString(), "28000");
}

TEST_F(LabelTickerTest, ALabelOfTheOtherKindIsLeftAlone) {
    auto* plain = eng::ui::Text::create("plain", "Arial", 22);
    auto* bitmap = eng::ui::TextBMFont::create("bitmap", kFont);
    auto* node = eng::Node::create();
    for (eng::Node* n : {static_cast<eng::Node*>(plain), static_cast<eng::Node*>(bitmap), node}) {
        screen->addChild(n);
    }
    // Each ticker gets a label it does not write to, and the bare node, which has no text at all,
    // gets both.
    plain->runAction(LabelBMFontChange::create(0.1f, 0, 50));
    bitmap->runAction(LabelChange::create(0.1f, 0, 50));
    node->runAction(LabelBMFontChange::create(0.1f, 0, 50));
    node->runAction(LabelChange::create(0.1f, 0, 50));
    // 0.1 s is 6 frames, so the tickers run through their start, their steps and their end.
    harness.step(10);
    EXPECT_EQ(plain->getString(), "plain");
    EXPECT_EQ(bitmap->getString(), "bitmap");
}

TEST_F(LabelTickerTest, ACopyCountsTheSameAndTheReverseCountsBack) {
    auto* label = eng::ui::TextBMFont::create("", kFont);
    screen->addChild(label);
    LabelBMFontChange* original = LabelBMFontChange::create(0.6f, 100, 28000);
    struct Case {
        NumberTicker* ticker;
        int from, to;
    };
    // A copy keeps the two ends and a reverse swaps them; both keep the duration. The last entry
    // checks the reverse of the other ticker class as well.
    const Case cases[] = {
        {original->clone(), 100, 28000},
        {original->reverse(), 28000, 100},
        {LabelChange::create(0.6f, 100, 28000)->reverse(), 28000, 100},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.ticker->getDuration(), 0.6f);
        EXPECT_EQ(c.ticker->getFrom(), c.from);
        EXPECT_EQ(c.ticker->getTo(), c.to);
    }
    // Runs the reverse to its end: it counts down from 28000 and must stop on 100.
    label->runAction(cases[1].ticker);
    harness.step(36);
    EXPECT_EQ(label->getString(), "100");
}

} // namespace

// The screens' layout step: a layout is attached under the screen, its widgets are bound by
// name and kind, and every missing piece is logged and reported rather than dereferenced.
#include "engine/ui/ScreenLayout.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/SceneReader.h"
#include "engine/ui/Text.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using eng::ui::ScreenLayout;

// The harness is a member, so it is built before SetUp runs and outlives TearDown: the parent node
// is made and released while the harness is up. The retain in SetUp pairs with the release in
// TearDown.
class ScreenLayoutTest : public GameTest {
protected:
    void SetUp() override {
        parent = eng::Node::create();
        parent->retain();
    }
    void TearDown() override { parent->release(); }

    TestHarness harness{std::string(STONEWAKE_TEST_FIXTURES) + "/ui"};
    eng::Node* parent = nullptr;
};

TEST_F(ScreenLayoutTest, TheLayoutHangsUnderTheScreenAndItsWidgetsAreBoundByNameAndKind) {
    ScreenLayout layout;
    // An ASSERT, since the next lines go through root(), which is only worth following after a
    // successful load.
    ASSERT_TRUE(layout.load(parent, "layout.json", 10003));
    EXPECT_EQ(layout.root()->getParent(), parent);
    EXPECT_EQ(layout.widgets(), eng::ui::SceneReader::getGUIComponent(layout.root()->getChildByTag(10003)));

    auto* nested = layout.bind<eng::ui::Button>("btn_inner");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->getTag(), 8);
    // This must come before the two failing binds below, whose "no widget" lines would make it
    // fail.
    EXPECT_FALSE(logged("no widget"));

    // A widget of the wrong kind counts as missing: bind gives null and logs the same line as for
    // an unknown name.
    EXPECT_EQ(layout.bind<eng::ui::Text>("btn_ok"), nullptr) << "a button is not a text";
    EXPECT_TRUE(logged("layout.json: no widget btn_ok"));
    EXPECT_EQ(layout.bind("no_such_widget"), nullptr);
    EXPECT_TRUE(logged("layout.json: no widget no_such_widget"));
}

TEST_F(ScreenLayoutTest, AMissingFileOrTreeFailsTheLoadAndBindsNothing) {
    struct Case {
        const char* file;
        int tag;
        const char* logs;
    } cases[] = {
        {"no_such_layout.json", 10003, "no_such_layout.json"},
        {"layout.json", 5, "no GUIComponent under tag 5"},
        {"layout.json", 4242, "no GUIComponent under tag 4242"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.tag));
        // Without this, a message from an earlier case could satisfy the check for this one.
        clearLog();
        ScreenLayout layout;
        EXPECT_FALSE(layout.load(parent, c.file, c.tag));
        EXPECT_EQ(layout.widgets(), nullptr);
        EXPECT_TRUE(logged(c.logs));
        // The count is taken after the load has logged its reason, so a bind on the unloaded
        // layout must return null without adding a "no widget" line.
        const size_t lines = logLines().size();
        EXPECT_EQ(layout.bind("btn_ok"), nullptr);
        EXPECT_EQ(logLines().size(), lines) << "the failed load already said why";
    }
}

} // namespace

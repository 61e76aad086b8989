/*
 * Checks how a JSON layout becomes a tree of nodes and widgets, and how bad input is handled. Most
 * tests read the layout UiFixture has loaded, looking widgets up by name and comparing their
 * fields with what the file holds. One builds its own layout from a string, adds it to the same
 * scene and inspects the draw list. The SceneReaderFiles tests do without that layout and replace
 * the log sink while they read, so it has to be put back before they end.
 */
#include "engine/ui/SceneReader.h"

#include "engine/core/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "tests/engine/ui/UiFixture.h"

using namespace eng;
using namespace eng::ui;

namespace {

class SceneReaderTest : public UiFixture {};

TEST_F(SceneReaderTest, TheTaggedChildCarriesTheRootWidgetAsComponentAndChild) {
    EXPECT_EQ(layout->getName(), "layer_test");
    Node* tagged = layout->getChildByTag(10003);
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(tagged->getName(), "ui");
    EXPECT_EQ(root->getName(), "Panel_Root");
    EXPECT_EQ(root->getParent(), tagged);
    // The root widget is reachable in two ways that must agree: as the tagged node's component and
    // as its child. A node without one, like the child with tag 5, gives null.
    EXPECT_EQ(tagged->getComponent("GUIComponent"), root);
    ASSERT_NE(layout->getChildByTag(5), nullptr);
    EXPECT_EQ(SceneReader::getGUIComponent(layout->getChildByTag(5)), nullptr);
    // A failed cast gives null, which differs from root, so this checks the type and not just the
    // pointer.
    EXPECT_EQ(dynamic_cast<Layout*>(root), root) << "a Panel reads as a layout";
}

TEST_F(SceneReaderTest, WidgetsAreFoundByNameAtAnyDepthAndByTag) {
    const std::pair<const char*, int> cases[] = {{"btn_ok", 7},    {"btn_inner", 8}, {"btn_hidden", 9},
                                                 {"btn_deep", 10}, {"item_2", 22},   {"Label_tip", 12},
                                                 {"Panel_1", 3},   {"img_box", 11}};
    for (auto [name, tag] : cases) {
        Widget* w = Helper::seekWidgetByName(root, name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->getTag(), tag) << name;
        // Searching by name and by tag must lead to the same object, not merely to two with equal
        // fields.
        EXPECT_EQ(Helper::seekWidgetByTag(root, tag), w) << name;
    }
    EXPECT_EQ(Helper::seekWidgetByName(root, "no_such_widget"), nullptr);
    // A null root is allowed and finds nothing, so the result of a failed lookup can be passed
    // straight on.
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "btn_ok"), nullptr);
    Widget* ok = widget("btn_ok");
    ok->setTag(1001); // tags are the code's to change
    // The new tag is found at once, so the search goes by the widgets' present tags and not by
    // those in the file.
    EXPECT_EQ(Helper::seekWidgetByTag(root, 1001), ok);
}

TEST_F(SceneReaderTest, NodeFieldsAreApplied) {
    struct Case {
        const char* name;
        Vec2 position, anchor;
        Size size;
        bool visible, touch;
        int z;
    };
    // Positions are those in the parent, not in the world: btn_deep is at (50, 30) here, while its
    // world position is (550, 50). Label_tip's anchor of (0, 1) makes its box hang down and right
    // from its position.
    const Case cases[] = {
        {"btn_ok", {100, 100}, {0.5f, 0.5f}, {60, 30}, true, true, 2},
        {"Panel_1", {300, 50}, {0, 0}, {200, 150}, true, false, 0},
        {"Panel_hidden", {0, 300}, {0, 0}, {200, 100}, false, false, 0},
        {"btn_deep", {50, 30}, {0.5f, 0.5f}, {60, 30}, true, false, 0},
        {"img_box", {650, 400}, {0.5f, 0.5f}, {120, 60}, true, false, 0},
        {"Label_tip", {150, 300}, {0, 1}, {200, 80}, true, false, 0},
        {"ListView_1", {600, 200}, {0.5f, 0.5f}, {120, 100}, true, false, 0},
        {"pgbar", {400, 440}, {0.5f, 0.5f}, {100, 12}, true, false, 0},
    };
    for (const Case& c : cases) {
        Widget* w = widget(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->getPosition(), c.position) << c.name;
        EXPECT_EQ(w->getAnchorPoint(), c.anchor) << c.name;
        EXPECT_EQ(w->getSize(), c.size) << c.name;
        EXPECT_EQ(w->isVisible(), c.visible) << c.name;
        EXPECT_EQ(w->isTouchEnabled(), c.touch) << c.name;
        EXPECT_EQ(w->getLocalZOrder(), c.z) << c.name;
    }
    EXPECT_EQ(widget("Panel_1")->getOpacity(), 200);
    EXPECT_EQ(widget("img_box")->getColor(), (Color3B{200, 100, 50}));
    auto* panel = widget<Layout>("Panel_1");
    EXPECT_EQ(panel->getBackGroundColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 128);
    EXPECT_FALSE(panel->isClippingEnabled());
}

TEST_F(SceneReaderTest, TypeFieldsAreApplied) {
    auto* ok = widget<Button>("btn_ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTitleText(), "确定");
    auto* box = widget<ImageView>("img_box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isScale9Enabled());
    auto* tip = widget<Text>("Label_tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getString(), "中文换行测试一二三四五六七八九十");
    EXPECT_EQ(tip->getFontSize(), 22);
    // Sixteen full-width characters at size 22 need about 352, so they can't fit in 200. The text
    // has no spaces, so the label has to break between the characters themselves.
    EXPECT_GT(tip->getLabel()->getLineCount(), 1u) << "wraps in its 200-wide box";
    EXPECT_EQ(tip->getColor(), (Color3B{255, 255, 0}));
    auto* digits = widget<TextBMFont>("BitmapLabel_n");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getString(), "10:01");
    ASSERT_NE(digits->getLabel(), nullptr);
    // The bitmap label takes its size from its glyphs: the advances of 1, 0, :, 0 and 1 add up to
    // 45, with a line height of 18.
    EXPECT_EQ(digits->getSize(), Size(8 + 12 + 5 + 12 + 8, 18));
    auto* bar = widget<LoadingBar>("pgbar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 40.0f);
    // Values outside 0 to 100 are clamped when set, so getPercent() never gives back the 120 or
    // the -1.
    bar->setPercent(120);
    EXPECT_EQ(bar->getPercent(), 100.0f);
    bar->setPercent(-1);
    EXPECT_EQ(bar->getPercent(), 0.0f);
    auto* list = widget<ListView>("ListView_1");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isClippingEnabled());
    EXPECT_EQ(list->getItemsMargin(), 10.0f);
    ASSERT_EQ(list->getItems().size(), 4u);
    // Stacked from the top of a 150-high inner container, 10 apart; x as written.
    const float tops[] = {150, 110, 70, 30};
    for (size_t i = 0; i < 4; ++i) {
        Node* item = list->getItem(i);
        EXPECT_EQ(item->getName(), "item_" + std::to_string(i));
        EXPECT_EQ(item->getPosition(), Vec2(60, tops[i] - 15)) << i;
    }
}

TEST_F(SceneReaderTest, WorldPositionsFollowTheParents) {
    // Panel_1 is at (300, 50) with its anchor in the corner, and the button is at (100, 75) inside
    // it, which makes (400, 125). Doubling the panel's scale below doubles only the inner part:
    // 300 + 200 and 50 + 150.
    EXPECT_EQ(widget("btn_inner")->getWorldPosition(), Vec2(400, 125));
    EXPECT_EQ(widget("btn_deep")->getWorldPosition(), Vec2(550, 50));
    // The first item shows at the top of the list's box.
    EXPECT_EQ(widget("item_0")->getWorldPosition(), Vec2(600, 235));
    widget("Panel_1")->setScale(2.0f);
    EXPECT_EQ(widget("btn_inner")->getWorldPosition(), Vec2(500, 200));
}

TEST_F(SceneReaderTest, ScaleRotationAlignmentDirectionAndImageFilesAreRead) {
    // The labels, the list and the bar are invisible, so that of this layout just the two images
    // reach the draw list counted at the end.
    Node* n = SceneReader::createNodeWithJson(
        R"({"type":"Node","children":[{"type":"Node","tag":3,"components":{"GUIComponent":
           {"type":"Panel","name":"Panel_Root","width":800,"height":480,"children":[
            {"type":"ImageView","name":"img_file","x":200,"y":100,"file":"sheet.png",
             "scaleX":-1.5,"scaleY":0.5,"rotation":30},
            {"type":"ImageView","name":"img_frame","x":600,"y":100,"frame":"btn_normal.png","file":"sheet.png"},
            {"type":"Text","name":"Label_r","visible":false,"text":"x","hAlign":"right","vAlign":"bottom"},
            {"type":"Text","name":"Label_c","visible":false,"text":"x","hAlign":"center","vAlign":"center"},
            {"type":"ListView","name":"ListView_h","visible":false,"direction":"horizontal"},
            {"type":"LoadingBar","name":"pgbar_r","visible":false,"direction":"right"}
           ]}}}]})");
    ASSERT_NE(n, nullptr);
    scene->addChild(n);
    Widget* top = SceneReader::getGUIComponent(n->getChildByTag(3));
    auto* fromFile = dynamic_cast<ImageView*>(Helper::seekWidgetByName(top, "img_file"));
    auto* fromFrame = dynamic_cast<ImageView*>(Helper::seekWidgetByName(top, "img_frame"));
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFile->getScaleX(), -1.5f);
    EXPECT_EQ(fromFile->getScaleY(), 0.5f);
    EXPECT_EQ(fromFile->getRotation(), 30.0f);
    // This looks in the cache without loading, so finding the texture shows that reading the
    // layout loaded it. The view has no width or height in the JSON and takes the picture's own
    // size.
    Texture* file = TextureCache::instance().getTexture("sheet.png");
    ASSERT_NE(file, nullptr) << "the image file was loaded";
    EXPECT_EQ(fromFile->getSize(),
              Size(static_cast<float>(file->width()), static_cast<float>(file->height())));
    // img_frame names both a frame and a file, and the size tells which was used: the frame's
    // original size, not that of the whole sheet.
    const Size frameSize =
        SpriteFrameCache::instance().getSpriteFrameByName("btn_normal.png")->getOriginalSize();
    EXPECT_EQ(fromFrame->getSize(), frameSize) << "a frame wins over a file";
    auto* right = dynamic_cast<Text*>(Helper::seekWidgetByName(top, "Label_r"));
    auto* centre = dynamic_cast<Text*>(Helper::seekWidgetByName(top, "Label_c"));
    ASSERT_NE(right, nullptr);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(right->getLabel()->getHorizontalAlignment(), TextHAlignment::Right);
    EXPECT_EQ(right->getLabel()->getVerticalAlignment(), TextVAlignment::Bottom);
    EXPECT_EQ(centre->getLabel()->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(centre->getLabel()->getVerticalAlignment(), TextVAlignment::Center);
    auto* list = dynamic_cast<ListView*>(Helper::seekWidgetByName(top, "ListView_h"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDirection(), ListView::Direction::Horizontal);
    auto* bar = dynamic_cast<LoadingBar*>(Helper::seekWidgetByName(top, "pgbar_r"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::Right);

    // Both draw from the sheet's picture: the file directly, the frame through the sheet.
    layout->setVisible(false);
    Renderer renderer;
    renderer.beginFrame();
    Director::getInstance()->buildDrawList(renderer);
    // One quad for each image. The fixture's layout is hidden first, as its widgets are in the
    // same scene and would add their own.
    ASSERT_EQ(renderer.quadCount(), 2u);
    for (const DrawBatch& b : renderer.batches()) {
        EXPECT_EQ(b.texture->width(), file->width());
    }
}

class SceneReaderFiles : public GameTest {};

TEST_F(SceneReaderFiles, BadFilesAreLoggedAndReadAsNothing) {
    TestHarness harness(std::string(STONEWAKE_TEST_FIXTURES) + "/ui");
    int errors = 0;
    // The sink is a plain function with a user pointer, so the lambda captures nothing and reaches
    // the counter through that pointer. Warnings and lower levels are not counted.
    setLogSink(
        [](LogLevel level, const char*, void* user) {
            if (level == LogLevel::Error) {
                ++*static_cast<int*>(user);
            }
        },
        &errors);
    // A missing file, JSON that stops halfway and a root that is not an object each give null.
    EXPECT_EQ(SceneReader::createNodeWithSceneFile("no_such_layout.json"), nullptr);
    EXPECT_EQ(SceneReader::createNodeWithJson("{\"type\": \"Node\", "), nullptr);
    EXPECT_EQ(SceneReader::createNodeWithJson("[1, 2]"), nullptr);
    // Wrong kinds of values fall back to the defaults.
    Node* n = SceneReader::createNodeWithJson(
        R"({"type":"Node","name":7,"tag":"x","x":"left","children":[{"type":"Node","tag":4,"components":
           {"GUIComponent":{"type":"Button","normal":"missing.png","width":20,"height":10,"color":[1]}}}]})");
    // The sink holds the address of a local, so it is removed before the first assertion that can
    // leave the test; a later log message would otherwise write to a counter that is gone.
    setLogSink(nullptr, nullptr);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getName(), "");
    // A tag that is not a number reads as -1, the same as no tag at all, and a colour with one
    // component instead of three reads as white.
    EXPECT_EQ(n->getTag(), -1);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    Widget* button = SceneReader::getGUIComponent(n->getChildByTag(4));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getSize(), Size(20, 10)) << "a missing frame keeps the file's size";
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getColor(), Color3B::white());
    // The total over all four inputs: the three refused ones and the layout with wrong values and
    // a missing frame.
    EXPECT_EQ(errors, 4);
}

TEST_F(SceneReaderFiles, DeepNestingIsCutNotFollowed) {
    TestHarness harness(std::string(STONEWAKE_TEST_FIXTURES) + "/ui");
    std::string json;
    // The text is well formed, with 5000 nodes each inside the children of the one before, so only
    // its depth is unusual. A reader that recursed for every level could run out of stack.
    for (int i = 0; i < 5000; ++i) {
        json += R"({"type":"Node","children":[)";
    }
    for (int i = 0; i < 5000; ++i) {
        json += "]}";
    }
    // Messages are swallowed here; this test looks only at the tree that comes back.
    setLogSink([](LogLevel, const char*, void*) {}, nullptr);
    Node* n = SceneReader::createNodeWithJson(json);
    setLogSink(nullptr, nullptr);
    // Text that is too deep still gives a node: the upper levels are kept and the rest is left
    // out.
    ASSERT_NE(n, nullptr);
    int depth = 0;
    // Each node holds at most one child, so following the first one measures the full depth.
    // Without the cut it would be 4999.
    for (Node* p = n; !p->getChildren().empty(); p = p->getChildren().front()) {
        ++depth;
    }
    EXPECT_LT(depth, 100);
}

} // namespace

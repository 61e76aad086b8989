// Where the hub's screens place their widgets against each other: the map's page dots between
// the buttons of the bottom bar, the briefing's gifts inside its panel, and the card flip's
// subtitle over whatever page of the map lies behind the popup.
#include "HubTest.h"

#include "engine/render/Image.h"
#include "engine/render/Scale9Sprite.h"

#include <algorithm>
#include <cstdlib>

namespace {

namespace RemoteKey = eng::KeyCode;

eng::Rect worldBox(const eng::Node* n) {
    const eng::Size s = n->getContentSize();
    const eng::Vec2 a = n->convertToWorldSpace({0, 0});
    const eng::Vec2 b = n->convertToWorldSpace({s.width, s.height});
    return eng::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

class HubLayoutTest : public HubTest {
protected:
    eng::Rect box(const char* name) const {
        const eng::Node* n = harness.find(name);
        EXPECT_NE(n, nullptr) << name;
        return n ? worldBox(n) : eng::Rect();
    }
};

TEST_F(HubLayoutTest, TheMapsPageDotsLieMidwayBetweenTheBarracksButtonAndTheStartButtonsFocusFrame) {
    setPassedLevel(11);
    openMap();
    // Down to the treasure hunt, then right past the barracks to the start button.
    for (int k : {RemoteKey::Down, RemoteKey::Down, RemoteKey::Right, RemoteKey::Right}) {
        key(k);
        harness.step(2);
    }
    const eng::Node* frame = nullptr;
    for (const eng::Node* child : harness.find("Panel_3")->getChildren()) {
        if (child->isVisible() && dynamic_cast<const eng::Scale9Sprite*>(child)) {
            frame = child;
        }
    }
    ASSERT_NE(frame, nullptr) << "the start button's focus frame is shown";
    const eng::Rect start = box("btn_kaishizhandou");
    ASSERT_TRUE(worldBox(frame).containsPoint({start.midX(), start.midY()}));

    const float left = box("img_dian1").minX() - box("btn_by").maxX();
    const float right = worldBox(frame).minX() - box("img_dian6").maxX();
    EXPECT_GE(left, 12.0f);
    EXPECT_GE(right, 12.0f);
    EXPECT_LE(std::abs(left - right), 4.0f) << left << " left, " << right << " right";
}

TEST_F(HubLayoutTest, TheBriefingsGiftsStandClearOfThePanelsBorderAndThePowerFigures) {
    setPassedLevel(11);
    openMap();
    ASSERT_TRUE(harness.tapNode("btn_guan2_1"));
    harness.step(20); // the panel has slid in
    const eng::Rect panel = box("Panel_xinxi");
    for (const char* gift : {"btn_libao1", "btn_libao2"}) {
        SCOPED_TRACE(gift);
        const eng::Rect g = box(gift);
        EXPECT_GE(g.minY() - panel.minY(), 8.0f) << "above the bottom border";
        EXPECT_GE(g.minX() - panel.minX(), 8.0f) << "right of the left border";
        for (const char* figure : {"BitmapLabel_wofang", "BitmapLabel_guizi"}) {
            EXPECT_FALSE(g.intersects(box(figure))) << figure;
        }
    }
}

TEST_F(HubLayoutTest, TheCardFlipsSubtitleReadsTheSameWhateverTheMapShowsBehindIt) {
    setPassedLevel(11);
    popWindow = 2;
    openMap();
    harness.step(5);
    ASSERT_NE(pMapScene, nullptr);
    const eng::Rect subtitle = box("Label_tishi");
    eng::Image overMap, overNothing;
    ASSERT_TRUE(harness.render(overMap));
    pMapScene->setVisible(false); // the chapter's banner and its road gone from behind the popup
    ASSERT_TRUE(harness.render(overNothing));

    int worst = 0;
    for (int y = static_cast<int>(subtitle.minY()); y < static_cast<int>(subtitle.maxY()); ++y) {
        for (int x = static_cast<int>(subtitle.minX()); x < static_cast<int>(subtitle.maxX()); ++x) {
            const size_t at =
                (static_cast<size_t>(overMap.height - 1 - y) * static_cast<size_t>(overMap.width) +
                 static_cast<size_t>(x)) *
                4;
            for (size_t c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(overMap.rgba[at + c] - overNothing.rgba[at + c]));
            }
        }
    }
    EXPECT_LE(worst, 8) << "the map shows through behind the subtitle";
}

} // namespace

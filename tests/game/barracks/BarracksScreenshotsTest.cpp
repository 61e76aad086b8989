// The barracks as the player sees them, rendered headless with the remote's focus on each
// screen: pixels are probed where the focus frame, the tab bar's shades, the stars and the
// figure must show. With the variable BARRACKS_SCREENSHOTS set to a folder the pictures are
// also saved there.
#include "BarracksTest.h"

#include "engine/render/Image.h"
#include "game/barracks/BingZhongLayer.h"
#include "game/battle/units/Hero.h"

#include <cstdlib>

namespace {

namespace RemoteKey = eng::KeyCode;

class BarracksScreenshotsTest : public BarracksTest {
protected:
    void shoot(const char* name) {
        ASSERT_TRUE(harness.render(shot_));
        if (const char* dir = std::getenv("BARRACKS_SCREENSHOTS")) {
            eng::savePng(std::string(dir) + "/" + name + ".png", shot_);
        }
    }
    eng::Color4B at(eng::Vec2 p) const {
        const int x = static_cast<int>(p.x), y = shot_.height - 1 - static_cast<int>(p.y);
        const uint8_t* px =
            shot_.rgba.data() +
            (static_cast<size_t>(y) * static_cast<size_t>(shot_.width) + static_cast<size_t>(x)) * 4;
        return {px[0], px[1], px[2], px[3]};
    }
    static bool gold(eng::Color4B c) { return c.r > 220 && c.g > 180 && c.r - c.b > 80; }
    /// The gold band of a focus frame just outside a widget's left edge.
    bool framed(const eng::Node* w) const {
        const eng::Vec2 c = w->getWorldPosition();
        for (int dx = 0; dx < 12; ++dx) {
            if (gold(at(c + eng::Vec2(-w->getContentSize().width / 2 - static_cast<float>(dx), 0)))) {
                return true;
            }
        }
        return false;
    }
    /// Some pixel of the figure's body differs from the backdrop around its feet.
    bool figureDrawn(const eng::Node* figure = nullptr) const {
        const eng::Vec2 feet = (figure ? figure : shown()->displayHero())->getWorldPosition();
        const eng::Color4B backdrop = at(feet + eng::Vec2(-80, 120));
        for (int dy = 20; dy < 140; dy += 4) {
            const eng::Color4B c = at(feet + eng::Vec2(0, static_cast<float>(dy)));
            if (std::abs(c.r - backdrop.r) + std::abs(c.g - backdrop.g) + std::abs(c.b - backdrop.b) > 90) {
                return true;
            }
        }
        return false;
    }

    eng::Image shot_;
};

TEST_F(BarracksScreenshotsTest, TheHeroScreenFramesItsUpgradeButton) {
    seed({{"HEROLV", 32}, {"HEROJINBI", 123456}, {"HERO_UP_SKIN_TYPE", 0}, {"DAOJU_ACTIVE", 1}});
    openBarracks();
    press(RemoteKey::Right);
    press(RemoteKey::Down);
    harness.step(40); // the counters have ticked up
    shoot("barracks_hero");
    EXPECT_TRUE(framed(widget("btn_sj")));
    EXPECT_FALSE(framed(widget("btn_mj")));
    EXPECT_TRUE(gold(at(widget("star7")->getWorldPosition()))) << "level 32: two stars";
    EXPECT_FALSE(gold(at(widget("star8")->getWorldPosition())));
    EXPECT_TRUE(figureDrawn());
}

TEST_F(BarracksScreenshotsTest, TheWeaponsScreenFramesTheSelectedWeapon) {
    seed({{"WEAPON1_LV", 55}, {"HEROJINBI", 40000}});
    openBarracks();
    openTab(2);
    press(RemoteKey::Right);
    press(RemoteKey::Down);
    press(RemoteKey::Down); // the submachine gun, locked
    harness.step(70);       // the list has scrolled, the sword's shot is over
    shoot("barracks_wuqi");
    EXPECT_TRUE(framed(widget("btn_b2")));
    EXPECT_FALSE(visible("btn_sj")) << "a locked weapon offers no upgrade";
    EXPECT_TRUE(figureDrawn());
}

TEST_F(BarracksScreenshotsTest, TheSkillsScreenFramesItsMaxLevelButton) {
    seed({{"SKILL1_LV", 12}, {"HEROJINBI", 40000}, {"SKILL2_JIHUO", 1}, {"SKILL3_JIHUO", 1}});
    openBarracks();
    openTab(4);
    press(RemoteKey::Right);
    press(RemoteKey::Down);
    press(RemoteKey::Left);
    press(RemoteKey::Down);
    harness.step(30); // into the skill
    shoot("barracks_jineng");
    EXPECT_TRUE(framed(widget("btn_mj")));
    EXPECT_FALSE(framed(widget("btn_sj")));
    EXPECT_TRUE(figureDrawn());
}

TEST_F(BarracksScreenshotsTest, TheTroopsScreenFramesTheCannoneersPastTheThirdKind) {
    seed({{"BING4_JIHUO", 1}, {"YONGBING4_LV", 24}, {"HEROJINBI", 40000}});
    openBarracks();
    openTab(1);
    press(RemoteKey::Right);
    press(RemoteKey::Down);
    press(RemoteKey::Down);
    press(RemoteKey::Down); // the cannoneers, the spearmen passed by
    harness.step(40);
    shoot("barracks_yongbing");
    EXPECT_TRUE(framed(widget("btn_b4")));
    EXPECT_TRUE(figureDrawn(static_cast<BingZhongLayer*>(shown())->displayUnit(3)));
}

TEST_F(BarracksScreenshotsTest, TheSuitsScreenFramesThePieceTheHeroTriesOn) {
    seed({{"HERO_UP_SKIN2_JIHUO", 1}, {"HERO_UP_SKIN2_COUNT", 1}, {"HERO_UP_SKIN2_LV", 12}});
    openBarracks();
    openTab(3);
    press(RemoteKey::Right);
    press(RemoteKey::Down);
    press(RemoteKey::Down);
    press(RemoteKey::Down); // the tiger coat, worn now
    harness.step(30);
    shoot("barracks_taozhuang");
    EXPECT_TRUE(framed(widget("btn_b3")));
    EXPECT_TRUE(figureDrawn());
}

TEST_F(BarracksScreenshotsTest, TheItemsScreenFramesTheSellButton) {
    seed({{"DAOJU1_COUNT", 1}, {"DAOJU4_COUNT", 1}, {"SUIPIAN1_COUNT", 6}, {"SUIPIAN2_COUNT", 9}});
    openBarracks();
    openTab(5);
    press(RemoteKey::Right);
    for (int i = 0; i < 5; ++i) {
        harness.tapKey(RemoteKey::Down);
    }
    harness.step(70); // the list has scrolled to its end
    shoot("barracks_daoju");
    EXPECT_TRUE(framed(widget("btn_chushou")));
    EXPECT_TRUE(figureDrawn());
}

} // namespace

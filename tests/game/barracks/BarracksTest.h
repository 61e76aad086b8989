// The base of the barracks' tests: the hub's fresh process (real assets and tables, the sheets
// and animations the title loads, the tutorial done) with what the barracks' figures need, and
// a way in as the map's barracks button takes the player. The cloud is reachable as an account
// that has been synced, so every upload the screens make is a request to count.
#pragma once

#include "engine/io/ScriptedHttpClient.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/barracks/BarracksGlobals.h"
#include "game/barracks/BingYingScene.h"
#include "game/barracks/UpgradeScreen.h"
#include "game/data/CloudGlobals.h"
#include "game/platform/Host.h"
#include "game/platform/JavaCall.h"
#include "tests/game/app/HubTest.h"

#include <tuple>
#include <vector>

/// Records the data points and gives the cloud's address.
class BarracksHost : public Host {
public:
    bool startLogin() override { return false; }
    void androidToast(const std::string&) override {}
    void showSetting() override {}
    void showAgreement() override {}
    void uploadDataPointThree(int event, int a, int b) override { dataPoints.emplace_back(event, a, b); }
    std::string getBaseUrl() override { return "http://cloud.test/"; }
    void exitApp() override {}

    std::vector<std::tuple<int, int, int>> dataPoints;
};

class BarracksTest : public HubTest {
protected:
    BarracksTest() { JavaCall::setHost(&host); }
    ~BarracksTest() override { JavaCall::setHost(nullptr); }

    void SetUp() override {
        HubTest::SetUp();
        loadFigures();
        scriptedHttp();
        baseUrl = "http://cloud.test/";
        DataManager::loginSuccess(42, "");
    }
    /// What the title loads for the hero figure and the flashes.
    static void loadFigures() {
        ASSERT_TRUE(eng::SpriteFrameCache::instance().addSpriteFramesWithFile("publish/ui/ui_tiequan.plist"));
        for (const char* file : {"armature/ani_tiequan.ExportJson", "armature/skillstand_fx.ExportJson",
                                 "armature/ani_zhanshi.ExportJson"}) {
            ASSERT_TRUE(eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file)) << file;
        }
    }

    /// Stores progress values and reads them as the loading screen does.
    void seed(std::initializer_list<std::pair<const char*, int>> values) {
        for (const auto& [key, value] : values) {
            store().setInt(key, value);
        }
        DataManager::loadingLocalData();
    }
    /// From the map, through its barracks button; the hero screen is shown and the frame ended.
    void openBarracks() {
        openMap();
        ASSERT_TRUE(harness.tapNode("btn_by"));
        harness.step(2);
        ASSERT_NE(pBingYingScene, nullptr);
    }
    /// Straight into the barracks on a tab, as the map's button would and a touch on the tab.
    void enterBarracks(int tab = BingYingScene::kHeroTab) {
        eng::Director::getInstance()->runWithScene(BingYingScene::screenOf(BingYingScene::kHeroTab));
        eng::Director::getInstance()->setTopLayer(BingYingScene::getInstace());
        harness.step(2);
        ASSERT_NE(pBingYingScene, nullptr);
        if (tab != BingYingScene::kHeroTab) {
            openTab(tab);
        }
    }
    /// Opens a tab as a touch would and lets its slide end.
    void openTab(int tab) {
        ASSERT_TRUE(harness.tapNode("btn" + std::to_string(tab + 1)));
        harness.step(kSlideFrames);
    }
    /// A key of the remote, then time for any slide it starts to end.
    void press(int code) {
        harness.tapKey(code);
        harness.step(kSlideFrames);
    }
    /// A touch on a widget of the screen or the tab bar (the first visible, touchable one).
    void touch(const std::string& name) {
        ASSERT_TRUE(harness.tapNode(name)) << name;
        harness.step();
    }
    /// Scrolls the list so that the entry can be touched.
    void bringIntoView(int entry) {
        auto* list = dynamic_cast<eng::ui::ListView*>(widget("ListView_68"));
        int entries = 0;
        while (shown()->entryButton(entries)) {
            ++entries;
        }
        if (list && entries > 1) {
            list->jumpToPercentVertical(100.0f * static_cast<float>(entry) / static_cast<float>(entries - 1));
        }
    }
    /// A touch on an entry of the list, scrolled into view first.
    void choose(int entry) {
        bringIntoView(entry);
        touch("btn_b" + std::to_string(entry + 1));
        ASSERT_EQ(shown()->selectedIndex(), entry);
    }
    /// The text of a label of either kind; "?" when there is no label of that name.
    std::string text(const std::string& name) const {
        eng::ui::Widget* w = widget(name);
        if (auto* t = dynamic_cast<eng::ui::Text*>(w)) {
            return t->getString();
        }
        if (auto* b = dynamic_cast<eng::ui::TextBMFont*>(w)) {
            return b->getString();
        }
        return "?";
    }
    bool visible(const std::string& name) const {
        eng::Node* n = harness.find(name);
        return n && n->isVisible();
    }
    static UpgradeScreen* shown() { return BingYingScene::screenBelow(); }
    /// Uploads of the save document sent so far.
    size_t uploads() {
        size_t n = 0;
        for (const eng::HttpClient::Request& r : scriptedHttp().requests()) {
            n += r.method == eng::HttpClient::Method::Post ? 1 : 0;
        }
        return n;
    }

    static constexpr int kSlideFrames = 22; // a tab's 0.3 s slide and a little
    BarracksHost host;
};

// The base of the hub's tests: a fresh process with the real assets and tables, the sheets and
// animations the title loads for the screens after it, a fixed calendar day, and by default a
// player who has finished the UI tutorial and taken today's login reward, so no popup opens
// unless a test asks for it. The map is opened as the title's start button opens it.
#pragma once

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include "game/app/AppGlobals.h"
#include "game/app/BaseScene.h"
#include "game/app/MapScene.h"
#include "game/battle/FightScene.h"
#include "game/data/ConfigLoader.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/rewards/UIGuideLayer.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include "engine/core/EventListener.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

class HubTest : public GameTest {
protected:
    static constexpr const char* kToday = "20260110";

    void SetUp() override {
        for (const char* sheet :
             {"publish/ui/ui_tv_focus.plist", "publish/ui/ui_supply.plist", "publish/ui/ui_all.plist",
              "publish/ui/ui_all_2.plist", "publish/ui/ui_btn1.plist"}) {
            ASSERT_TRUE(eng::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet)) << sheet;
        }
        for (const char* file : {"armature/ani_guan.ExportJson", "armature/ani_dian.ExportJson",
                                 "armature/ani_btfx.ExportJson", "armature/ani_duigou.ExportJson",
                                 "armature/ani_xiaoshou.ExportJson", "armature/ani_chenggong.ExportJson"}) {
            ASSERT_TRUE(eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file)) << file;
        }
        ConfigLoader::loadAll();
        eng::Clock::setToday({2026, 1, 10});
        store().setInt("UISTAGE", UIGUIDE_DONE);
        store().setText("LOGINDATE", kToday);
        DataManager::loadingLocalData();
    }

    /// Stores the progress and reads it as the loading screen does.
    void setPassedLevel(int passed) {
        store().setInt("PASSED_LEVEL", passed);
        DataManager::loadingLocalData();
    }

    /// The map as the title's start button opens it, with the hub entered over it.
    void openMap() {
        clearLog();
        eng::Director::getInstance()->runWithScene(MapScene::scene());
        harness.step(2);
        EXPECT_EQ(errors(), std::vector<std::string>{}) << "every widget and picture of the pages was found";
    }

    void key(int code) { harness.tapKey(code); }

    /// Every integer the store holds, by key.
    static std::map<std::string, int> storedInts() {
        std::map<std::string, int> ints;
        for (const eng::KeyValueStore::Entry& e : store().entries()) {
            if (e.intValue) {
                ints[e.key] = *e.intValue;
            }
        }
        return ints;
    }
    /// The integers that differ from an earlier snapshot, with their new values.
    static std::map<std::string, int> changedSince(const std::map<std::string, int>& before) {
        std::map<std::string, int> changed;
        for (const auto& [k, v] : storedInts()) {
            auto it = before.find(k);
            if (it == before.end() || it->second != v) {
                changed[k] = v;
            }
        }
        return changed;
    }

    /// Records the keys released that reach the running screen past the hub.
    struct KeyProbe {
        std::vector<int> heard;
    };
    /// Listens on the running scene, below everything the screens put there.
    KeyProbe& probeKeys() {
        probe_.heard.clear();
        eng::Node* ear = eng::Node::create();
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](int code, eng::Event*) { probe_.heard.push_back(code); };
        ear->addEventListener(keys);
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        s->addChild(ear, -100);
        return probe_;
    }

    /// The running screen's layer (the incoming one while a transition plays).
    static eng::Node* screen() {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        if (auto* t = dynamic_cast<eng::TransitionScene*>(s)) {
            s = t->getInScene();
        }
        if (s) {
            for (eng::Node* child : s->getChildren()) {
                if (dynamic_cast<eng::Layer*>(child)) {
                    return child;
                }
            }
        }
        return nullptr;
    }
    /// The battle the pages opened, as "FightScene::scene(s, t)", or "" while none runs.
    static std::string battleOpened() {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        if (auto* t = dynamic_cast<eng::TransitionScene*>(s)) {
            s = t->getInScene();
        }
        if (!s || !dynamic_cast<FightScene*>(s->getChildByTag(FightScene::kLayerTag))) {
            return "";
        }
        return "FightScene::scene(" + std::to_string(sceneid) + ", " + std::to_string(taskid) + ")";
    }
    eng::ui::Widget* widget(const std::string& name) const {
        return dynamic_cast<eng::ui::Widget*>(harness.find(name));
    }

    TestHarness harness;

private:
    KeyProbe probe_;
};

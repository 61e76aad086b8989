// The base of the shared widgets' tests: a fresh process with the real assets, a running scene
// holding one screen layer, the battle sheet the move controls draw from and the celebration
// animations registered as the title registers them.
#pragma once

#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>

class WidgetsTest : public GameTest {
protected:
    void SetUp() override {
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("publish/ui/ui_zhandou.plist");
        for (const char* file : {"armature/ani_btfx.ExportJson", "armature/ani_chenggong.ExportJson",
                                 "armature/ani_zhanshi.ExportJson"}) {
            ASSERT_TRUE(eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file)) << file;
        }
        scene = eng::Scene::create();
        screen = eng::Layer::create();
        scene->addChild(screen);
        eng::Director::getInstance()->runWithScene(scene);
        harness.step();
    }

    TestHarness harness;
    eng::Scene* scene = nullptr;
    eng::Layer* screen = nullptr;
};

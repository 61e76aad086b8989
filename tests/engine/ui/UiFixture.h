// Boots the headless director with the UI fixtures as the assets (a sheet, a bitmap font and a
// layout), and runs a scene holding the layout over a catch-all touch listener that records
// every touch no widget took.
#pragma once

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/SceneReader.h"
#include "engine/ui/Widget.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class UiFixture : public GameTest {
protected:
    void SetUp() override {
        harness = std::make_unique<TestHarness>(std::string(STONEWAKE_TEST_FIXTURES) + "/ui");
        ASSERT_TRUE(eng::SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
        scene = eng::Scene::create();
        catchAll = eng::Node::create();
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            fellThrough.push_back(t->location);
            return true;
        };
        catchAll->addEventListener(listener);
        scene->addChild(catchAll, -100);
        layout = eng::ui::SceneReader::createNodeWithSceneFile("layout.json");
        ASSERT_NE(layout, nullptr);
        scene->addChild(layout);
        root = eng::ui::SceneReader::getGUIComponent(layout->getChildByTag(10003));
        ASSERT_NE(root, nullptr);
        eng::Director::getInstance()->runWithScene(scene);
        harness->step();
    }
    template <typename T = eng::ui::Widget>
    T* widget(const std::string& name) const {
        return dynamic_cast<T*>(root->findWidgetByName(name));
    }

    std::unique_ptr<TestHarness> harness;
    eng::Scene* scene = nullptr;
    eng::Node* catchAll = nullptr;
    eng::Node* layout = nullptr;
    eng::ui::Widget* root = nullptr;
    std::vector<eng::Vec2> fellThrough;
};

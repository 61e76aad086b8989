/*
 * Puts a title and a building-in-progress hint into the director's top layer and turns the Back
 * key into a return to the level map. showTopLayer wraps the layer in a scene of its own; the key
 * listener set up in init then leads Back through toMapScene, which empties the top layer before
 * it swaps the running scene.
 */
#include "game/app/StandInBarracks.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Scene.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "game/app/MapScene.h"

namespace {
constexpr eng::Color3B kParchment{243, 230, 196};
constexpr eng::Color3B kGoldLight{255, 243, 160};
} // namespace

void StandInBarracks::showTopLayer() {
    eng::Scene* scene = eng::Scene::create();
    auto* bar = new StandInBarracks();
    bar->init();
    bar->autorelease();
    scene->addChild(bar);
    eng::Director::getInstance()->setTopLayer(scene);
}

void StandInBarracks::hideTopLayer() {
    eng::Director* director = eng::Director::getInstance();
    if (eng::Node* top = director->getTopLayer()) {
        top->removeAllChildren();
        top->onExit();
    }
    director->setTopLayer(nullptr);
}

void StandInBarracks::toMapScene() {
    // The top layer is set on the director apart from the running scene, so it is cleared here by
    // its own call.
    hideTopLayer();
    eng::Director::getInstance()->replaceScene(MapScene::scene());
}

bool StandInBarracks::init() {
    eng::Layer::init();
    // The bar art is optional: when the frame gives no sprite, the title and hint are still added.
    if (eng::Sprite* bar = eng::Sprite::createWithSpriteFrameName("ui_hub_topbar.png")) {
        bar->setPosition(400, 448);
        addChild(bar);
    }
    auto* title = eng::LabelTTF::create("兵营", "Arial", 30);
    title->setPosition(400, 450);
    title->setColor(kGoldLight);
    addChild(title, 1);
    auto* hint = eng::LabelTTF::create("兵营正在修建中，按返回键回到关卡地图", "Arial", 20);
    hint->setPosition(400, 60);
    hint->setColor(kParchment);
    addChild(hint, 1);

    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    return true;
}

void StandInBarracks::onKeyReleased(int code, eng::Event* event) {
    if (code == eng::KeyCode::Back) {
        toMapScene();
        return;
    }
    event->stopPropagation();
}

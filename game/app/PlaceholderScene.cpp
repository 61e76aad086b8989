/*
 * Shows a plain screen with three centred lines of text and waits for Back. The static scene
 * function wraps the layer that create builds, and the layer's key listener replaces the running
 * scene with the title.
 */
#include "game/app/PlaceholderScene.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/app/AppGlobals.h"
#include "game/app/SplashScene.h"

namespace {

constexpr eng::Color3B kNight{20, 29, 51};
constexpr eng::Color3B kParchment{243, 230, 196};

// Wraps the text at 720 wide and leaves the height open; y is the label's position from the bottom
// of the design area.
eng::LabelTTF* addLine(eng::Node* parent, const std::string& text, float size, float y) {
    eng::LabelTTF* label =
        eng::LabelTTF::create(text, "Arial", size, eng::Size(720, 0), eng::TextHAlignment::Center);
    label->setPosition(eng::Director::kDesignWidth / 2, y);
    label->setColor(kParchment);
    parent->addChild(label, 1);
    return label;
}

} // namespace

eng::Scene* PlaceholderScene::scene(const std::string& title, const std::string& screenName) {
    eng::Scene* s = eng::Scene::create();
    s->addChild(create(title, screenName));
    return s;
}

// The new layer is handed to the autorelease pool, so a caller must add it to a parent or retain
// it to keep it.
PlaceholderScene* PlaceholderScene::create(const std::string& title, const std::string& screenName) {
    auto* layer = new PlaceholderScene();
    layer->initWithScreen(title, screenName);
    layer->autorelease();
    return layer;
}

bool PlaceholderScene::initWithScreen(const std::string& title, const std::string& screenName) {
    eng::Layer::init();
    screenName_ = screenName;
    // A single white pixel stretched over the design area; being white, it takes on exactly the
    // colour set below.
    eng::Sprite* background =
        eng::Sprite::createWithTexture(eng::Texture::createSolid(1, 1, 255, 255, 255, 255));
    background->setScale(eng::Director::kDesignWidth, eng::Director::kDesignHeight);
    background->setPosition(eng::Director::kDesignWidth / 2, eng::Director::kDesignHeight / 2);
    background->setColor(kNight);
    addChild(background, 0);
    addLine(this, title, 40, 300);
    addLine(this, screenName, 26, 240);
    addLine(this, "这个画面还在制作中。按返回键回到标题画面。", 22, 150);
    ENG_LOG_INFO("placeholder for %s", screenName.c_str());

    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    return true;
}

void PlaceholderScene::onKeyReleased(int code, eng::Event* event) {
    // Every released key ends here, not just Back, so listeners further down don't see it.
    event->stopPropagation();
    if (code == eng::KeyCode::Back) {
        // The title reads this while it is built.
        fromMapScene = 1;
        // If the title can't be built, this screen stays and the flag is put back to 0, so that it
        // doesn't claim a return that never happened.
        if (eng::Scene* title = SplashScene::scene()) {
            eng::Director::getInstance()->replaceScene(title);
        } else {
            fromMapScene = 0;
        }
    }
}

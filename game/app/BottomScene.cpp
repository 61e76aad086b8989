/*
 * Builds the background from a sprite sheet and a layout, and hands its scene to the director as
 * the bottom layer. pBottomScene marks the one in place: getInstace returns its scene again while
 * it has a parent, and hideBottomLayer clears it.
 */
#include "game/app/BottomScene.h"

#include "engine/core/Director.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ScreenLayout.h"
#include "game/app/AppGlobals.h"

namespace {
constexpr const char* kSheet = "publish/ui/ui_start.plist";
constexpr const char* kLayoutFile = "publish/layer_uibg.json";
} // namespace

eng::Scene* BottomScene::getInstace() {
    if (pBottomScene && pBottomScene->getParent()) {
        return static_cast<eng::Scene*>(pBottomScene->getParent());
    }
    eng::Scene* scene = eng::Scene::create();
    // Without its picture the background is an empty layer: the pages in front still work.
    BottomScene* background = eng::initOrNull(new BottomScene());
    if (background) {
        scene->addChild(background);
        pBottomScene = background;
    }
    return scene;
}

void BottomScene::showBottomLayer() {
    eng::Director::getInstance()->setBottomLayer(getInstace());
}

void BottomScene::hideBottomLayer() {
    if (pBottomScene) {
        if (eng::Node* scene = pBottomScene->getParent()) {
            // From here on pBottomScene is not dereferenced: removing the children may destroy the
            // background, whose destructor clears the pointer.
            scene->removeAllChildren();
            scene->onExit();
        }
        eng::Director::getInstance()->setBottomLayer(nullptr);
        pBottomScene = nullptr;
    }
    // Stands outside the test because init loads the sheet before the layout: a failed layout
    // leaves frames to drop but no background.
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheet);
}

BottomScene::~BottomScene() {
    if (pBottomScene == this) {
        pBottomScene = nullptr;
    }
}

bool BottomScene::init() {
    eng::Layer::init();
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    layout.widgets()->setTouchEnabled(false);
    return true;
}

// The battlefield (three tiled maps, the middle ground and the two gates) and the camera: the
// battle layer itself, moved to follow the hero, panned by the tutorial, zoomed by attacks and
// shaken by heavy blows.
#include "game/battle/FightScene.h"

#include "engine/core/Director.h"
#include "engine/core/EaseActions.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/tiled/TMXLayer.h"
#include "engine/tiled/TMXTiledMap.h"
#include "game/battle/Shake.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kTutorialMap = 1;
constexpr int kBackdropZ = 1;
constexpr int kFarZ = 2;
constexpr int kMiddleZ = 4;
// Units are added with their y as their z (see placeGuideUnit), so a unit with y between 10 and
// 999 draws over the back half of a gate and under its front half, while the ground map at 1999
// covers both. Moving one of these numbers changes what hides what.
constexpr int kGroundZ = 1999;
constexpr int kGateBackZ = 10;
constexpr int kGateFrontZ = 999;
constexpr float kBackdropX = -32.0f;
constexpr int kMiddleCapacity = 20;
constexpr float kZoomScale = 1.3f;
constexpr float kZoomSeconds = 0.1f;
constexpr const char* kPanTimer = "updateMoveToViewpoint";

std::string mapFile(int number, int layer) {
    return "map/scene" + std::to_string(number) + "_" + std::to_string(layer) + ".tmx";
}

std::string gateFrame(int number, const char* side, int part) {
    return "scene_" + std::to_string(number) + "_" + side + "_" + std::to_string(part) + ".png";
}

/// Whether every file and gate picture of a map number is there to build from.
bool mapIsComplete(int number) {
    // These are the three layers initMap loads from files. Layer 3 is left out because the middle
    // ground comes from one shared picture, whatever the map number.
    for (int layer : {4, 2, 1}) {
        if (!eng::FileUtils::exists(mapFile(number, layer))) {
            return false;
        }
    }
    for (const char* side : {"wf", "df"}) {
        for (int part : {1, 2}) {
            if (!eng::SpriteFrameCache::instance().getSpriteFrameByName(gateFrame(number, side, part))) {
                return false;
            }
        }
    }
    return true;
}

// Gives null when the frame is missing, so the gate members may be null. The anchor is the lower
// left corner, so `at` is where that corner goes.
eng::Sprite* gateSprite(eng::Node* battle, const std::string& frame, float scale, eng::Vec2 at, int z,
                        bool setScale) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        return nullptr;
    }
    if (setScale) {
        sprite->setScale(scale);
    }
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(at);
    battle->addChild(sprite, z);
    return sprite;
}

} // namespace

// Only a normal battle (gameMode 1) takes its map from the task table. A map with any piece
// missing is replaced whole by map 1, so that layers and gates of different maps never mix; map 1
// itself is not checked, as there is nothing further to fall back to.
void FightScene::initMap() {
    int number = gameMode == 1 ? TaskData[sceneid][taskid].MAPTYPE : kTutorialMap;
    if (number != kTutorialMap && !mapIsComplete(number)) {
        ENG_LOG_ERROR("FightScene: map %d of scene %d, task %d is missing; using map %d", number, sceneid,
                      taskid, kTutorialMap);
        number = kTutorialMap;
    }
    mapNumber = number;

    groundMap = eng::TMXTiledMap::create(mapFile(number, 4));
    farMap = eng::TMXTiledMap::create(mapFile(number, 2));
    backdropMap = eng::TMXTiledMap::create(mapFile(number, 1));
    for (eng::TMXTiledMap* map : {groundMap, farMap, backdropMap}) {
        setMapAntiAlias(map);
    }
    addChild(backdropMap, kBackdropZ);
    addChild(farMap, kFarZ);
    addChild(groundMap, kGroundZ);
    groundMap->setScale(1.0f);
    farMap->setScale(1.0f);
    groundMap->setPosition(0, -32);
    farMap->setPosition(0, 320);
    backdropMap->setPosition(kBackdropX, 360);

    // Camera clamping and the placing of tutorial units from the field's right end both read this
    // width, so the map has to be built before either runs.
    fieldWidth = groundMap->getContentSize().width;
    groundLevel = static_cast<float>(static_cast<double>(visibleSize.height) * 0.46);

    ownGateFront = gateSprite(this, gateFrame(number, "wf", 1), 1.0f, {-32, 13}, kGateFrontZ, true);
    ownGateBack = gateSprite(this, gateFrame(number, "wf", 2), 1.0f, {14, 29}, kGateBackZ, true);
    enemyGateFront = gateSprite(this, gateFrame(number, "df", 1), 1.0f, {1906, 0}, kGateFrontZ, false);
    enemyGateBack = gateSprite(this, gateFrame(number, "df", 2), 1.0f, {1799, 0}, kGateBackZ, false);

    initSpriteMap();
}

void FightScene::setMapAntiAlias(eng::TMXTiledMap* tiledMap) {
    for (eng::Node* child : tiledMap->getChildren()) {
        if (auto* layer = dynamic_cast<eng::TMXLayer*>(child)) {
            if (eng::Texture* texture = layer->getTexture()) {
                texture->setFilter(eng::Texture::Filter::Linear);
            }
        }
    }
}

void FightScene::initSpriteMap() {
    midBatch = eng::SpriteBatchNode::create("map/sceneall.png", kMiddleCapacity);
    if (!midBatch) {
        return;
    }
    addChild(midBatch, kMiddleZ);
    midSprite1 = eng::Sprite::createWithSpriteFrameName("scene1_3_1.png");
    midSprite2 = eng::Sprite::createWithSpriteFrameName("scene1_3_2.png");
    float x = 0;
    for (eng::Sprite* sprite : {midSprite1, midSprite2}) {
        if (sprite) {
            sprite->setAnchorPoint({0, 0});
            sprite->setPosition(x, 0);
            midBatch->addChild(sprite);
        }
        // Set even when the first picture is missing, so the second keeps its place.
        x = 1024;
    }
}

// Scrolls by moving the whole layer the opposite way, after clamping the centre so that no view
// reaches past the field. With a 960 wide window and a 2400 wide field, a point at x 100 is
// clamped to 480 and gives offset 0, x 1000 gives -520, and x 2300 is clamped to 1920 and gives
// -1440.
void FightScene::setViewpointCenter(eng::Vec2 point) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float halfW = win.width / 2;
    const float halfH = win.height / 2;
    float x = std::trunc(std::max(point.x, halfW));
    float y = std::trunc(std::max(point.y, halfH));
    x = std::trunc(std::min(x, fieldWidth - halfW));
    y = std::trunc(std::min(y, visibleSize.height - halfH));
    const eng::Vec2 offset(halfW - x, halfH - y);
    // viewOffset still holds the previous call's offset here, since it is stored last. At offset
    // -520 the far map is put at +52 inside the layer, so it scrolls at nine tenths of the
    // ground's speed.
    if (viewOffset.x < 0 && farMap) {
        farMap->setPositionX(offset.x / -10.0f);
    }
    setPosition(offset);
    if (backdropMap) {
        // Cancels the layer's own movement, so the backdrop stands still on screen. It reads the
        // layer's position and must therefore follow setPosition.
        backdropMap->setPositionX(kBackdropX - getPositionX());
    }
    viewOffset = offset;
}

void FightScene::updatePosition(float) {
    // The follow sets an absolute position each time, which would fight a shake's moves or a zoom
    // in progress.
    if (!cameraHold && !shaking && !zooming) {
        setViewpointCenter(hero->getPosition());
    }
}

// Pans from cameraPoint, which must already hold the current centre, as the tutorial's boss scene
// sets it. The horizontal distance alone decides the length: 800 gives 801 * 50 / 800, cut to 50
// steps, or about 0.8 seconds. Touch stays locked until the last step.
void FightScene::moveToViewpoint(eng::Vec2 target) {
    touchLock();
    cameraDelta = target - cameraPoint;
    // A pan shorter than one step's worth would get no step and never end: it takes one.
    panSteps = std::max(1, static_cast<int>((std::fabs(cameraDelta.x) + 1.0f) * 50.0f / 800.0f));
    panStep = 1;
    schedule([this](float dt) { updateMoveToViewpoint(dt); }, kPanTimer, 0.016f, eng::kRepeatForever, 0.01f);
}

void FightScene::updateMoveToViewpoint(float) {
    const float share = static_cast<float>(panStep) / static_cast<float>(panSteps);
    setViewpointCenter(cameraPoint + cameraDelta * share);
    // On the last step the share is exactly 1, so the pan ends on its target without rounding
    // drift.
    if (panStep >= panSteps) {
        unschedule(kPanTimer);
        touchUnLock();
        cameraPoint = cameraPoint + cameraDelta;
        // State 5 at step 1 is the tutorial waiting for its pan to the hero; step 2 lets the
        // script move on. Other pans leave the script alone.
        if (guideState == 5 && guideStep == 1) {
            guideStep = 2;
        }
        return;
    }
    panStep += 1;
}

// The flag stays up after the zoom has finished, and only the end of zoomOutFromPoint's action
// clears it. Without that second call the camera would no longer follow the hero.
void FightScene::zoomInToPoint(eng::Vec2 point) {
    zooming = true;
    setAnchorPoint({(point.x + 300.0f) / visibleSize.width, 0.4f});
    runCameraAction(kZoomIn);
}

void FightScene::zoomOutFromPoint() {
    runCameraAction(kZoomOut);
}

void FightScene::zoomCB(eng::Node*) {
    zooming = false;
    setAnchorPoint({0.5f, 0.5f});
}

void FightScene::runCameraAction(int which) {
    // A reference to the slot, so the action built below is stored for the next run.
    eng::Action*& action = cameraActions_[which];
    if (!action) {
        auto then = [this](void (FightScene::*callback)(eng::Node*)) {
            return eng::CallFuncN::create([this, callback](eng::Node* n) { (this->*callback)(n); });
        };
        switch (which) {
        case kShakeRight:
            // Ten right and ten back, so the layer ends where it began.
            action = eng::Sequence::create(eng::MoveBy::create(0.02f, {10, 0}),
                                           eng::EaseBounceOut::create(eng::MoveBy::create(0.1f, {-10, 0})),
                                           then(&FightScene::shakeCallbackN));
            break;
        case kShakeDown:
            action = eng::Sequence::create(Shake::create(0.3f, 20.0f), then(&FightScene::shakeCallbackN));
            break;
        case kShakeBig:
            action = eng::Sequence::create(Shake::create(0.5f, 30.0f), then(&FightScene::shakeCallbackN));
            break;
        case kZoomIn:
            // No callback here: the zoomed view holds until the zoom out.
            action = eng::ScaleTo::create(kZoomSeconds, kZoomScale);
            break;
        default:
            action =
                eng::Sequence::create(eng::ScaleTo::create(kZoomSeconds, 1.0f), then(&FightScene::zoomCB));
            break;
        }
        // The slot keeps its own reference, or the action would be freed once it stopped running;
        // releaseCameraActions gives it back.
        action->retain();
    }
    // Each camera move is made once and run again; one still running starts over.
    stopAction(action);
    runAction(action);
}

void FightScene::releaseCameraActions() {
    for (eng::Action*& action : cameraActions_) {
        if (action) {
            action->release();
            // An emptied slot makes runCameraAction build the action anew instead of running a
            // released one.
            action = nullptr;
        }
    }
}

// One flag serves all three shakes, so a blow during any of them is ignored, even a heavier one.
// It is cleared by the last step of the sequence; stopping the action early would leave it set,
// blocking later shakes and the camera's follow.
void FightScene::playShakeRight() {
    if (shaking) {
        return;
    }
    shaking = true;
    runCameraAction(kShakeRight);
}

void FightScene::playShakeDown() {
    if (shaking) {
        return;
    }
    shaking = true;
    runCameraAction(kShakeDown);
}

void FightScene::playShakeBig() {
    if (shaking) {
        return;
    }
    shaking = true;
    runCameraAction(kShakeBig);
}

// From the next update the camera follows the hero again, which also removes any shift left by the
// shake.
void FightScene::shakeCallbackN(eng::Node*) {
    shaking = false;
}

/*
 * Builds a scene in which one armature file supplies both figures and the second is driven by its
 * own animation events. init() creates the backdrop, tiled strip, figures and sparks, then hooks
 * two callbacks to the fighter's animation before starting it. The completion callback keeps the
 * attack going, and the frame callback moves the particle emitter. Nothing runs per frame in the
 * scene itself.
 */
#include "tests/engine/demo/AnimDemoScene.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tiled/TMXTiledMap.h"

using namespace eng;

namespace {
constexpr float kGround = 128.0f; // top of the tiled strip
} // namespace

AnimDemoScene* AnimDemoScene::create() {
    auto* s = new AnimDemoScene();
    s->init();
    s->autorelease();
    return s;
}

bool AnimDemoScene::init() {
    Scene::init();
    const Size size = getContentSize();
    Sprite* sky = Sprite::createWithTexture(Texture::createSolid(1, 1, 255, 255, 255, 255));
    sky->setScale(size.width, size.height);
    sky->setPosition(size.width / 2, size.height / 2);
    sky->setColor({34, 40, 72});
    addChild(sky, -10);

    addChild(TMXTiledMap::create("demo/demo_strip.tmx"), 0);

    // Registered before either create() call, since both figures are made by name from this file's
    // data.
    ArmatureDataManager::getInstance()->addArmatureFileInfo("demo/demo_walker.ExportJson");
    Armature* walker = Armature::create("demo_walker");
    walker->setPosition(260, kGround);
    walker->setScale(1.3f);
    walker->getAnimation()->play("walk");
    addChild(walker, 2);

    fighter_ = Armature::create("demo_walker");
    fighter_->setPosition(540, kGround);
    fighter_->setScale(-1.3f, 1.3f); // mirrored about its feet, facing the walker
    addChild(fighter_, 2);

    sparks_ = ParticleSystem::create("demo/demo_sparks.plist");
    // Sparks already in flight stay where they were thrown when the emitter moves to the next hit.
    sparks_->setPositionType(ParticleSystem::PositionType::Relative);
    sparks_->setPosition(470, kGround + 150);
    addChild(sparks_, 3);

    fighter_->getAnimation()->setMovementEventCallFunc(
        [](Armature* a, MovementEventType type, const std::string&) {
            if (type == COMPLETE) {
                a->getAnimation()->play("attack"); // again, from inside its own completion
            }
        });
    fighter_->getAnimation()->setFrameEventCallFunc([this](Bone* bone, int event, int, int) {
        if (bone->getArmature()->getArmatureData()->eventName(event) == "hit") {
            // The sword's tip (70 along its bone), placed in this scene.
            const Armature* a = bone->getArmature();
            // The bone's transform applies first, then the armature's, so the mirroring is
            // included. The result suits setPosition() because sparks_ is a direct child of the
            // scene.
            sparks_->setPosition(
                (a->getSkeletonToParentTransform() * bone->getArmatureTransform()).apply({0, -70}));
        }
    });
    fighter_->getAnimation()->play("attack");
    return true;
}

#include "game/barracks/UpgradeAni.h"

#include "engine/anim/Armature.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"

#include <memory>

namespace {

constexpr const char* kArmature = "ani_zhanshi";
constexpr const char* kMovement = "zhanshi";
constexpr const char* kParticles = "armature/particle_zhanshi.plist";
constexpr int kBurstZ = 8;
constexpr int kSparksZ = 9;
constexpr float kSpeed = 0.8f;
// The burst's centre sits a little below the figure's anchor.
constexpr float kDrop = 6.0f;

} // namespace

struct UpgradeAni::ArmatureHold {
    explicit ArmatureHold(UpgradeAni* a) : ani(a) { ani->retain(); }
    ArmatureHold(const ArmatureHold&) = delete;
    ArmatureHold& operator=(const ArmatureHold&) = delete;
    // Runs when the armature drops its callback: after the burst completed, or while the
    // armature itself is being destroyed, when nothing in the tree may be touched any more.
    ~ArmatureHold() {
        ani->armature_ = nullptr;
        ani->particle_.reset();
        ani->release();
    }
    UpgradeAni* ani;
};

UpgradeAni* UpgradeAni::create(eng::Node* parent, eng::Vec2 position) {
    if (!parent) {
        ENG_LOG_ERROR("UpgradeAni: no screen to flash on");
        return nullptr;
    }
    eng::Armature* armature = eng::Armature::create(kArmature);
    if (!armature->getArmatureData()) {
        return nullptr; // Armature::create has logged it; an empty armature would never end.
    }
    auto* ani = new UpgradeAni();
    ani->armature_ = armature;
    armature->setPosition(position.x, position.y - kDrop);
    parent->addChild(armature, kBurstZ);

    ani->particle_ = eng::ParticleSystem::create(kParticles);
    ani->particle_->setPosition(armature->getPosition());
    parent->addChild(ani->particle_.get(), kSparksZ);

    eng::ArmatureAnimation* animation = armature->getAnimation();
    animation->setSpeedScale(kSpeed);
    auto hold = std::make_shared<ArmatureHold>(ani);
    animation->setMovementEventCallFunc([hold](eng::Armature*, eng::MovementEventType type,
                                               const std::string&) { hold->ani->onMovementEvent(type); });
    animation->play(kMovement);
    // From here the armature's callback is the only lasting owner.
    ani->autorelease();
    return ani;
}

void UpgradeAni::onMovementEvent(eng::MovementEventType type) {
    if (type != eng::COMPLETE || !armature_) {
        return;
    }
    eng::Armature* armature = armature_;
    armature->removeFromParent();
    if (particle_) {
        particle_->removeFromParent();
    }
    // Dropping the callback from inside it is safe: the running call keeps it alive until it
    // returns, and then the hold it carries lets go of this object.
    armature->getAnimation()->setMovementEventCallFunc(nullptr);
}

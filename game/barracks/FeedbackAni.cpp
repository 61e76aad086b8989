#include "game/barracks/FeedbackAni.h"

#include "engine/anim/Armature.h"

#include <array>

namespace {

// By kind.
constexpr std::array<const char*, 11> kMovements = {"goumai",   "lingqu_1", "lingqu_2", "lingqu_3",
                                                    "lingqu_4", "lingqu_5", "lingqu_6", "lingqu_7",
                                                    "xunbao",   "shengji",  "lingqu"};
constexpr float kSpeed = 0.8f;
const eng::Vec2 kScreenCentre{400, 240};

} // namespace

FeedbackAni* FeedbackAni::create() {
    auto* node = new FeedbackAni();
    node->init();
    node->autorelease();
    return node;
}

bool FeedbackAni::init() {
    Node::init();
    armature_ = eng::Armature::create("ani_chenggong");
    armature_->setPosition(kScreenCentre);
    armature_->getAnimation()->setSpeedScale(kSpeed);
    // The armature is this node's child, so the callback cannot outlive the node it calls.
    armature_->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature* a, eng::MovementEventType type, const std::string& movement) {
            onMovementEvent(a, type, movement);
        });
    addChild(armature_);
    return true;
}

void FeedbackAni::play(int kind) {
    if (kind < 0 || kind >= static_cast<int>(kMovements.size())) {
        return;
    }
    armature_->getAnimation()->play(kMovements[static_cast<size_t>(kind)]);
}

void FeedbackAni::onMovementEvent(eng::Armature* armature, eng::MovementEventType type, const std::string&) {
    if (type != eng::COMPLETE) {
        return;
    }
    armature->setVisible(false);
    // The screens make one of these per celebration and never look at it again: leaving the
    // spent node on the screen would pile one up for every purchase.
    removeFromParent();
}

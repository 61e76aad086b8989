/*
 * A node that holds one "ani_btfx" armature, made in init(), and turns a kind into one of its
 * movements.
 */
#include "game/barracks/ButtonAni.h"

#include "engine/anim/Armature.h"

#include <array>

namespace {

constexpr std::array<const char*, 3> kMovements = {"quanbulingqu", "bingying", "choujiang"};

} // namespace

ButtonAni* ButtonAni::create() {
    auto* node = new ButtonAni();
    node->init();
    node->autorelease();
    return node;
}

bool ButtonAni::init() {
    Node::init();
    armature_ = eng::Armature::create("ani_btfx");
    addChild(armature_);
    return true;
}

void ButtonAni::play(int kind) {
    if (kind < 1 || kind > static_cast<int>(kMovements.size())) {
        return;
    }
    // Kinds count from 1, the table from 0: kind 2 plays entry 1, "bingying".
    armature_->getAnimation()->play(kMovements[static_cast<size_t>(kind - 1)]);
}

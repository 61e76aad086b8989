// The player's commander on the battlefield: one per battle, reached through `hero`. It carries
// the body animation, the skill-show animation and the suit particles, its state machine, its
// hit points and its regeneration. The battle scene makes it in initHero and steps it first
// in every frame.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace eng {
class Armature;
class ArmatureAnimation;
class ParticleSystem;
} // namespace eng

class Hero : public eng::Node {
public:
    static Hero* create();

    /// One frame of the hero's own step (movement, combo timing).
    void update(float dt) override;
    /// Changes the weapon in hand, a suit's upper or lower part (bone displays).
    void setSkinState(int skinState);
    /// Shows suit particle 1..4, or none for 0.
    void setTaoZhuangLiZi(int type);

    // Data ------------------------------------------------------------------------------
    eng::Armature* bodySkeleton = nullptr;
    eng::ArmatureAnimation* bodyAnimation = nullptr;
    eng::Armature* skillShowSkeleton = nullptr;
    eng::ArmatureAnimation* skillShowAnimation = nullptr;
    eng::ParticleSystem* suitParticles[4] = {};
    int state = 0; // HeroState, starts Stand
    eng::Vec2 direction;
    bool lockState = false;
    float marginX = 40.0f;
    eng::Size visibleSize;
    float fieldWidth = 0;
    int frameCount = 80;
    int lastAttackFrame = 0;
    int comboStep = 0;
    int hp = 0;
    int maxHp = 0;
    int attack = 0;
    int defence = 0;
    float critChance = 0;
    bool defeated = false;
    int regenIntervalMs = 0;
    int regenHp = 0;
    int regenFrames = 0;
    bool skillReady = true;
    bool invincible = false;
    bool paused = false;
    bool inSkill = false;
    float bodyWidth = 0;
    float bodyHeight = 0;
    float speedFactor = 1.0f;
    int hitPauseFrames = 0;
    int hitPauseCount = 0;

protected:
    Hero() = default;
    ~Hero() override;
};

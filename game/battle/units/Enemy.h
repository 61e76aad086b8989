// A computer-controlled unit of either side: enemy soldiers, big soldiers and bosses that come
// in waves, and the troops and agents the player summons. The battle keeps the live ones in
// its `enemies` and `friends` lists and steps each of them after the hero.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace eng {
class Armature;
class ArmatureAnimation;
} // namespace eng

class Hero;

class Enemy : public eng::Node {
public:
    /// npcType: 1..5 troops, 11..15 soldiers, 21..25 big soldiers, 51..53 bosses.
    static Enemy* create(int npcType, bool isFriend, int level);

    // Data ------------------------------------------------------------------------------
    eng::Armature* bodySkeleton = nullptr;
    eng::ArmatureAnimation* bodyAnimation = nullptr;
    int state = 0; // EnemyState, starts Stand
    eng::Vec2 direction;
    bool lockState = false;
    bool inAttack = false;
    int npcType = 0;
    eng::Size visibleSize;
    float minX = 50.0f;
    float fieldWidth = 0;
    Hero* hero = nullptr;
    int talking = 0;
    bool entering = false;
    bool dead = false;
    int hpBarTimer = 0;
    int hp = 0;
    int maxHp = 0;
    int attack = 0;
    int defence = 0;
    int skillDamage = 0;
    float skillChance = 0;
    int exp = 0;
    int hitIntervalFrames = 0;
    int attackCooldown = 0;
    bool gateRunner = false;
    bool paused = false;
    bool isFriend = false;
    float bodyWidth = 0;
    float bodyHeight = 0;
    int slowFrame = 0;

protected:
    Enemy() = default;
    ~Enemy() override;
};

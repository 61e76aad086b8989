/*
 * Turns a state number into a movement through one table and computes hit rectangles from the
 * armature's scaled size. Setting a state plays its movement and, for the three measured ones,
 * stores the size that type 12 uses for its rectangle. Types 10 and 11 work from the current scale
 * on each call.
 */
#include "game/battle/BatchArmature.h"

#include "engine/core/Log.h"

#include <cmath>

namespace {

struct PlayedState {
    BAState state;
    const char* movement;
    float speed;
    bool measured;
};

// The movement every visible state plays; the states not listed are hidden ones.
constexpr PlayedState kPlayed[] = {
    {1, "beatenfx", 1.0f, false},   {2, "beatenfx", 0.3f, false},        {3, "penxue", 1.0f, false},
    {4, "xiaopenxue", 1.0f, false}, {5, "siwangshoushang", 0.3f, false}, {6, "attack_baozha", 1.0f, false},
    {7, "deathblood", 1.0f, false}, {8, "chengqiang_1", 1.0f, false},    {9, "chengqiang_2", 1.0f, false},
    {11, "skille1", 0.4f, true},    {13, "skill1e", 0.5f, true},         {15, "skill3_2", 1.0f, true},
    {17, "shengji", 1.0f, false},   {18, "goumai", 1.0f, false},         {19, "huode", 1.0f, false},
};

} // namespace

BatchArmature::BatchArmature(BAType kind, float, float) : type(kind) {}

BatchArmature* BatchArmature::create(const std::string& armatureName, BAType type) {
    auto* a = new BatchArmature(type, 0, 0);
    a->initWithName(armatureName);
    a->autorelease();
    return a;
}

BatchArmature::~BatchArmature() {
    ENG_LOG_DEBUG("~BatchArmature()");
}

void BatchArmature::play(const char* movement, float speed) {
    setVisible(true);
    getAnimation()->setSpeedScale(speed);
    getAnimation()->play(movement);
}

void BatchArmature::measure() {
    realWidth = std::fabs(getScaleX()) * getContentSize().width;
    realHeight = std::fabs(getScaleY()) * getContentSize().height;
}

void BatchArmature::setState(BAState s) {
    state = s;
    // Clears the angle left by the previous use; a caller that wants one must set it after the
    // state.
    setRotation(0);
    for (const PlayedState& p : kPlayed) {
        if (p.state == s) {
            play(p.movement, p.speed);
            // Measured only once the movement has been started, since the size is read from the
            // armature itself.
            if (p.measured) {
                measure();
            }
            return;
        }
    }
    setVisible(false);
}

eng::Rect BatchArmature::getRealRect(int frameIndex) const {
    const float x = getPositionX();
    const float y = getPositionY();
    const float w = std::fabs(getScaleX()) * getContentSize().width;
    const float h = std::fabs(getScaleY()) * getContentSize().height;
    switch (type) {
    case 10:
        // With w = 200 and h = 100 this spans x - 70 to x + 70 and is 50 high.
        return {x - 0.35f * w, y, 0.7f * w, 0.5f * h};
    case 11:
        return {x - 0.75f * w, y, w, 0.5f * h};
    case 12:
        if (frameIndex >= 1 && frameIndex <= 3) {
            // Uses the size stored by the last measured state, so the rectangle has no area until
            // one has been set.
            return {x, y, realWidth / 2, realHeight};
        }
        return {};
    default:
        return {};
    }
}

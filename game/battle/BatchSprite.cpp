/*
 * Moves, shows and measures the pooled battle sprites. setState() drives it: for a moving state it
 * takes the size with measure(), then either starts a timed flight through the one reusable
 * flight_ action or sets a velocity and gravity for updatePosition() to apply call by call. The
 * end of a flight comes back through zidanFlyCB() to state 0, which hides the sprite and stops
 * what still runs on it. The hit rectangles use the size from the last measure(), not the current
 * scale.
 */
#include "game/battle/BatchSprite.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/battle/BatchFlight.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/units/Hero.h"

#include <cmath>

namespace {

constexpr float kRadToDeg = 57.29578f;

float randomMinus1To1() {
    return static_cast<float>(eng::Random::nextMinus1To1());
}

} // namespace

BatchSprite::BatchSprite(float attackValue, BSType kind, float, float) : type(kind), attack(attackValue) {}

BatchSprite* BatchSprite::create(float attack, BSType type, const std::string& frameName) {
    auto* s = new BatchSprite(attack, type, 0, 0);
    eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (frame) {
        s->setSpriteFrame(frame); // the whole frame: a trimmed one measures untrimmed
    } else {
        ENG_LOG_ERROR("BatchSprite: no sprite frame %s", frameName.c_str());
        s->initWithTexture(nullptr, eng::Rect());
    }
    s->flight_ = BatchFlight::create([s] { s->zidanFlyCB(s, nullptr); });
    // The sprite holds its own reference, so the flight outlasts each stopAction() and can be
    // armed again; the destructor gives it back.
    s->flight_->retain();
    s->autorelease();
    return s;
}

BatchSprite::~BatchSprite() {
    if (type == 0 || type == 1) {
        ENG_LOG_DEBUG("~BatchSprite()");
    }
    if (flight_) {
        flight_->release();
    }
}

void BatchSprite::measure() {
    // Mirrored sprites have a negative x scale, hence fabs(): a scale of -0.5 on a 40 wide frame
    // measures 20, not -20.
    realWidth = std::fabs(getScaleX()) * getContentSize().width;
    realHeight = std::fabs(getScaleY()) * getContentSize().height;
}

void BatchSprite::fly(float duration, eng::Vec2 delta) {
    // The same action object serves each flight, so it must be off the sprite before it is armed
    // and run anew.
    stopAction(flight_);
    flight_->arm(duration, delta);
    runAction(flight_);
}

void BatchSprite::setState(BSState s) {
    state = s;
    const float width = screenSize.width;
    switch (s) {
    case 0:
        // Rotation and mirroring are undone here because the next use starts from whatever this
        // one leaves; the size of the scale is kept.
        setRotation(0);
        setScaleX(std::fabs(getScaleX()));
        stopAllActions();
        unscheduleAllCallbacks();
        setVisible(false);
        break;
    case 2:
        measure();
        setVisible(true);
        fly(0.4f, {width, 0});
        break;
    case 3:
    case 7:
    case 8:
        measure();
        setVisible(true);
        setScaleX(-std::fabs(getScaleX()));
        fly(0.4f, {-width, 0});
        break;
    case 4:
    case 5:
        measure();
        setVisible(true);
        fly(0.4f, {width, 70.0f * randomMinus1To1()});
        break;
    case 6:
        measure();
        setVisible(true);
        setScaleX(-1.0f);
        fly(0.8f, {-width, 0});
        break;
    case 9:
        measure();
        setVisible(true);
        fly(0.8f, {width, 0});
        break;
    case 10:
    case 11:
    case 12: {
        // With random values from -1 to 1, state 10 starts at x 7 to 10 and y 12 to 13; states 11
        // and 12 go the other way at x -10 to -7, with y 1 to 2 and 6 to 7. Units are per
        // updatePosition() call.
        measure();
        const float r1 = randomMinus1To1();
        const float r2 = randomMinus1To1();
        if (s == 10) {
            velocity = {8.5f + 1.5f * r1, 12.5f + 0.5f * r2};
            gravity = -0.55f;
        } else {
            velocity = {-8.5f - 1.5f * r1, (s == 11 ? 1.5f : 6.5f) + 0.5f * r2};
            gravity = -0.35f;
        }
        playerSide = s == 10;
        paused = false;
        startVelocity = velocity;
        setRotation(s == 10 ? 290.0f : -290.0f);
        setVisible(true);
        break;
    }
    case 13:
        measure();
        setVisible(true);
        // The travel is relative, so target and origin must be set before this state, and the
        // sprite reaches target only if it stands at origin.
        fly(2.2f, target - origin);
        break;
    case 14:
    case 16:
    case 17:
        setVisible(false);
        break;
    case 15: {
        const float r1 = randomMinus1To1();
        const float r2 = randomMinus1To1();
        // A drop starts at x -12 to -4 and y 3 to 7. Visibility is left as it was.
        velocity = {-8.0f + 4.0f * r1, 5.0f + 2.0f * r2};
        gravity = -0.75f;
        measure();
        break;
    }
    case 18:
        setVisible(true);
        break;
    default: // 1 and anything unknown: the state is only recorded
        break;
    }
}

void BatchSprite::updatePosition() {
    if (paused) {
        return;
    }
    switch (state) {
    case 10:
    case 11:
        // No elapsed time enters the step, so the speed depends on how often this is called.
        velocity.y += gravity;
        setPosition(getPosition() + velocity);
        // The sprite points along its path: velocity (1, 1) gives a rotation of -45 degrees.
        setRotation(-std::atan2(velocity.y, velocity.x) * kRadToDeg);
        break;
    case 12:
        velocity.y += gravity;
        setPosition(getPosition() + velocity);
        // The spin comes from the shared tick, 20 degrees a tick and a full turn in 18: tick 5
        // gives 260.
        setRotation(static_cast<float>(360 - (gameTickCounter * 20) % 360));
        break;
    case 15: {
        // Without a hero there is no ground to fall to: the drop stays where it is.
        const float groundY = hero ? hero->getPositionY() : getPositionY() + 1.0f;
        if (getPositionY() < groundY) {
            // At rest, a lower drop gets a higher order: with a screen height of 480, y 100 gives
            // 380 and y 120 gives 360. The ground is read anew on each call, so the drop falls
            // again if the hero's y sinks to its own or below.
            setLocalZOrder(static_cast<int>(screenSize.height - getPositionY()));
        } else {
            velocity.y += gravity;
            setPosition(getPosition() + velocity);
        }
        break;
    }
    default:
        break;
    }
}

eng::Rect BatchSprite::getRealRect() const {
    const float x = getPositionX();
    const float y = getPositionY();
    const float w = realWidth;
    const float h = realHeight;
    switch (type) {
    case 0:
        // Only the left half counts: at x 100 with w 40 it spans 80 to 100.
        return {x - w / 2, y - h / 2, w / 2, h};
    case 1:
        return {x - w / 2, y - h / 2, w, h};
    case 4:
        return {x, y - h / 2, w, h};
    case 10:
        return {x - w, y - h, w, h};
    case 11:
        return {x - 2 * w, y - 2 * h, w, h};
    case 12:
    case 13:
        // Spans x - 0.4w to x + 0.5w and y - 0.2h to y + 0.5h, a little off centre.
        return {x - 0.4f * w, y - 0.2f * h, 0.9f * w, 0.7f * h};
    default:
        return {x, y, w, h};
    }
}

eng::Rect BatchSprite::getRealRectBoom() const {
    const float x = getPositionX();
    const float y = getPositionY();
    const float w = realWidth;
    const float h = realHeight;
    // These types reach 1.5 widths to either side of the centre, the others one width; the height
    // is the same.
    if (type >= 7 && type <= 11) {
        return {x - 1.5f * w, y - h, 3 * w, 2 * h};
    }
    return {x - w, y - h, 2 * w, 2 * h};
}

void BatchSprite::zidanFlyCB(eng::Node*, void*) {
    setState(0);
}

#include "game/battle/Shake.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"

namespace {

/// min + (max − min) × r, with r a draw in [0, 2^31) scaled by 2^-31: never quite max. The
/// shake only looks, so it draws from the cosmetic stream and leaves the game's alone.
float randomBetween(float min, float max) {
    const double r = static_cast<double>(eng::Random::cosmetic().nextInt31()) / 2147483648.0;
    return min + (max - min) * static_cast<float>(r);
}

} // namespace

Shake* Shake::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

Shake* Shake::createWithStrength(float duration, float strengthX, float strengthY) {
    auto* shake = new Shake();
    if (!shake->initWithDuration(duration, strengthX, strengthY)) {
        shake->release();
        return nullptr;
    }
    shake->autorelease();
    return shake;
}

Shake::~Shake() = default;

bool Shake::initWithDuration(float duration, float sx, float sy) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    strengthX = sx;
    strengthY = sy;
    return true;
}

void Shake::startWithTarget(eng::Node* node) {
    ActionInterval::startWithTarget(node);
    initial = node->getPosition();
}

void Shake::update(float t) {
    if (!target_) {
        return;
    }
    const float rx = randomBetween(-strengthX, strengthX);
    const float ry = randomBetween(-strengthY, strengthY);
    target_->setPosition(initial.x + rx * t, initial.y + ry * t);
}

void Shake::stop() {
    if (target_) {
        target_->setPosition(initial);
    }
    ActionInterval::stop();
}

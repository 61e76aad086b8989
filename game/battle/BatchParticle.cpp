#include "game/battle/BatchParticle.h"

#include "engine/core/Log.h"
#include "game/battle/BatchFlight.h"

#include <cmath>

namespace {

// Far enough off every battlefield that nothing emitted there is seen.
const eng::Vec2 kParkingPlace{-1000.0f, -1000.0f};
constexpr float kSmokeSeconds = 1.0f;
constexpr float kCoolingSeconds = 2.0f;

} // namespace

BatchParticle* BatchParticle::create(const std::string& plistFile) {
    auto* p = new BatchParticle();
    p->initWithFile(plistFile);
    p->flight_ = BatchFlight::create([p] { p->zidanFlyCB(p, nullptr); });
    p->flight_->retain();
    p->autorelease();
    return p;
}

BatchParticle::~BatchParticle() {
    ENG_LOG_DEBUG("~BatchParticle()");
    if (flight_) {
        flight_->release();
    }
}

void BatchParticle::fly(float duration, eng::Vec2 delta) {
    // A trail reused while its previous flight still runs must not carry that flight's end.
    stopAction(flight_);
    flight_->arm(duration, delta);
    runAction(flight_);
}

void BatchParticle::park() {
    setPosition(kParkingPlace);
    // What it emitted along the way fades where it is; nothing new is made at the parking place,
    // where no one would see it, so a parked or free trail soon costs nothing a frame.
    setEmissionHeld(true);
    scheduleOnce([this](float dt) { CoolingCB(dt); }, "CoolingCB", kCoolingSeconds);
}

void BatchParticle::setState(BPState s) {
    if (s == 4 && (state == 3 || state == 4)) {
        return;
    }
    state = s;
    if (s == 2 || s >= 5) {
        setEmissionHeld(false); // shown again, after parking held it
    }
    switch (s) {
    case 1:
    case 3:
        setVisible(false);
        break;
    case 2:
        setVisible(true);
        scheduleOnce([this](float dt) { ZhaoHuanCB(dt); }, "ZhaoHuanCB", kSmokeSeconds);
        break;
    case 4:
        park();
        break;
    case 5:
        setVisible(true);
        fly(0.8f, {screenSize.width, 0});
        break;
    case 6:
    case 7:
    case 8:
        setVisible(true);
        paused = false;
        velocity = startVelocity;
        break;
    case 9:
        setVisible(true);
        setScaleX(-std::fabs(getScaleX()));
        fly(2.2f, {-380.0f, -480.0f});
        break;
    default:
        break;
    }
}

void BatchParticle::updatePosition() {
    if (paused || state < 6 || state > 8) {
        return;
    }
    velocity.y += gravity;
    setPosition(getPosition() + velocity);
}

void BatchParticle::ZhaoHuanCB(float) {
    ENG_LOG_DEBUG("ZhaoHuanCB");
    setState(1);
}

void BatchParticle::zidanFlyCB(eng::Node*, void*) {
    park();
}

void BatchParticle::CoolingCB(float) {
    setState(3);
}

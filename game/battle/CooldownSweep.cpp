#include "game/battle/CooldownSweep.h"

#include "engine/render/ProgressTimer.h"

CooldownSweep* CooldownSweep::create(std::function<void()> onDone) {
    auto* sweep = new CooldownSweep();
    sweep->onDone_ = std::move(onDone);
    sweep->initWithDuration(0.0f);
    sweep->autorelease();
    return sweep;
}

void CooldownSweep::arm(float seconds) {
    initWithDuration(seconds);
}

void CooldownSweep::update(float t) {
    if (auto* progress = dynamic_cast<eng::ProgressTimer*>(target_)) {
        progress->setPercentage(100.0f * (1.0f - t));
    }
    // The owner may stop this run from the callback (a new cooldown of the same button):
    // nothing of it is touched afterwards.
    if (t >= 1.0f && target_ && onDone_) {
        onDone_();
    }
}

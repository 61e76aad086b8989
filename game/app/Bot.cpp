/*
 * Pairs a policy, picked by its command-line name, with one set of keys. In each frame the keys
 * advance first, so the last frame's taps are let go before the policy presses anything new.
 */
#include "game/app/Bot.h"

#include "engine/core/Director.h"
#include "game/app/IdlePolicy.h"
#include "game/app/RemotePolicy.h"

const std::vector<std::string>& Bot::policies() {
    static const std::vector<std::string> names = {"remote", "idle"};
    return names;
}

// A name added here must also go into policies(), which the command line checks first.
std::unique_ptr<Bot> Bot::create(const std::string& policy) {
    if (policy == "remote") {
        return std::unique_ptr<Bot>(new Bot(std::make_unique<RemotePolicy>()));
    }
    if (policy == "idle") {
        return std::unique_ptr<Bot>(new Bot(std::make_unique<IdlePolicy>()));
    }
    return nullptr;
}

Bot::Bot(std::unique_ptr<BotPolicy> policy) : policy_(std::move(policy)) {}

Bot::~Bot() {
    // A driver that stops a bot mid-battle (--control) gets the remote back with no key down.
    keys_.releaseAll();
}

bool Bot::beforeFrame() {
    keys_.beginFrame(eng::Director::getInstance()->getTotalFrames());
    return policy_->play(keys_);
}

// --bot NAME: a named policy plays the battle through the same input path as a player. Before
// every frame it reads the game and queues key events into the director, as the platform queues
// a player's; it never changes the game otherwise, so that the run it played, recorded with
// --record, replays without it to the same hash. Policies: `remote` (RemotePolicy) and `idle`
// (IdlePolicy).
#pragma once

#include "game/app/BotKeys.h"

#include <memory>
#include <string>
#include <vector>

class BotPolicy;

class Bot {
public:
    /// The policies' names, for the command line.
    static const std::vector<std::string>& policies();
    /// Null for a name that is no policy.
    static std::unique_ptr<Bot> create(const std::string& policy);
    ~Bot();

    /// Before each frame: plays it. False once the battle it plays is decided.
    bool beforeFrame();

private:
    explicit Bot(std::unique_ptr<BotPolicy> policy);

    std::unique_ptr<BotPolicy> policy_;
    BotKeys keys_;
};

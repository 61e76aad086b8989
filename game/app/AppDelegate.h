// The game as the engine's run loop sees it: what runs first, and what happens when the
// application goes to the background, comes back or ends.
#pragma once

#include "engine/core/Application.h"

class AppDelegate : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;
};

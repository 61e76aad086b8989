// The game as the engine's run loop sees it: the title runs first; going to the background
// pauses the sound, saves the hero's values (a TV box is usually switched off from there) and
// holds a running fight under its pause popup; coming back resumes the sound; the end shuts the
// audio down.
#pragma once

#include "engine/core/Application.h"

class AppDelegate : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;
};

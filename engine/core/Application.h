// What the game gives the engine's run loop: its start, its background and foreground hooks
// and its teardown.
#pragma once

namespace eng {

class Application {
public:
    virtual ~Application() = default;
    /// Builds and runs the first scene; false ends the run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    /// Called once after the last frame, before the engine lets go of its scenes.
    virtual void applicationWillTerminate() {}
};

} // namespace eng

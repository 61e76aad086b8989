// Boots the director headless for a test: an assets folder, a fresh temporary data dir and a
// seeded random generator, then frames stepped one at a time with keys and touches sent in
// between. It lives inside a GameTest, which gives it a clean process to start from.
#pragma once

#include "engine/core/Geometry.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>

namespace eng {
class Node;
class Platform;
class Renderer;
struct Image;
} // namespace eng

class TestHarness {
public:
    explicit TestHarness(const std::string& assetsDir = STONEWAKE_TEST_ASSETS);
    ~TestHarness();
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    const std::string& dataDir() const { return dataDir_.path(); }

    /// Runs n frames (input queued before is dispatched in the first of them).
    void step(int frames = 1);
    void pressKey(int code);
    void releaseKey(int code);
    /// Press, one frame, release, one frame.
    void tapKey(int code);
    void touchBegan(eng::Vec2 point, int id = 0);
    void touchMoved(eng::Vec2 point, int id = 0);
    void touchEnded(eng::Vec2 point, int id = 0);
    /// Began and ended on a point, one frame each.
    void tap(eng::Vec2 point);
    /// Taps the centre of the first visible, touchable node of that name; false if none.
    bool tapNode(const std::string& name);

    /// The first node of that name in the top layer, then the running scene (any visibility).
    eng::Node* find(const std::string& name) const;
    /// Renders the current frame in software.
    bool render(eng::Image& out);
    bool screenshot(const std::string& path);

private:
    testing_support::TempDir dataDir_; // under TMPDIR, removed with the harness
    std::unique_ptr<eng::Platform> platform_;
    std::unique_ptr<eng::Renderer> renderer_;
};

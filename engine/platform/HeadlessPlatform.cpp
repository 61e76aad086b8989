// No window, no audio device: frames become pixels only when a screenshot is asked for.
#include "engine/platform/Platform.h"
#include "engine/platform/SoftwareCanvas.h"

#include <chrono>
#include <memory>
#include <thread>

namespace eng {

namespace {

// Keeps only the window state it was asked for and, once needed, a canvas. Input and presenting do
// nothing, so quitRequested() turns true only through a termination signal.
class HeadlessPlatform : public Platform {
public:
    bool init(const PlatformConfig& config) override {
        state_ = config.window;
        return true;
    }
    void pollEvents(Director&) override {}
    bool quitRequested() const override { return terminationSignalled(); }
    bool isHeadless() const override { return true; }
    void present(const Renderer&) override {}
    bool renderToImage(const Renderer& list, Image& out) override {
        // Made on the first request and then reused, so a run that takes no screenshot never
        // builds a canvas.
        if (!canvas_) {
            canvas_ = std::make_unique<SoftwareCanvas>();
        }
        return canvas_->render(list, out);
    }
    void setFullScreen(bool on) override { state_.fullScreen = on; }
    // A window size only makes sense outside full screen, so asking for one also leaves it.
    void setWindowSize(int width, int height) override {
        state_.fullScreen = false;
        state_.width = width;
        state_.height = height;
    }
    // The steady clock's starting point is arbitrary: only the difference between two readings
    // means anything.
    double seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void sleep(double s) override { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }
    void shutdown() override { canvas_.reset(); }

private:
    std::unique_ptr<SoftwareCanvas> canvas_;
};

} // namespace

std::unique_ptr<Platform> makeHeadlessPlatform() {
    return std::make_unique<HeadlessPlatform>();
}

} // namespace eng

// The desktop window: SDL video with a GPU renderer when there is one, keyboard, mouse,
// touch and game controllers as the remote. The picture is stretched to the window or, with
// letterbox, kept in shape inside it; touches map back through the same rectangle.
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyMap.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlDrawer.h"
#include "engine/platform/SoftwareCanvas.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace eng {

namespace {

class SdlPlatform : public Platform {
public:
    ~SdlPlatform() override { shutdown(); }

    bool init(const PlatformConfig& config) override {
        // SIGINT and SIGTERM are ours (catchTerminationSignals): they end the run as a closed
        // window does.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
            ENG_LOG_ERROR("window: SDL_Init failed: %s", SDL_GetError());
            return false;
        }
        // When DISPLAY names no reachable server SDL quietly falls back to a driver that shows
        // nothing; a window nobody can see is no window.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            ENG_LOG_WARN("window: no display reachable (SDL's video driver is \"%s\")", driver);
            // Nothing else of SDL runs yet (the audio device comes after the window), and only
            // a full quit lets go of what the video start took (its D-Bus connection).
            SDL_Quit();
            return false;
        }
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config.window.width, config.window.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            ENG_LOG_ERROR("window: cannot open a window: %s", SDL_GetError());
            return false;
        }
        state_ = config.window;
        if (config.window.fullScreen) {
            setFullScreen(true);
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) {
            ENG_LOG_WARN("window: no accelerated renderer (%s), drawing in software", SDL_GetError());
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) {
            ENG_LOG_ERROR("window: no renderer: %s", SDL_GetError());
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        drawer_ = std::make_unique<SdlDrawer>(renderer_, (info.flags & SDL_RENDERER_SOFTWARE) != 0);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            openController(i);
        }
        return true;
    }

    void pollEvents(Director& director) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            handle(director, e);
        }
    }

    bool quitRequested() const override { return quit_ || terminationSignalled(); }
    bool isHeadless() const override { return false; }

    void present(const Renderer& list) override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const Rect r = pictureRect(w, h, state_.letterbox);
        const SDL_Rect viewport{static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                                static_cast<int>(r.size.width), static_cast<int>(r.size.height)};
        // The drawer clears the whole output (the bars stay black) and draws inside the viewport.
        SDL_RenderSetViewport(renderer_, &viewport);
        drawer_->draw(list, viewport.w, viewport.h);
        SDL_RenderPresent(renderer_);
    }

    bool renderToImage(const Renderer& list, Image& out) override {
        if (!canvas_) {
            canvas_ = std::make_unique<SoftwareCanvas>();
        }
        return canvas_->render(list, out);
    }

    void setFullScreen(bool on) override {
        if (on == isFullScreen()) {
            return;
        }
        if (on) {
            noteWindowedSize();
        }
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            ENG_LOG_WARN("window: full screen %s failed: %s", on ? "on" : "off", SDL_GetError());
        }
        ENG_LOG_INFO("window: full screen %s", isFullScreen() ? "on" : "off");
    }

    void setWindowSize(int width, int height) override {
        setFullScreen(false);
        SDL_SetWindowSize(window_, width, height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        noteWindowedSize();
    }

    WindowState windowState() const override {
        WindowState s = state_;
        s.fullScreen = isFullScreen();
        if (!s.fullScreen) {
            SDL_GetWindowSize(window_, &s.width, &s.height);
        }
        return s;
    }

    double seconds() override {
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

    void sleep(double s) override { SDL_Delay(static_cast<Uint32>(s * 1000.0)); }

    void shutdown() override {
        canvas_.reset();
        drawer_.reset();
        for (SDL_GameController* c : controllers_) {
            SDL_GameControllerClose(c);
        }
        controllers_.clear();
        if (renderer_) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        if (window_) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        }
    }

private:
    void openController(int index) {
        if (SDL_IsGameController(index)) {
            if (SDL_GameController* c = SDL_GameControllerOpen(index)) {
                controllers_.push_back(c);
            }
        }
    }

    bool isFullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

    /// The size to come back to from full screen, and to remember for the next run.
    void noteWindowedSize() {
        if (!isFullScreen()) {
            SDL_GetWindowSize(window_, &state_.width, &state_.height);
        }
    }

    /// Mouse and finger points are in window units, which with HiDPI are not output pixels;
    /// the picture's place is the same fraction of either.
    Vec2 toDesign(float windowX, float windowY) const {
        int w = 1, h = 1;
        SDL_GetWindowSize(window_, &w, &h);
        return outputToDesign({windowX, windowY}, w, h, state_.letterbox);
    }

    void handle(Director& director, const SDL_Event& e) {
        using Phase = EventDispatcher::TouchPhase;
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            // On a desktop, going to the background is being minimised or hidden; a window that
            // merely lost the focus is still on screen and keeps playing.
            switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                director.enterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                director.enterForeground();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                noteWindowedSize();
                ENG_LOG_INFO("window: %d x %d", e.window.data1, e.window.data2);
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
                setFullScreen(!isFullScreen());
            } else if (int code = keyCodeForKeyboard(e.key.keysym.sym)) {
                // Held keys repeat as further presses, as a remote does.
                director.queueKey(code, e.type == SDL_KEYDOWN);
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
            // The device lost every texture: they are uploaded again on the next frame.
            drawer_->reloadAll();
            break;
        case SDL_CONTROLLERDEVICEADDED:
            openController(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (int code = keyCodeForControllerButton(e.cbutton.button)) {
                director.queueKey(code, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                director.queueTouch(0, Phase::Began,
                                    toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
                director.queueTouch(0, Phase::Moved,
                                    toDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = false;
                director.queueTouch(0, Phase::Ended,
                                    toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Phase phase = e.type == SDL_FINGERDOWN ? Phase::Began
                                : e.type == SDL_FINGERUP ? Phase::Ended
                                                         : Phase::Moved;
            int w = 1, h = 1;
            SDL_GetWindowSize(window_, &w, &h);
            const Vec2 p = toDesign(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
            // Finger ids start above the mouse's touch id 0.
            director.queueTouch(static_cast<int>(e.tfinger.fingerId % 1000) + 1, phase, p);
            break;
        }
        default:
            break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
    std::unique_ptr<SoftwareCanvas> canvas_;
    std::vector<SDL_GameController*> controllers_;
    bool quit_ = false;
    bool mouseDown_ = false;
};

} // namespace

std::unique_ptr<Platform> makeSdlPlatform() {
    return std::make_unique<SdlPlatform>();
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

} // namespace eng

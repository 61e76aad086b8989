/*
 * Answers the game's shell calls and keeps one overlay node for whatever it draws: the toast for
 * the host's whole life and at most one panel below it. While a panel is open, the input
 * interceptor sends it the input and keeps that from the game. Unless a script reports the login,
 * startLogin() ends in JniCall::loginSuccess, either at once or from the HTTP reply. Display
 * changes go to the window, or to `display_` when there is none, and then to the settings file.
 * The window must outlive the host, since the destructor still reads its state.
 */
#include "game/platform/DesktopHost.h"

#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/io/HttpClient.h"
#include "engine/platform/Platform.h"
#include "game/data/NetworkHelper.h"
#include "game/platform/AgreementPanel.h"
#include "game/platform/Bill.h"
#include "game/platform/HostToast.h"
#include "game/platform/JavaCall.h"
#include "game/platform/JniCall.h"
#include "game/platform/SettingsPanel.h"

#include <utility>

namespace {

// An empty address stays empty rather than becoming "/", because startLogin() takes an empty one
// to mean that there is no cloud.
std::string withTrailingSlash(std::string url) {
    if (!url.empty() && url.back() != '/') {
        url += '/';
    }
    return url;
}

} // namespace

// The initialisers depend on the order in which the members are declared: `config_` takes over the
// argument first and the others read from it, then `settingsFile_` is needed to load
// `savedDisplay_`, which `display_` copies.
DesktopHost::DesktopHost(DesktopHostConfig config)
    : config_(std::move(config)), baseUrl_(withTrailingSlash(config_.cloudUrl)),
      analytics_(config_.dataDir + "/analytics.jsonl"), settingsFile_(displaySettingsPath(config_.dataDir)),
      savedDisplay_(loadDisplaySettings(settingsFile_)), display_(savedDisplay_) {
    overlay_ = eng::Node::create();
    // The host's own reference, given back in the destructor, so the overlay lives on after the
    // director drops it.
    overlay_->retain();
    toast_ = HostToast::create();
    // Order 1 puts the toast over a panel, which openPanel() adds at 0.
    overlay_->addChild(toast_, 1);
}

DesktopHost::~DesktopHost() {
    // F11 and the window manager change the window without the panel: keep what it ended as.
    rememberDisplay();
    // Only the host that is installed now unhooks itself; destroying one that was never installed,
    // or was replaced since, leaves the current host's hooks alone. The interceptor captures
    // `this`, so it has to go before the object does.
    if (JavaCall::host() == this) {
        JavaCall::setHost(nullptr);
        eng::Director::getInstance()->setOverlay(nullptr);
        eng::Director::getInstance()->setInputInterceptor(nullptr);
    }
    overlay_->cleanup();
    overlay_->release();
}

void DesktopHost::install() {
    JavaCall::setHost(this);
    eng::Director* director = eng::Director::getInstance();
    director->setOverlay(overlay_);
    director->setInputInterceptor([this](const eng::Director::InputEvent& e) { return onInput(e); });
    if (config_.slowDevice && !config_.reportsFromScript) {
        Bill::setVersionLow();
    }
}

bool DesktopHost::startLogin() {
    if (config_.reportsFromScript) {
        ENG_LOG_INFO("host: the input script reports the login");
        return true;
    }
    if (!config_.loginUid) {
        ENG_LOG_INFO("host: logging in as a guest");
        JniCall::loginSuccess(0, "");
        return true;
    }
    const int uid = *config_.loginUid;
    if (baseUrl_.empty()) {
        ENG_LOG_WARN("host: no cloud address: logging in as user %d without a document", uid);
        JniCall::loginSuccess(uid, "");
        return true;
    }
    // The same request as the game's download, and its reply read by the same reader.
    eng::HttpClient::Request request = NetworkHelper::queryRequest(baseUrl_, uid);
    // The callback holds only a weak reference, so a pending request does not keep the host alive.
    // The check has to stay ahead of everything in the callback that uses `this`.
    std::weak_ptr<int> alive = alive_;
    eng::HttpClient& http = config_.http ? *config_.http : eng::Services::http();
    http.send(std::move(request), [this, alive, uid](const eng::HttpClient::Response& r) {
        if (alive.expired()) {
            return;
        }
        std::string document;
        const bool ok = NetworkHelper::readQueryReply(r, document);
        if (!ok) {
            ENG_LOG_WARN("host: the account query failed (status %ld%s%s)", r.status,
                         r.error.empty() ? "" : ": ", r.error.c_str());
        }
        onLoginQueried(uid, ok, document);
    });
    return true;
}

void DesktopHost::onLoginQueried(int uid, bool ok, const std::string& document) {
    if (ok) {
        JniCall::loginSuccess(uid, document);
        return;
    }
    // Logging in without the account's document would let the next upload overwrite it with
    // this machine's progress; a guest never uploads.
    androidToast("无法读取云端存档，已以游客身份进入");
    JniCall::loginSuccess(0, "");
}

void DesktopHost::androidToast(const std::string& text) {
    toast_->show(text);
}

void DesktopHost::showSetting() {
    openPanel(SettingsPanel::create([this] { return currentDisplay(); },
                                    [this](const DisplaySettings& s) { applyDisplay(s); }));
}

void DesktopHost::showAgreement() {
    openPanel(AgreementPanel::create());
}

void DesktopHost::uploadDataPointThree(int event, int a, int b) {
    analytics_.append(event, a, b);
}

std::string DesktopHost::getBaseUrl() {
    return baseUrl_;
}

void DesktopHost::exitApp() {
    eng::Director::getInstance()->end();
}

// Returns true when the event is used up. With no panel open the game gets everything; with one
// open, only key releases and ended touches act, and the rest is swallowed.
bool DesktopHost::onInput(const eng::Director::InputEvent& event) {
    if (!panel_) {
        return false;
    }
    using Type = eng::Director::InputEvent::Type;
    if (event.type == Type::KeyReleased) {
        if (event.code == eng::KeyCode::Back) {
            closePanel();
        } else {
            panel_->keyReleased(event.code);
        }
    } else if (event.type == Type::Touch && event.phase == eng::EventDispatcher::TouchPhase::Ended) {
        if (panel_->touchEnded(event.point)) {
            closePanel();
        }
    }
    // Every key and touch stays with the open panel, the press of Back included.
    return true;
}

void DesktopHost::openPanel(HostPanel* panel) {
    // Closing first keeps at most one panel in the overlay; asking for a panel while another is
    // open replaces it.
    closePanel();
    panel_ = panel;
    // The panel logs its lines as it shows them.
    overlay_->addChild(panel_, 0);
}

void DesktopHost::closePanel() {
    if (!panel_) {
        return;
    }
    // `panel_` is a plain pointer and the overlay's child list is what holds the panel, so the
    // pointer is cleared as soon as the panel is removed.
    panel_->removeFromParent();
    panel_ = nullptr;
    ENG_LOG_INFO("panel: closed");
}

DisplaySettings DesktopHost::currentDisplay() const {
    return config_.window ? config_.window->windowState() : display_;
}

// Changes only what differs from the window's present state. A wanted size is ignored when full
// screen is wanted too: asking for full screen at 1600 x 960 switches the mode and leaves the size
// alone.
void DesktopHost::applyDisplay(const DisplaySettings& wanted) {
    if (eng::Platform* window = config_.window) {
        const DisplaySettings now = window->windowState();
        if (!wanted.fullScreen && (wanted.width != now.width || wanted.height != now.height)) {
            ENG_LOG_INFO("settings: window %d x %d", wanted.width, wanted.height);
            window->setWindowSize(wanted.width, wanted.height);
        }
        // Reads the state afresh instead of using `now`, so that a change of mode brought about by
        // the resize above is taken into account.
        if (wanted.fullScreen != window->windowState().fullScreen) {
            ENG_LOG_INFO("settings: full screen %s", wanted.fullScreen ? "on" : "off");
            window->setFullScreen(wanted.fullScreen);
        }
        if (wanted.letterbox != now.letterbox) {
            ENG_LOG_INFO("settings: picture %s", wanted.letterbox ? "letterboxed" : "stretched");
            window->setLetterbox(wanted.letterbox);
        }
    } else {
        display_ = wanted;
    }
    rememberDisplay();
}

// `savedDisplay_` follows only a successful write. After a failed one the settings still count as
// changed, and the next call, at the latest the destructor's, tries again.
void DesktopHost::rememberDisplay() {
    const DisplaySettings now = currentDisplay();
    if (!(now == savedDisplay_) && saveDisplaySettings(settingsFile_, now)) {
        savedDisplay_ = now;
    }
}

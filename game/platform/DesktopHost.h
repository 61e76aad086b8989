// The application shell on this machine, doing what the Android shell does around the game:
// the login is answered as the command line says (a guest, or an account whose document the
// host fetches from the cloud service itself), toasts and the settings and agreement panels
// are drawn over the game, data points go to analytics.jsonl, the window's settings are kept in
// the data dir's settings file, and exit ends the main loop.
#pragma once

#include "engine/core/Director.h"
#include "game/platform/AnalyticsLog.h"
#include "game/platform/DesktopHostConfig.h"
#include "game/platform/DisplaySettings.h"
#include "game/platform/Host.h"

#include <memory>

class HostPanel;
class HostToast;

class DesktopHost : public Host {
public:
    explicit DesktopHost(DesktopHostConfig config);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Becomes JavaCall's host, draws over the director and takes the keys of an open panel;
    /// reports a slow device when configured. Call once the director will no longer be reset.
    void install();

    bool startLogin() override;
    void androidToast(const std::string& text) override;
    void showSetting() override;
    void showAgreement() override;
    void uploadDataPointThree(int event, int a, int b) override;
    std::string getBaseUrl() override;
    void exitApp() override;

    HostToast* toast() const { return toast_; }
    /// The panel open now, or null.
    HostPanel* panel() const { return panel_; }

private:
    bool onInput(const eng::Director::InputEvent& event);
    void openPanel(HostPanel* panel);
    void closePanel();
    DisplaySettings currentDisplay() const;
    void applyDisplay(const DisplaySettings& wanted);
    /// Writes the window's settings to the settings file when they changed since it was read.
    void rememberDisplay();
    void onLoginQueried(int uid, bool ok, const std::string& document);

    DesktopHostConfig config_;
    std::string baseUrl_;
    AnalyticsLog analytics_;
    std::string settingsFile_;
    DisplaySettings savedDisplay_;
    /// The settings when there is no window to hold them.
    DisplaySettings display_;
    eng::Node* overlay_ = nullptr;
    HostToast* toast_ = nullptr;
    HostPanel* panel_ = nullptr;
    /// Replies that arrive after the host is gone find this expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

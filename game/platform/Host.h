// What the application shell around the game offers: the account login screen, toasts, the
// settings and agreement screens, usage data points, the cloud address and ending the
// application. JavaCall is its only caller; the Android shell answers over JNI (JniHost),
// this machine answers itself (DesktopHost).
#pragma once

#include <string>

class Host {
public:
    virtual ~Host() = default;

    /// Shows the login screen; the login or logout comes back later through JniCall. False when
    /// the shell has no login screen, so no report will ever come.
    virtual bool startLogin() = 0;
    virtual void androidToast(const std::string& text) = 0;
    virtual void showSetting() = 0;
    virtual void showAgreement() = 0;
    virtual void uploadDataPointThree(int event, int a, int b) = 0;
    /// The cloud service's base address; empty when the shell has none (the sync is then off).
    virtual std::string getBaseUrl() = 0;
    virtual void exitApp() = 0;
};

// The game's calls into the application shell: login screen, toast, settings and agreement
// screens, usage data points, the cloud address and exit. Each first logs its own name.
// Without a host only that line remains, as in a shell that offers none of the methods.
#pragma once

#include <string>

class Host;

class JavaCall {
public:
    /// False when the shell has no login screen (no login report will come).
    static bool startLoginActivity();
    static void androidToast(const std::string& text);
    static void showSetting();
    static void showAgreement();
    static void uploadDataPointThree(int event, int a, int b);
    /// The same data point with a = -1.
    static void uploadDataPointTwo(int event, int b);
    /// Empty when the shell has no address.
    static std::string getBaseUrl();
    static void exitApp();

    /// The shell the calls go to; not owned, null for none.
    static void setHost(Host* host);
    static Host* host();
};

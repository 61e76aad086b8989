// The process-wide values of the cloud sync and the account login, in one struct whose members
// carry their start values: resetCloudGlobals() puts back a process in which nobody has logged in.
#pragma once

#include <string>

constexpr long kCloudTimeoutMs = 15000;

struct CloudGlobals {
    /// Base address of the cloud service, with its trailing "/"; empty switches the sync off.
    std::string baseUrl;
    /// User id of the logged-in account; 0 when nobody is logged in.
    int loginUid = 0;
    /// 1 once a download or a login report has been applied; the title screen takes and resets it.
    int loginResult = 0;
    /// 1 once the host has reported a logout; the title screen takes and resets it.
    int logout = 0;
    /// How long one cloud exchange may take in all, in milliseconds.
    long cloudTimeoutMs = kCloudTimeoutMs;
    /// The account whose cloud document this process has applied (downloaded, or delivered by a
    /// fresh login); 0 for none. Only this account's progress is uploaded: before its document
    /// has arrived, the local store is not the account's and would overwrite it.
    int syncedUid = 0;
    /// The application is ending: a download that completes now is dropped, not applied.
    bool leaving = false;
};

extern CloudGlobals g_cloud;

inline std::string& baseUrl = g_cloud.baseUrl;
inline int& loginUid = g_cloud.loginUid;
inline int& loginResult = g_cloud.loginResult;
inline int& logout = g_cloud.logout;
inline long& cloudTimeoutMs = g_cloud.cloudTimeoutMs;

void resetCloudGlobals();

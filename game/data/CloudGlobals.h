// The process-wide values of the cloud sync and the account login. resetCloudGlobals() puts
// them back to the state of a process in which nobody has logged in.
#pragma once

#include <string>

/// Base address of the cloud service, with its trailing "/"; empty switches the sync off.
extern std::string baseUrl;
/// User id of the logged-in account; 0 when nobody is logged in.
extern int loginUid;
/// 1 once a download or a login report has been applied; the title screen takes and resets it.
extern int loginResult;
/// 1 once the host has reported a logout; the title screen takes and resets it.
extern int logout;
/// How long one cloud exchange may take in all, in milliseconds.
extern long cloudTimeoutMs;

constexpr long kCloudTimeoutMs = 15000;

void resetCloudGlobals();

#include "game/data/CloudGlobals.h"

std::string baseUrl;
int loginUid;
int loginResult;
int logout;
long cloudTimeoutMs = kCloudTimeoutMs;

void resetCloudGlobals() {
    baseUrl.clear();
    loginUid = 0;
    loginResult = 0;
    logout = 0;
    cloudTimeoutMs = kCloudTimeoutMs;
}

/*
 * Forwards each call to the one Host pointer kept in a function-local static. setHost() has to run
 * before a call can have an effect: without a host the void calls do nothing, startLoginActivity()
 * gives false and getBaseUrl() gives an empty string.
 */
#include "game/platform/JavaCall.h"

#include "engine/core/Log.h"
#include "game/platform/Host.h"

namespace {

struct JavaCallState {
    Host* host = nullptr;
};

// Built on first use, so setHost() works even while other static objects are still being
// constructed.
JavaCallState& state() {
    static JavaCallState s;
    return s;
}

} // namespace

bool JavaCall::startLoginActivity() {
    ENG_LOG_INFO("JavaCall::startLoginActivity");
    Host* h = state().host;
    return h && h->startLogin();
}

void JavaCall::androidToast(const std::string& text) {
    ENG_LOG_INFO("JavaCall::androidToast");
    if (Host* h = state().host) {
        h->androidToast(text);
    }
}

void JavaCall::showSetting() {
    ENG_LOG_INFO("JavaCall::showSetting");
    if (Host* h = state().host) {
        h->showSetting();
    }
}

void JavaCall::showAgreement() {
    ENG_LOG_INFO("JavaCall::showAgreement");
    if (Host* h = state().host) {
        h->showAgreement();
    }
}

void JavaCall::uploadDataPointThree(int event, int a, int b) {
    ENG_LOG_INFO("JavaCall::uploadDataPointThree");
    if (Host* h = state().host) {
        h->uploadDataPointThree(event, a, b);
    }
}

void JavaCall::uploadDataPointTwo(int event, int b) {
    ENG_LOG_INFO("JavaCall::uploadDataPointTwo");
    if (Host* h = state().host) {
        // The host has no two-value method: (7, 3) reaches it as (7, -1, 3).
        h->uploadDataPointThree(event, -1, b);
    }
}

std::string JavaCall::getBaseUrl() {
    ENG_LOG_INFO("JavaCall::getBaseUrl");
    Host* h = state().host;
    return h ? h->getBaseUrl() : std::string();
}

void JavaCall::exitApp() {
    ENG_LOG_INFO("JavaCall::exitApp");
    if (Host* h = state().host) {
        h->exitApp();
    }
}

void JavaCall::setHost(Host* host) {
    state().host = host;
}

Host* JavaCall::host() {
    return state().host;
}

// DataManager's side of the cloud sync and the account: applying downloads and the host's
// login and logout reports to the store.
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/app/AppGlobals.h"
#include "game/battle/BattleGlobals.h"
#include "game/data/CloudGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/GameData.h"
#include "game/data/NetworkHelper.h"
#include "game/data/ProgressKeys.h"
#include "game/platform/JavaCall.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kDownloadFailedToast = "获取游戏数据失败，请检查网络后重试";

void failDownload() {
    loginUid = 0;
    g_cloud.syncedUid = 0;
    eng::Services::store().remove(Key::UID.name);
    JavaCall::androidToast(kDownloadFailedToast);
}

// The whole document is read before anything is written, so that a document that is not
// JSON, lacks a member or holds one of the wrong type leaves the store as it was.
bool applyDocument(const std::string& text) {
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    GameData document;
    try {
        from_json(parsed, document);
    } catch (const nlohmann::json::exception& e) {
        ENG_LOG_WARN("cloud: the save document cannot be read: %s", e.what());
        return false;
    }
    GameData::setServerData(&document);
    return true;
}

// The login is settled on the local progress, with the account's document applied to it or not.
void settleLogin() {
    DataManager::loadingLocalData();
    loginResult = 1;
    // Without an account there is no id to keep; a stored one is left alone.
    if (loginUid >= 1) {
        eng::Services::store().setInt(Key::UID.name, loginUid);
    }
}

} // namespace

void DataManager::fetchGameData() {
    if (!NetworkHelper::getGameData(&DataManager::onGetDataComplete)) {
        // No request can be made: the title goes on with the local progress, which has not met
        // the account's document, so nothing is uploaded over that document either.
        settleLogin();
    }
}

void DataManager::onGetDataComplete(RequestResult result, const std::string& text) {
    if (result != RequestResult::Success || (!text.empty() && !applyDocument(text))) {
        failDownload();
        return;
    }
    settleLogin();
    g_cloud.syncedUid = loginUid >= 1 ? loginUid : 0;
}

void DataManager::setUid(int uid) {
    if (uid < 1) {
        loginUid = 0;
        eng::Services::store().remove(Key::UID.name);
        return;
    }
    loginUid = uid;
    eng::Services::store().setInt(Key::UID.name, uid);
}

void DataManager::loginSuccess(int uid, const std::string& document) {
    setUid(uid);
    onGetDataComplete(RequestResult::Success, document);
}

void DataManager::loginOut() {
    clearUserInfo();
    loginResult = 0;
}

void DataManager::clearUserInfo() {
    GameData::clearUserInfo();
    // A new account starts on the map's first visit, outside any battle.
    fightUIReady = false;
    loginUid = 0;
    g_cloud.syncedUid = 0;
    flashScene = -1;
    currentLevel = -1;
    fromFightScene = 0;
}

#include "game/platform/AccountReports.h"

#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/DataManager.h"

// Until the save document can be read, a login keeps the local progress, as an empty
// document does, and a user id below 1 is no account at all.
void applyLoginReport(int uid, const std::string& document) {
    (void)document;
    if (uid >= 1) {
        eng::Services::store().setInt("uid", uid);
    }
    DataManager::loadingLocalData();
}

void applyLogoutReport() {
    eng::Services::store().remove("uid");
}

// The base of the tests of the hub's other pages (the store, the achievements, the ranking):
// the hub's fixture with a page opened as the player opens it, by the remote from the map's
// tab row, and a logged-in account whose uploads the tests count.
#pragma once

#include "HubTest.h"

#include "engine/io/ScriptedHttpClient.h"
#include "game/data/CloudGlobals.h"
#include "game/data/NetworkHelper.h"

#include <string>

class PagesTest : public HubTest {
protected:
    /// The map, then Right to the page (1 store, 2 achievements, 3 ranking).
    void openPage(int page) {
        openMap();
        for (int i = 0; i < page; ++i) {
            key(eng::KeyCode::Right);
        }
        harness.step();
        ASSERT_EQ(pBaseScene->selectedPage(), page);
    }
    /// The hub hands the focus over with Down, which the page takes.
    void takeFocus() {
        key(eng::KeyCode::Down);
        ASSERT_EQ(baseSceneFocusType, 2);
    }
    /// An account whose document was applied, with a cloud that answers every upload.
    void logIn() {
        baseUrl = "http://cloud.test/";
        DataManager::loginSuccess(42, "");
        scriptedHttp();
    }
    /// The documents uploaded so far.
    std::vector<std::string> uploads() {
        std::vector<std::string> bodies;
        for (const auto& request : scriptedHttp().requests()) {
            if (request.url.find("kv/update") != std::string::npos) {
                bodies.push_back(request.body);
            }
        }
        return bodies;
    }
};

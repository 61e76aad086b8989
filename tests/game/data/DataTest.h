// The base of the data layer's tests: a fresh process (GameTest) reading the assets of the
// test fixtures.
#pragma once

#include "engine/core/FileUtils.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/battle/BattleGlobals.h"
#include "game/data/DataGlobals.h"
#include "tests/support/GameTest.h"

#include <string>

class DataTest : public GameTest {
protected:
    DataTest() { eng::FileUtils::setAssetsRoot(kFixtureAssets); }

    static inline const std::string kFixtureAssets = std::string(STONEWAKE_TEST_FIXTURES) + "/config";
};

// The category packs: a category counts as complete by its last member alone, and then the pack
// gives the supply pack. What each pack gives is tested through the store's buttons.
#include "game/barracks/Grants.h"

#include "engine/io/KeyValueStore.h"
#include "game/data/ConfigLoader.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/GameTest.h"

#include <map>
#include <string>

namespace {

using Changes = std::map<std::string, int>;

class GrantsTest : public GameTest {
protected:
    void SetUp() override { ConfigLoader::loadAll(); }
    void startWith(const Changes& stored) {
        freshProcess();
        ConfigLoader::loadAll();
        for (const auto& [key, value] : stored) {
            store().setInt(key, value);
        }
        DataManager::loadingLocalData();
    }
    static Changes storedInts() {
        Changes ints;
        for (const eng::KeyValueStore::Entry& e : store().entries()) {
            if (e.intValue) {
                ints[e.key] = *e.intValue;
            }
        }
        return ints;
    }
    /// What one grant changed in the store.
    static Changes changesOf(Pack pack) {
        const Changes before = storedInts();
        grantPack(pack);
        Changes changed;
        for (const auto& [k, v] : storedInts()) {
            auto it = before.find(k);
            if (it == before.end() || it->second != v) {
                changed[k] = v;
            }
        }
        return changed;
    }
};

// A new player has 10000 gold and 2 blood bottles.
const Changes kSupplyFromNew = {{"HEROJINBI", 38000},  {"HEROXUEPING", 5},     {"SUIPIAN1_COUNT", 5},
                                {"SUIPIAN2_COUNT", 8}, {"SUIPIAN3_COUNT", 11}, {"SUIPIAN4_COUNT", 8}};

TEST_F(GrantsTest, ACategoryIsCompleteByItsLastMemberAlone) {
    // Only the last member: the pack gives the supply pack and unlocks none of the others.
    const std::pair<Pack, Changes> lastMembers[] = {
        {Pack::Weapons, {{"WEAPON4_JIHUO", 1}}}, {Pack::Troops, {{"BING4_JIHUO", 1}}},
        {Pack::Skills, {{"SKILL3_JIHUO", 1}}},   {Pack::Suits, {{"HERO_UP_SKIN4_JIHUO", 1}}},
        {Pack::Items, {{"DAOJU4_COUNT", 1}}},
    };
    for (const auto& [pack, last] : lastMembers) {
        SCOPED_TRACE(static_cast<int>(pack));
        startWith(last);
        EXPECT_TRUE(packCategoryComplete(pack));
        EXPECT_EQ(changesOf(pack), kSupplyFromNew);
    }
    // Everything but the last member: the category is still open.
    const std::pair<Pack, Changes> allButLast[] = {
        {Pack::Weapons, {{"WEAPON2_JIHUO", 1}, {"WEAPON3_JIHUO", 1}}},
        {Pack::Troops, {{"BING2_JIHUO", 1}}},
        {Pack::Skills, {{"SKILL2_JIHUO", 1}, {"SKILL4_JIHUO", 1}}},
        {Pack::Suits, {{"HERO_UP_SKIN2_JIHUO", 1}, {"HERO_UP_SKIN3_JIHUO", 1}, {"HERO_DOWN_SKIN4_JIHUO", 1}}},
        {Pack::Items, {{"DAOJU1_COUNT", 1}, {"DAOJU2_COUNT", 1}, {"DAOJU3_COUNT", 1}}},
    };
    for (const auto& [pack, stored] : allButLast) {
        SCOPED_TRACE(static_cast<int>(pack));
        startWith(stored);
        EXPECT_FALSE(packCategoryComplete(pack));
        EXPECT_EQ(changesOf(pack).count("SUIPIAN1_COUNT"), 0u) << "the category pack, not the supply pack";
    }
    EXPECT_FALSE(packCategoryComplete(Pack::Supply));
}

} // namespace

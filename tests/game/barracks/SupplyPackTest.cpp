// The supply pack: what it adds, that its fragments make the items they complete, and that free
// grants repeated without end stop at the largest count instead of wrapping to a debt.
#include "game/barracks/SupplyPack.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/ConfigLoader.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/GameTest.h"

#include <climits>
#include <map>
#include <string>

namespace {

// Judges the pack by what the store holds afterwards, and once by the running global. SetUp loads
// the configuration, seeds a small purse and then loads the game's data, so each test begins at
// 100 gold and 1 bottle. A test that seeds other values calls loadingLocalData() again before it
// grants.
class SupplyPackTest : public GameTest {
protected:
    void SetUp() override {
        ConfigLoader::loadAll();
        store().setInt("HEROJINBI", 100);
        store().setInt("HEROXUEPING", 1);
        DataManager::loadingLocalData();
    }
    static std::map<std::string, int> stored(std::initializer_list<const char*> keys) {
        std::map<std::string, int> values;
        for (const char* k : keys) {
            // The default of -1 tells a key that is not stored from one that holds 0: an item not
            // yet made reads -1, fragments used up read 0.
            values[k] = store().getInt(k, -1);
        }
        return values;
    }
};

TEST_F(SupplyPackTest, TwoPacksAddUpAndTheirFragmentsMakeThreeItems) {
    // The fragments needed: 10, 16, 22 and 30. Two packs bring 10, 16, 22 and 16.
    ASSERT_EQ(SuiPianData[0].EXCHANGE_COUNT, 10);
    ASSERT_EQ(SuiPianData[3].EXCHANGE_COUNT, 30);
    grantSupplyPack();
    // One pack takes the gold from 100 to 28100 and the bottles from 1 to 4; 5 of 10 fragments
    // leave the first item unmade.
    EXPECT_EQ(stored({"HEROJINBI", "HEROXUEPING", "SUIPIAN1_COUNT", "SUIPIAN2_COUNT", "SUIPIAN3_COUNT",
                      "SUIPIAN4_COUNT", "DAOJU1_COUNT"}),
              (std::map<std::string, int>{{"HEROJINBI", 28100},
                                          {"HEROXUEPING", 4},
                                          {"SUIPIAN1_COUNT", 5},
                                          {"SUIPIAN2_COUNT", 8},
                                          {"SUIPIAN3_COUNT", 11},
                                          {"SUIPIAN4_COUNT", 8},
                                          {"DAOJU1_COUNT", -1}}));
    grantSupplyPack();
    // The first count goes from 5 to 10, which makes its item and uses the fragments up; the
    // fourth stands at 8 + 8 = 16 of 30 and makes nothing.
    EXPECT_EQ(stored({"HEROJINBI", "HEROXUEPING", "SUIPIAN1_COUNT", "SUIPIAN2_COUNT", "SUIPIAN3_COUNT",
                      "SUIPIAN4_COUNT", "DAOJU1_COUNT", "DAOJU2_COUNT", "DAOJU3_COUNT", "DAOJU4_COUNT"}),
              (std::map<std::string, int>{{"HEROJINBI", 56100},
                                          {"HEROXUEPING", 7},
                                          {"SUIPIAN1_COUNT", 0},
                                          {"SUIPIAN2_COUNT", 0},
                                          {"SUIPIAN3_COUNT", 0},
                                          {"SUIPIAN4_COUNT", 16},
                                          {"DAOJU1_COUNT", 1},
                                          {"DAOJU2_COUNT", 1},
                                          {"DAOJU3_COUNT", 1},
                                          {"DAOJU4_COUNT", -1}}));
    EXPECT_EQ(heroJinbi, 56100) << "the running game sees what the store holds";
}

TEST_F(SupplyPackTest, FreeGrantsStopAtTheLargestCount) {
    // Each start lies closer to the limit than its grant: gold has room for 1000 and gets 28000,
    // bottles for 1 and get 3, the fourth fragment for 2 and gets 8.
    store().setInt("HEROJINBI", INT_MAX - 1000);
    store().setInt("HEROXUEPING", INT_MAX - 1);
    store().setInt("SUIPIAN4_COUNT", INT_MAX - 2);
    store().setInt("DAOJU4_COUNT", 1); // owned: its fragments only pile up
    DataManager::loadingLocalData();
    grantSupplyPack();
    EXPECT_EQ(stored({"HEROJINBI", "HEROXUEPING", "SUIPIAN4_COUNT"}),
              (std::map<std::string, int>{
                  {"HEROJINBI", INT_MAX}, {"HEROXUEPING", INT_MAX}, {"SUIPIAN4_COUNT", INT_MAX}}));
}

} // namespace

/*
 * Checks the functions that stand between the game's global variables and the key-value store.
 * loadingLocalData copies the store into the variables with a default for each missing key,
 * setters change a variable and in nearly all cases write its key at once, and getters derive
 * values from levels and config tables. All of this is shared global state, so tests that loop
 * over cases call freshProcess first, and tests that set levels by hand do so after loading, which
 * would overwrite them.
 */
#include "game/data/DataManager.h"

#include "tests/game/data/DataTest.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class DataManagerTest : public DataTest {
protected:
    // The fallback is a number that no test expects, so a key that was never written cannot pass
    // for a stored 0 or 1.
    int stored(const std::string& key) { return store().getInt(key, -12345); }
};

// ---- Fresh install and loading ----

struct DefaultCase {
    // The variable is held by pointer, so the table can be built first and still show what a later
    // load puts there. The text is a plain label in one test and the store key itself in another.
    const char* name;
    const int* variable;
    int expected;
};

// With an empty store each variable gets its own default, and those are not all 0: levels start at
// 1, gold at 10000, bottles at 2, and the first upper and lower suit are owned. The guide flags
// start at 1, meaning that the guide is still needed.
TEST_F(DataManagerTest, FreshInstallDefaults) {
    DataManager::loadingLocalData();
    const DefaultCase cases[] = {
        {"heroLv", &heroLv, 1},
        {"heroExp", &heroExp, 0},
        {"heroXueping", &heroXueping, 2},
        {"heroJinbi", &heroJinbi, 10000},
        {"skill1_lv", &skill1_lv, 1},
        {"skill3_lv", &skill3_lv, 1},
        {"skill2_jihuo", &skill2_jihuo, 0},
        {"weapon 1 level", &WeaponData[0].level, 1},
        {"weapon 4 level", &WeaponData[3].level, 1},
        {"weapon4_jihuo", &weapon4_jihuo, 0},
        {"passedLevel", &passedLevel, 0},
        {"upper suit 1 owned", &HeroUpSkinData[0].count, 1},
        {"upper suit 2 owned", &HeroUpSkinData[1].count, 0},
        {"lower suit 1 owned", &HeroDownSkinData[0].count, 1},
        {"lower suit 4 owned", &HeroDownSkinData[3].count, 0},
        {"upper suit 3 level", &HeroUpSkinData[2].level, 1},
        {"lower suit 2 level", &HeroDownSkinData[1].level, 1},
        {"heroDownSkin4_jihuo", &heroDownSkin4_jihuo, 0},
        {"heroUpSkinType", &heroUpSkinType, 0},
        {"heroDownSkinType", &heroDownSkinType, 0},
        {"item 1 owned", &DaoJuData[0].count, 0},
        {"item 4 level", &DaoJuData[3].level, 1},
        {"heroDaoJuType", &heroDaoJuType, kDaoJuNone},
        {"fragments 2", &SuiPianData[1].count, 0},
        {"hecheng_daoju3", &hecheng_daoju3, 0},
        {"troop 1 level", &YongBingData[0].level, 1},
        {"troop 5 level", &YongBingData[4].level, 1},
        {"chengjiu_kill_count", &chengjiu_kill_count, 0},
        {"task1_need_guide", &task1_need_guide, 1},
        {"task2_need_guide", &task2_need_guide, 1},
        {"task3_need_guide", &task3_need_guide, 1},
        {"bing2_jihuo", &bing2_jihuo, 0},
        {"bing3_jihuo", &bing3_jihuo, 1},
        {"bing4_jihuo", &bing4_jihuo, 0},
        {"isVip", &isVip, 0},
        {"doubleCount", &doubleCount, 0},
        {"achievement 10 complete", &ChengJiuData[9].complete, 0},
    };
    for (const DefaultCase& c : cases) {
        EXPECT_EQ(*c.variable, c.expected) << c.name;
    }
    // Troop 3 is open from the start, unlike troops 2 and 4, whose flags default to 0.
    EXPECT_TRUE(DataManager::getBingJihuo(3));
    EXPECT_EQ(DataManager::getHeroUpSkinType(), 0);
    // Loading reads; it never writes defaults into the store.
    EXPECT_THAT(storedKeys(), IsEmpty());
}

struct KeyCase {
    const char* key;
    const int* variable;
};

TEST_F(DataManagerTest, TheScreensKeysReadWithTheirDefaults) {
    // Pairs a step that prepares the store with a check that reads through DataManager. Both are
    // stored as functions, so they run inside the loop after the reset and not while the table is
    // being built.
    struct Case {
        const char* what;
        std::function<void()> stored;
        std::function<bool()> reads;
    };
    // These keys are read on request, so no loadingLocalData call comes first. loadCanPlaySound
    // does two things, returning the switch and setting the variable, and the row checks both. An
    // account id below 1 counts as no account and reads as 0.
    const Case cases[] = {
        {"no login date", [] {}, [] { return DataManager::getLoginDate() == "19000101"; }},
        {"a login date", [] { store().setText("LOGINDATE", "20260105"); },
         [] { return DataManager::getLoginDate() == "20260105"; }},
        {"no sound switch", [] {}, [] { return DataManager::loadCanPlaySound() == 1 && canPlaySound == 1; }},
        {"sound off", [] { store().setInt("CAN_PLAYSOUND", 0); },
         [] { return DataManager::loadCanPlaySound() == 0 && canPlaySound == 0; }},
        {"no account", [] {}, [] { return DataManager::getStoredUid() == 0; }},
        {"an account", [] { store().setInt("uid", 42); }, [] { return DataManager::getStoredUid() == 42; }},
        {"an id below 1", [] { store().setInt("uid", -5); }, [] { return DataManager::getStoredUid() == 0; }},
        {"no UI tutorial stage", [] {}, [] { return DataManager::getUiStage() == 0; }},
    };
    for (const Case& c : cases) {
        freshProcess();
        c.stored();
        EXPECT_TRUE(c.reads()) << c.what;
    }
}

TEST_F(DataManagerTest, TheHeroValuesAreSavedTogetherAndTheSoundSwitchOnlyWhenAsked) {
    DataManager::loadingLocalData();
    // The variables are assigned directly, which does not touch the store. Only the save call
    // below can put these values there.
    heroLv = 7;
    heroExp = 55;
    heroXueping = 0;
    heroJinbi = 123;
    canPlaySound = 0;
    DataManager::saveHeroValues(false);
    EXPECT_EQ(stored("HEROLV"), 7);
    EXPECT_EQ(stored("HEROEXP"), 55);
    EXPECT_EQ(stored("HEROXUEPING"), 0);
    EXPECT_EQ(stored("HEROJINBI"), 123);
    // The sound switch has changed in memory, yet a save without the flag must leave its key
    // absent.
    EXPECT_FALSE(store().contains("CAN_PLAYSOUND"));
    DataManager::saveHeroValues(true);
    EXPECT_EQ(stored("CAN_PLAYSOUND"), 0);
}

// A value of the wrong type falls back to the default of that very key and not to a general 0:
// "lots" under HEROJINBI still gives 10000 gold, and under BING3_JIHUO it gives 1.
TEST_F(DataManagerTest, ATextInAnIntegerKeyLoadsAsTheKeysDefault) {
    const DefaultCase cases[] = {
        {"HEROLV", &heroLv, 1},
        {"HEROJINBI", &heroJinbi, 10000},
        {"DAOJU_ACTIVE", &heroDaoJuType, kDaoJuNone},
        {"BING3_JIHUO", &bing3_jihuo, 1},
        {"HERO_UP_SKIN1_COUNT", &HeroUpSkinData[0].count, 1},
    };
    for (const DefaultCase& c : cases) {
        store().setText(c.name, "lots");
    }
    DataManager::loadingLocalData();
    for (const DefaultCase& c : cases) {
        EXPECT_EQ(*c.variable, c.expected) << c.name;
        // Exactly one warning for each key, with the key's name in quotes, so a problem in the
        // store can be traced to its entry and is not reported twice.
        EXPECT_EQ(countLogged(eng::LogLevel::Warn, std::string("\"") + c.name + "\" holds a text"), 1)
            << c.name;
    }
}

TEST_F(DataManagerTest, LoadingReadsEveryKeyIntoItsVariable) {
    // The digits in the keys follow two rules. Equipment, troops and achievements count from 1, so
    // WEAPON4_LV belongs to index 3. Scene, task and star digits are the indices themselves:
    // GUANKASTAR072 is scene 0, task 7, star 2.
    const KeyCase cases[] = {
        {"HEROLV", &heroLv},
        {"HEROEXP", &heroExp},
        {"HEROXUEPING", &heroXueping},
        {"HEROJINBI", &heroJinbi},
        {"SKILL2_JIHUO", &skill2_jihuo},
        {"SKILL4_JIHUO", &skill4_jihuo},
        {"SKILL1_LV", &skill1_lv},
        {"SKILL3_LV", &skill3_lv},
        {"WEAPON1_LV", &WeaponData[0].level},
        {"WEAPON4_LV", &WeaponData[3].level},
        {"WEAPON2_JIHUO", &weapon2_jihuo},
        {"WEAPON4_JIHUO", &weapon4_jihuo},
        {"PASSED_LEVEL", &passedLevel},
        {"HERO_UP_SKIN1_LV", &HeroUpSkinData[0].level},
        {"HERO_UP_SKIN4_COUNT", &HeroUpSkinData[3].count},
        {"HERO_UP_SKIN2_JIHUO", &heroUpSkin2_jihuo},
        {"HERO_DOWN_SKIN3_LV", &HeroDownSkinData[2].level},
        {"HERO_DOWN_SKIN1_COUNT", &HeroDownSkinData[0].count},
        {"HERO_DOWN_SKIN4_JIHUO", &heroDownSkin4_jihuo},
        {"HERO_UP_SKIN_TYPE", &heroUpSkinType},
        {"HERO_DOWN_SKIN_TYPE", &heroDownSkinType},
        {"DAOJU2_COUNT", &DaoJuData[1].count},
        {"DAOJU3_LV", &DaoJuData[2].level},
        {"DAOJU_ACTIVE", &heroDaoJuType},
        {"SUIPIAN4_COUNT", &SuiPianData[3].count},
        {"HECHENG_DAOJU1_COUNT", &hecheng_daoju1},
        {"HECHENG_DAOJU4_COUNT", &hecheng_daoju4},
        {"YONGBING5_LV", &YongBingData[4].level},
        {"CHENGJIU_KILL_COUNT", &chengjiu_kill_count},
        {"GETGUOGUANJIANGLI00", &getGuoGuanJiangLi[0][0]},
        {"GETGUOGUANJIANGLI57", &getGuoGuanJiangLi[5][7]},
        {"GUANKASTAR072", &GuanKaStar[0][7][2]},
        {"GUANKASTAR570", &GuanKaStar[5][7][0]},
        {"BFYEAR", &bf_year},
        {"BFMONTH", &bf_month},
        {"BFDAY", &bf_day},
        {"TASK2_NEED_GUIDE", &task2_need_guide},
        {"BING2_JIHUO", &bing2_jihuo},
        {"BING4_JIHUO", &bing4_jihuo},
        {"HERO_ISVIP", &isVip},
        {"DOUBLE_DAOJU", &doubleCount},
        {"CHENGJIU_COMPLETE_1", &ChengJiuData[0].complete},
        {"CHENGJIU_GET_10", &ChengJiuData[9].giftTaken},
    };
    // Each key gets its own number, from 100 upwards, so two variables wired to each other's keys
    // would both fail. The numbers also lie outside the normal range of flags and counts, which
    // shows that loading copies what it finds without limiting it.
    int value = 100;
    for (const KeyCase& c : cases) {
        store().setInt(c.key, value++);
    }
    DataManager::loadingLocalData();
    // Starts again so that the second pass over the same table expects the same numbers in the
    // same order.
    value = 100;
    for (const KeyCase& c : cases) {
        EXPECT_EQ(*c.variable, value++) << c.key;
    }
}

// ---- Write-through ----

struct WriteCase {
    // A row names a setter call, the key it must write and the value expected there. The call is a
    // function, so that it runs after the reset and load of its own case.
    const char* what;
    std::function<void()> set;
    const char* key;
    int expected;
};

TEST_F(DataManagerTest, EverySetterWritesItsKeyAtOnce) {
    // Level setters add to the level while count setters replace the count: skill level 1 raised
    // by 2 is stored as 3, but an item count of 2 is stored as 2. Equipment indices start at 0 and
    // their keys at 1, so weapon 3 writes WEAPON4_LV. Troops and achievements are passed with
    // their key number already, so troop 4 writes YONGBING4_LV.
    const WriteCase cases[] = {
        {"gold", [] { DataManager::setHeroJinbi(123); }, "HEROJINBI", 123},
        {"bottles", [] { DataManager::setHeroXueping(7); }, "HEROXUEPING", 7},
        {"level up", [] { DataManager::setHeroLvUp(2); }, "HEROLV", 3},
        {"level up clears experience", [] { DataManager::setHeroLvUp(1); }, "HEROEXP", 0},
        {"skill 3 unlock", [] { DataManager::setSkillJihuo(3); }, "SKILL4_JIHUO", 1},
        {"skill 2 level", [] { DataManager::setSkillLv(2, 2); }, "SKILL3_LV", 3},
        {"weapon 1 unlock", [] { DataManager::setWeaponJihuo(1); }, "WEAPON2_JIHUO", 1},
        {"weapon 3 level", [] { DataManager::setWeaponLv(3, 1); }, "WEAPON4_LV", 2},
        {"upper suit 2 count", [] { DataManager::setHeroUpSkinCount(2, 1); }, "HERO_UP_SKIN3_COUNT", 1},
        {"upper suit 2 unlock", [] { DataManager::setHeroUpSkinJihuo(2); }, "HERO_UP_SKIN3_JIHUO", 1},
        {"upper suit 0 level", [] { DataManager::setHeroUpSkinLv(0, 3); }, "HERO_UP_SKIN1_LV", 4},
        {"lower suit 1 level", [] { DataManager::setHeroDownSkinLv(1, 4); }, "HERO_DOWN_SKIN2_LV", 5},
        {"lower suit 3 unlock", [] { DataManager::setHeroDownSkinJihuo(3); }, "HERO_DOWN_SKIN4_JIHUO", 1},
        {"lower suit worn", [] { DataManager::setHeroDownSkinType(0); }, "HERO_DOWN_SKIN_TYPE", 0},
        {"item 3 count", [] { DataManager::setDaoJuCount(3, 2); }, "DAOJU4_COUNT", 2},
        {"item 0 level", [] { DataManager::setDaoJuLv(0, 1); }, "DAOJU1_LV", 2},
        {"item carried", [] { DataManager::setDaoJuActive(2); }, "DAOJU_ACTIVE", 2},
        {"no item carried", [] { DataManager::setDaoJuActive(4); }, "DAOJU_ACTIVE", 4},
        {"fragments", [] { DataManager::setSuiPianCount(1, 3); }, "SUIPIAN2_COUNT", 3},
        {"troop 4 unlock", [] { DataManager::setBingJihuo(4); }, "BING4_JIHUO", 1},
        {"troop 4 level", [] { DataManager::setBingLv(4, 1); }, "YONGBING4_LV", 2},
        {"achievement 10", [] { DataManager::setChengJiu_Complete(10); }, "CHENGJIU_COMPLETE_10", 1},
        {"achievement 1 gift", [] { DataManager::setChengJiu_GetGift(1); }, "CHENGJIU_GET_1", 1},
        {"star", [] { DataManager::setGuanKaStar(0, 7, 2); }, "GUANKASTAR072", 1},
        {"vip", [] { DataManager::setIsVip(); }, "HERO_ISVIP", 1},
        {"double charges", [] { DataManager::setShuangBeiDaoJu(3); }, "DOUBLE_DAOJU", 3},
        {"card flip", [] { DataManager::setFanPai(1, 2); }, "FANPAI12", 1},
    };
    for (const WriteCase& c : cases) {
        freshProcess();
        // Loading sets the levels to their defaults of 1, which the level rows build on.
        DataManager::loadingLocalData();
        c.set();
        EXPECT_EQ(stored(c.key), c.expected) << c.what;
    }
}

TEST_F(DataManagerTest, ProgressSurvivesAReload) {
    DataManager::loadingLocalData();
    DataManager::setHeroLvUp(4);
    DataManager::setHeroJinbi(777);
    DataManager::setWeaponLv(2, 3);
    // The count has to come before the suit is worn, since an unowned suit is refused. Raising it
    // from 0 also sets the unlock flag, which is read back below without having been set
    // separately.
    DataManager::setHeroUpSkinCount(3, 2);
    DataManager::setHeroUpSkinType(3);
    DataManager::setBingLv(2, 5);
    DataManager::setGuanKaStar(4, 6, 1);
    DataManager::setChengJiu_Complete(3);

    // Unlike a fresh start, a restart keeps the store, so the values below can only come from what
    // the setters wrote.
    restartProcess();
    DataManager::loadingLocalData();
    // The levels start at 1, so the expected values are 1 + 4 for the hero, 1 + 3 for the weapon
    // and 1 + 5 for the troop.
    EXPECT_EQ(DataManager::getHeroLv(), 5);
    EXPECT_EQ(DataManager::getHeroJinbi(), 777);
    EXPECT_EQ(DataManager::getWeaponLv(2), 4);
    EXPECT_EQ(DataManager::getHeroUpSkinCount(3), 2);
    EXPECT_EQ(DataManager::getHeroUpSkinJihuo(3), 1);
    EXPECT_EQ(heroUpSkinType, 3);
    EXPECT_EQ(DataManager::getBingLv(2), 6);
    EXPECT_EQ(DataManager::getGuanKaStar(4, 6, 1), 1);
    EXPECT_EQ(ChengJiuData[2].complete, 1);
}

// The setter raises troop 5's level in memory but writes no key, unlike for troop 4. Loading does
// look at YONGBING5_LV, finds nothing after a restart and falls back to level 1.
TEST_F(DataManagerTest, TroopFiveLevelLivesInMemoryOnly) {
    DataManager::loadingLocalData();
    DataManager::setBingLv(5, 1);
    EXPECT_EQ(DataManager::getBingLv(5), 2);
    EXPECT_FALSE(store().contains("YONGBING5_LV"));
    restartProcess();
    DataManager::loadingLocalData();
    EXPECT_EQ(DataManager::getBingLv(5), 1);
}

// ---- Suits ----

TEST_F(DataManagerTest, WearingASuitNeedsOwningIt) {
    DataManager::loadingLocalData();
    // A refused suit returns false, keeps the current one and writes nothing.
    EXPECT_FALSE(DataManager::setHeroUpSkinType(2));
    EXPECT_EQ(heroUpSkinType, 0);
    EXPECT_FALSE(store().contains("HERO_UP_SKIN_TYPE"));

    // Owning one piece is enough: the count setter unlocks the suit as well, and the same call
    // that failed above now succeeds.
    DataManager::setHeroUpSkinCount(2, 1);
    EXPECT_EQ(DataManager::getHeroUpSkinJihuo(2), 1);
    EXPECT_TRUE(DataManager::setHeroUpSkinType(2));
    EXPECT_EQ(stored("HERO_UP_SKIN_TYPE"), 2);

    // The worn suit is read back from the store.
    store().setInt("HERO_DOWN_SKIN_TYPE", 3);
    // The getter refreshes the variable from the store on the way. Ownership is checked when a
    // suit is put on and not when the choice is read, as lower suit 3 is not owned here.
    EXPECT_EQ(DataManager::getHeroDownSkinType(), 3);
    EXPECT_EQ(heroDownSkinType, 3);
}

// For the later suits a positive count also writes an unlock key. The first suit is unlocked
// without one, so the count must be the only key in the store.
TEST_F(DataManagerTest, OwningTheFirstSuitChangesOnlyTheCount) {
    DataManager::loadingLocalData();
    DataManager::setHeroUpSkinCount(0, 5);
    EXPECT_THAT(storedKeys(), ElementsAre("HERO_UP_SKIN1_COUNT"));
    // Setting a count of 0 must not unlock anything, although it goes through the same setter.
    DataManager::setHeroDownSkinCount(1, 0);
    EXPECT_EQ(DataManager::getHeroDownSkinJihuo(1), 0);
}

// ---- Fragments ----

struct FragmentCase {
    // Gives the items owned and fragments set beforehand, then the fragments and items expected
    // afterwards, and whether the item was made in this step.
    int itemsOwned;
    int fragments;
    int fragmentsLeft;
    int items;
    int made;
};

// With 8 fragments and a price of 6 the item is made and 2 fragments remain; with 5 nothing
// happens. Once the item is owned, fragments are no longer exchanged, so 40 of them stay 40.
TEST_F(DataManagerTest, EnoughFragmentsMakeTheItemOnce) {
    // Item 1 needs 6 fragments.
    const FragmentCase cases[] = {
        {0, 8, 2, 1, 1}, {0, 6, 0, 1, 1}, {0, 5, 5, 0, 0}, {1, 8, 8, 1, 0}, {2, 40, 40, 2, 0},
    };
    for (const FragmentCase& c : cases) {
        SCOPED_TRACE(c.fragments);
        freshProcess();
        // The price normally comes from the config files, which this test does not load.
        SuiPianData[1].EXCHANGE_COUNT = 6;
        DataManager::loadingLocalData();
        // Assigned directly and not through setDaoJuCount, so the store has no count for the item
        // and the check below can tell whether making it wrote one.
        DaoJuData[1].count = c.itemsOwned;
        // No separate exchange call is needed: setting the count runs the exchange itself.
        DataManager::setSuiPianCount(1, c.fragments);
        EXPECT_EQ(DataManager::getSuiPianCount(1), c.fragmentsLeft);
        // The store must hold what remains after the exchange. If it kept the full 8, a reload
        // would bring back fragments that were already spent.
        EXPECT_EQ(stored("SUIPIAN2_COUNT"), c.fragmentsLeft);
        EXPECT_EQ(DataManager::getDaoJuCount(1), c.items);
        EXPECT_EQ(hecheng_daoju2, c.made);
        // Without an exchange these keys were never written, so reading them would give the
        // fallback of stored().
        if (c.made) {
            EXPECT_EQ(stored("DAOJU2_COUNT"), 1);
            EXPECT_EQ(stored("HECHENG_DAOJU2_COUNT"), 1);
        }
    }
}

// ---- Derived values ----

// A small, hand-checked set of tables.
void fillTables() {
    // Base values are paired with a growth per level, which counts from level 1: hit points at
    // level 3 are 500 + 2 * 40 = 580. The figures are small and differ from each other, so a wrong
    // field shows in the result.
    HeroData.HP = 500;
    HeroData.HP_LV = 40;
    HeroData.ATTACK = 50;
    HeroData.ATTACK_LV = 6;
    HeroData.DEFENCE = 20;
    HeroData.DEFENCE_LV = 2;
    HeroData.BIGHITG = 30;
    HeroData.BIGHITG_LV = 10;
    HeroData.BASE_STAR = 2;
    HeroData.ZHANLI_ATTACK_SCALE = 1.0f;
    HeroData.ZHANLI_HP_SCALE = 0.5f;
    HeroData.ZHANLI_DEFENCE_SCALE = 2.0f;
    // The level thresholds for stars. Level 15 reaches the third one and gives 3 stars; below the
    // first one the table's own base star applies.
    const int stars[] = {5, 10, 15, 20, 25};
    std::copy(std::begin(stars), std::end(stars), starData);
    // Assigning a whole record resets the members not named here, the level among them.
    WeaponData[1] = {.ATTACK = 30,
                     .ATTACK_LV = 3,
                     .BASE_STAR = 1,
                     .JINBI_ATTACK_XIAOHAO = 5,
                     .JINBI_ATTACK_XIAOHAO_LV = 2};
    SkillData[0] = {.ATTACK = 12, .CD = 90, .JINBISHENGJI = 2000, .JINBISHENGJI_DIZENG = 500};
    SkillData[1] = {.ATTACK = 25, .BASE_STAR = 3};
    HeroUpSkinData[2] = {.stat = 100, .statLv = 10, .JINBISHENGJI = 3000, .JINBISHENGJI_DIZENG = 300};
    HeroDownSkinData[2] = {.stat = 7, .statLv = 1};
    DaoJuData[2] = {.HP = 10,
                    .HP_LV = 1,
                    .ATTACK = 20,
                    .ATTACK_LV = 2,
                    .DEFENCE = 30,
                    .DEFENCE_LV = 3,
                    .BAOJI = 9,
                    .ZHUANSHU_HP = 40,
                    .ZHUANSHU_HP_LV = 4,
                    .ZHUANSHU_ATTACK = 50,
                    .ZHUANSHU_ATTACK_LV = 5,
                    .ZHUANSHU_DEFENCE = 60,
                    .ZHUANSHU_DEFENCE_LV = 6,
                    .ZHUANSHU_BAOJI = 70,
                    .BASE_STAR = 2};
    FriendData[1].stats = {
        .HP = 200, .ATTACK = 15, .DEFENCE = 4, .HP_LV = 20, .ATTACK_LV = 2, .DEFENCE_LV = 1};
    YongBingData[1] = {.JINBISHENGJI_BASE = 1000, .JINBISHENGJI_DIZENG = 250, .BASE_STAR = 1};
    // Has to come last, because the assignments above replaced records that also hold progress.
    // With an empty store it sets the levels to 1, and tests that need other levels must set them
    // after this call.
    DataManager::loadingLocalData();
}

// A row has a step that sets the state, a function that reads one derived value, and the number
// expected.
struct ValueCase {
    const char* what;
    std::function<void()> arrange;
    std::function<int()> value;
    int expected;
};

TEST_F(DataManagerTest, DerivedValues) {
    // Builds the step that sets the hero's level. The number is captured by value, since the step
    // runs long after this call has returned.
    auto lv = [](int level) { return [level] { heroLv = level; }; };
    auto none = [] {};
    // A getter's second or only argument, where it has one for levels, looks ahead: the hero's hit
    // points at level 3 are 580 now and 620 one level on. Upgrade costs of skills, suits and
    // troops grow in the same linear way, so skill 0 at level 3 costs 2000 + 2 * 500 = 3000. A
    // skill's attack gains 2 for each level, which is not in the tables: 12 + 2 * 2 = 16. Troop 2
    // uses index 1 of both troop tables.
    const ValueCase cases[] = {
        {"next level at 1", lv(1), DataManager::getNextHeroLvExp, 780},
        {"next level at 2", lv(2), DataManager::getNextHeroLvExp, 816},
        {"next level at 10", lv(10), DataManager::getNextHeroLvExp, 12368},
        {"hp now", lv(3), [] { return DataManager::getHeroHpMax(0); }, 580},
        {"hp one level on", lv(3), [] { return DataManager::getHeroHpMax(1); }, 620},
        {"attack", lv(3), [] { return DataManager::getHeroAttack(0); }, 62},
        {"defence", lv(3), [] { return DataManager::getHeroDefence(1); }, 26},
        {"critical value", lv(3), [] { return static_cast<int>(DataManager::getHeroBighit(0)); }, 50},
        {"hero upgrade cost", lv(3), DataManager::getHeroJinbiShengji, 12000},
        {"hero star below every threshold is the base", lv(4), DataManager::getHeroStar, 2},
        {"hero star at a threshold", lv(15), DataManager::getHeroStar, 3},
        {"hero star beyond the last", lv(99), DataManager::getHeroStar, 5},
        {"skill 0 attack", [] { skill1_lv = 3; }, [] { return DataManager::getSkillAttack(0, 0); }, 16},
        {"skill 1 attack", [] { skill2_lv = 2; }, [] { return DataManager::getSkillAttack(1, 1); }, 29},
        {"skill 0 cost", [] { skill1_lv = 3; }, [] { return DataManager::getSkillJinbiShengji(0); }, 3000},
        {"skill 0 cooldown", none, [] { return DataManager::getSkillCD(0); }, 90},
        {"skill 1 star", none, [] { return DataManager::getSkillStar(1); }, 3},
        {"skill 3 star takes level 1", none, [] { return DataManager::getSkillStar(3); }, 0},
        {"weapon attack", [] { WeaponData[1].level = 2; }, [] { return DataManager::getWeaponAttack(1, 0); },
         33},
        {"weapon upgrade cost", [] { WeaponData[1].level = 2; },
         [] { return DataManager::getWeaponJinbiShengji(1); }, 11000},
        {"weapon use cost", [] { WeaponData[1].level = 3; },
         [] { return DataManager::getWeaponJinbiAttack(1); }, 13},
        {"weapon star", [] { WeaponData[1].level = 10; }, [] { return DataManager::getWeaponStar(1); }, 2},
        {"suit hp", [] { HeroUpSkinData[2].level = 3; }, [] { return DataManager::getHeroUpSkinHp(2, 0); },
         120},
        {"suit cost", [] { HeroUpSkinData[2].level = 3; },
         [] { return DataManager::getHeroUpSkinJinbiShengji(2); }, 3600},
        {"suit defence", [] { HeroDownSkinData[2].level = 2; },
         [] { return DataManager::getHeroDownSkinDefence(2, 1); }, 9},
        {"item hp", [] { DaoJuData[2].level = 3; }, [] { return DataManager::getDaoJuHp(2); }, 12},
        {"item exclusive attack", [] { DaoJuData[2].level = 3; },
         [] { return DataManager::getDaoJuZhuanShuAttack(2); }, 60},
        {"item critical", none, [] { return DataManager::getDaoJuBaoJi(2); }, 9},
        {"item star", none, [] { return DataManager::getDaoJuStar(2); }, 2},
        {"troop hp", [] { YongBingData[1].level = 3; }, [] { return DataManager::geBingHpMax(2, 0); }, 240},
        {"troop attack", [] { YongBingData[1].level = 3; }, [] { return DataManager::getBingAttack(2, 1); },
         21},
        {"troop cost", [] { YongBingData[1].level = 3; }, [] { return DataManager::getBingJinbiShengji(2); },
         1500},
        {"troop star", none, [] { return DataManager::getBingStar(2); }, 1},
    };
    for (const ValueCase& c : cases) {
        freshProcess();
        // The tables go first and the case's own change second. The other way round, the load at
        // the end of fillTables would overwrite the level that the case has set.
        fillTables();
        c.arrange();
        EXPECT_EQ(c.value(), c.expected) << c.what;
    }
}

// The worn upper suit, lower suit and item, and the set number they should give together.
struct SuitCase {
    int up;
    int down;
    int item;
    int expected;
};

// The result is the shared index plus 1, which keeps 0 free for "no full set": three pieces of
// index 2 give 3, and three of index 0 give 1. Being equal is not enough, since -1 and 5 name no
// suit and give 0.
TEST_F(DataManagerTest, FullSuitNeedsAllThreeAlike) {
    const SuitCase cases[] = {
        {2, 2, 2, 3}, {0, 0, 0, 1}, {3, 3, 3, 4}, {2, 2, 4, 0}, {1, 2, 1, 0}, {-1, -1, -1, 0}, {5, 5, 5, 0},
    };
    for (const SuitCase& c : cases) {
        // The variables are assigned directly, because the setters would refuse a suit that is not
        // owned and an index outside the table.
        heroUpSkinType = c.up;
        heroDownSkinType = c.down;
        heroDaoJuType = c.item;
        EXPECT_EQ(DataManager::getIsTaoZhuang(), c.expected) << c.up << c.down << c.item;
    }
}

TEST_F(DataManagerTest, BattleTotalsAddEquipmentAndTheMultiplier) {
    fillTables();
    // At level 3 the bare hero has 580 hit points, 62 attack, 24 defence and a critical value of
    // 50. Weapon 1 at level 2 adds 30 + 3 = 33 attack.
    heroLv = 3;
    weapon = 1;
    WeaponData[1].level = 2;
    // Both suit halves are of set 2 but no item is carried at first, so the set is not complete
    // and only the plain bonuses count: 100 hit points and 7 defence.
    heroUpSkinType = heroDownSkinType = 2;
    HeroUpSkinData[2].level = 1;
    HeroDownSkinData[2].level = 1;
    DaoJuData[2].level = 1;

    heroDaoJuType = kDaoJuNone;
    EXPECT_EQ(DataManager::getHeroTotalHpMax(), 580 + 100);
    EXPECT_EQ(DataManager::getHeroTotalAttack(), 62 + 33);
    EXPECT_EQ(DataManager::getHeroTotalDefence(), 24 + 7);
    EXPECT_EQ(DataManager::getHeroTotalBigHit(), 50);
    // Power weighs the totals with the hero's three scales: 95 * 1 + 680 * 0.5 + 31 * 2 = 497.
    EXPECT_EQ(DataManager::getHeroPower(), 95 + 340 + 62);

    // The full suit switches the item's exclusive bonuses on; double stats double it all.
    heroDaoJuType = 2;
    inShuangBeiDaoJu = 2;
    EXPECT_EQ(DataManager::getHeroTotalHpMax(), (580 + 100 + 10 + 40) * 2);
    EXPECT_EQ(DataManager::getHeroTotalAttack(), (62 + 33 + 20 + 50) * 2);
    EXPECT_EQ(DataManager::getHeroTotalDefence(), (24 + 7 + 30 + 60) * 2);
    EXPECT_EQ(DataManager::getHeroTotalBigHit(), 100); // (50 + 70) × 2, capped
    // Power is built from the doubled totals: 330 attack, 1460 * 0.5 = 730 and 242 * 2 = 484 give
    // 1544. The cap on the critical value does not enter it.
    EXPECT_EQ(DataManager::getHeroPower(), 330 + 1460 / 2 + 242 * 2);
}

TEST_F(DataManagerTest, EnemyPowerCountsEveryUnitOfEveryWave) {
    enemyZhanLiAttackScale = 1.5f;
    enemyZhanLiHpScale = 0.25f;
    enemyZhanLiDefenceScale = 0.0f;
    // Units left out of these tables have zero stats and would add nothing. The defence values
    // have no effect here, because their scale is 0.
    EnemyData[0].stats = {.HP = 100, .ATTACK = 10, .DEFENCE = 1, .HP_LV = 4, .ATTACK_LV = 1, .DEFENCE_LV = 1};
    BigEnemyData[0].stats = {.HP = 400, .ATTACK = 40};
    BossData[0].stats = {.HP = 5000, .ATTACK = 200, .HP_LV = 100, .ATTACK_LV = 10};
    // The length of the preceding scene counts towards the growth of ordinary enemies, so this
    // value is the 3 in the sum below.
    TaskData[0][0].TASKMAX = 3;
    TaskRecord& task = TaskData[1][1];
    // Units and counts run in parallel: the first wave is two of enemy 11 and nine of kind 3, the
    // second one boss and one big enemy. The nine make it obvious if a troop kind were counted
    // after all.
    task.waveUnits = {{11, 3}, {51, 21}};
    task.waveCounts = {{2, 9}, {1, 1}};
    // g = 1 + 3: an enemy is 1.5 × 14 + 0.25 × 116 = 50; the boss grows by the scene:
    // 1.5 × 210 + 0.25 × 5100 = 1590; the big enemy 60 + 100 = 160; troop kind 3 adds nothing.
    EXPECT_EQ(DataManager::getEnemyPower(1, 1), 2 * 50 + 1590 + 160);
    // A task without waves has no power, and asking for one is not an error.
    EXPECT_EQ(DataManager::getEnemyPower(1, 2), 0);
}

// The wave lists of a task and the four kinds expected from them. The result has a fixed size of
// four, filled up with 0.
struct KindsCase {
    std::vector<std::vector<int>> waves;
    std::array<int, 4> expected;
};

// The kinds of all waves are merged, taken once each, sorted from the highest number down and cut
// to four. In the first case 13 appears in two waves but only once in the result; in the second,
// 11 and 12 fall off the end. Numbers that belong to no enemy family, such as 5, 30 or 54, are
// left out.
TEST_F(DataManagerTest, EnemyKindsOfATaskStrongestFirst) {
    const KindsCase cases[] = {
        {{{13}, {51, 13}}, {51, 13, 0, 0}},
        {{{11, 12, 13}, {14, 15, 21}}, {21, 15, 14, 13}},
        {{{1, 5, 30, -3, 54}}, {0, 0, 0, 0}},
        {{{53, 52, 51, 25, 24}}, {53, 52, 51, 25}},
        {{}, {0, 0, 0, 0}},
    };
    for (const KindsCase& c : cases) {
        TaskData[2][3].waveUnits = c.waves;
        EXPECT_EQ(DataManager::getEnemyTypeInTask(2, 3), c.expected);
    }
}

// The entry at index i stands for kind i + 1, so indices 0, 3 and 6 give 7, 4 and 1, with a 0 for
// the unused place. Only whether an entry is positive matters: the 2 at index 3 does not list kind
// 4 twice.
TEST_F(DataManagerTest, TreasureKindsHighestFirst) {
    getBaoWuData[0] = 1;
    getBaoWuData[3] = 2;
    getBaoWuData[6] = 1;
    EXPECT_THAT(DataManager::getBaoWuTypeInTask(), ElementsAre(7, 4, 1, 0));
    // With all seven kinds present the result is cut to the four highest.
    std::fill(std::begin(getBaoWuData), std::end(getBaoWuData), 1);
    EXPECT_THAT(DataManager::getBaoWuTypeInTask(), ElementsAre(7, 6, 5, 4));
}

TEST_F(DataManagerTest, TaskRewards) {
    // The gold reward grows with the position of the task and is multiplied by the stars earned,
    // so a task without stars gives nothing. For scene 1, task 2 the growth is 10 steps, which
    // matches eight tasks of scene 0 and two before it: (500 + 500) * 2 = 2000.
    guanka_jinbi_base = 500;
    guanka_jinbi_lv = 50;
    EXPECT_EQ(DataManager::getGuoGuanJinDai(1, 2), 0); // no stars yet
    GuanKaStar[1][2][0] = 1;
    // Stars 0 and 2 are set and star 1 is not, so the two stars are counted by number and not by
    // the highest one reached.
    GuanKaStar[1][2][2] = 1;
    EXPECT_EQ(DataManager::getGuoGuanJinDai(1, 2), (500 + 10 * 50) * 2);

    // One bottle is given for a first pass in scenes 0 and 4, and none in scene 5. Once the reward
    // flag of a task is set, the same task gives 0.
    EXPECT_EQ(DataManager::getGuoGuanXuePing(0, 0), 1);
    EXPECT_EQ(DataManager::getGuoGuanXuePing(4, 7), 1);
    EXPECT_EQ(DataManager::getGuoGuanXuePing(5, 0), 0);
    getGuoGuanJiangLi[0][0] = 1;
    EXPECT_EQ(DataManager::getGuoGuanXuePing(0, 0), 0);

    // The two side goals decide stars 1 and 2, in that order, so the index is shifted by one:
    // renwu_win[0] belongs to star 1. Star 0 comes with passing the task, whatever the goals say.
    renwu_win[0] = 0;
    renwu_win[1] = 1;
    // The extra parentheses are needed because the macro would otherwise split the braced list at
    // its commas.
    EXPECT_THAT((std::array{DataManager::getGuanKaStarAfterPass(0), DataManager::getGuanKaStarAfterPass(1),
                            DataManager::getGuanKaStarAfterPass(2), DataManager::getGuanKaStarAfterPass(3)}),
                ElementsAre(1, 0, 1, 1));
}

TEST_F(DataManagerTest, StarsAreNeverTakenAway) {
    // The setter takes no value, only which star, so it can set one but not clear it. Repeating
    // the call leaves the star at 1, and the neighbouring star 0 is not affected.
    DataManager::setGuanKaStar(2, 3, 1);
    DataManager::setGuanKaStar(2, 3, 1);
    EXPECT_EQ(DataManager::getGuanKaStar(2, 3, 1), 1);
    EXPECT_EQ(DataManager::getGuanKaStar(2, 3, 0), 0);
    EXPECT_THAT(storedKeys(), ElementsAre("GUANKASTAR231"));
}

TEST_F(DataManagerTest, AchievementProgress) {
    DataManager::loadingLocalData();
    // Set after loading, which would put the defaults back. The first weapon, the first suit and
    // troops 1 and 3 count as unlocked without being set here.
    chengjiu_kill_count = 42;
    weapon2_jihuo = weapon4_jihuo = 1;
    heroUpSkin2_jihuo = heroDownSkin2_jihuo = 1;
    heroUpSkin3_jihuo = 1; // the lower half of set 3 is missing
    bing2_jihuo = 1;       // troop 3 is unlocked from the start
    skill2_jihuo = skill4_jihuo = 1;
    DaoJuData[0].count = 1;
    DaoJuData[3].count = 2;
    heroLv = 9;
    ChengJiuData[0].complete = 1;
    ChengJiuData[6].complete = 1;
    // The index is the achievement number. Numbers 1 to 10 exist, and the 0 at either end stands
    // for the numbers just outside that range. Achievement 2 follows the kill count of 42 and
    // achievement 8 the hero's level of 9.
    const int expected[] = {0, 1, 42, 3, 2, 3, 2, 2, 9, 1, 2, 0};
    for (int c = 0; c <= 11; ++c) {
        EXPECT_EQ(DataManager::getChengJiu_Progress(c), expected[c]) << c;
    }
}

TEST_F(DataManagerTest, AchievementFlagsAreWrittenOnce) {
    // Achievements are numbered from 1, so number 4 lives at index 3.
    ChengJiuData[3].CHENGJIU_PARAM = 150;
    EXPECT_EQ(DataManager::getChengJiu_Target(4), 150);
    DataManager::setChengJiu_Complete(4);
    // Removing the key by hand makes a second write visible: if the setter wrote again, the key
    // would be back. With the key left in place both behaviours would look the same.
    store().remove("CHENGJIU_COMPLETE_4");
    DataManager::setChengJiu_Complete(4); // already complete: no second write
    EXPECT_FALSE(store().contains("CHENGJIU_COMPLETE_4"));
    EXPECT_EQ(ChengJiuData[3].complete, 1);
}

// ---- Indices outside their tables read as none ----

TEST_F(DataManagerTest, IndicesOutsideTheirTablesReadAsNone) {
    // The tables are filled so that their valid entries are not 0. A getter that clamped a bad
    // index to the nearest entry would then return a real value and fail.
    fillTables();
    // The limits differ by family. Equipment runs from 0 to 3, skill levels only from 0 to 2, and
    // troops from 1 to 5, so troop 0 is as invalid as troop 6. The functions are stored and called
    // in the loop, which lets a failure name its case.
    const std::pair<const char*, std::function<int()>> reads[] = {
        {"suit hp -1", [] { return DataManager::getHeroUpSkinHp(-1, 0); }},
        {"suit defence 4", [] { return DataManager::getHeroDownSkinDefence(4, 0); }},
        {"suit count -1", [] { return DataManager::getHeroUpSkinCount(-1); }},
        {"suit star 9", [] { return DataManager::getHeroDownSkinStar(9); }},
        {"item hp 4", [] { return DataManager::getDaoJuHp(4); }},
        {"item hp 5", [] { return DataManager::getDaoJuHp(5); }},
        {"item attack -1", [] { return DataManager::getDaoJuAttack(-1); }},
        {"item exclusive critical 7", [] { return DataManager::getDaoJuZhuanShuBaoJi(7); }},
        {"item star 4", [] { return DataManager::getDaoJuStar(4); }},
        {"weapon attack 4", [] { return DataManager::getWeaponAttack(4, 0); }},
        {"weapon cost -1", [] { return DataManager::getWeaponJinbiAttack(-1); }},
        {"skill attack 3", [] { return DataManager::getSkillAttack(3, 0); }},
        {"skill level -1", [] { return DataManager::getSkillLv(-1); }},
        {"fragments 4", [] { return DataManager::getSuiPianCount(4); }},
        {"troop level 0", [] { return DataManager::getBingLv(0); }},
        {"troop hp 6", [] { return DataManager::geBingHpMax(6, 0); }},
        {"achievement target 11", [] { return DataManager::getChengJiu_Target(11); }},
        {"star of scene 6", [] { return DataManager::getGuanKaStar(6, 0, 0); }},
        {"star 3", [] { return DataManager::getGuanKaStar(0, 0, 3); }},
        {"reward of task 8", [] { return DataManager::getGuoGuanJinDai(0, 8); }},
        {"enemy power of scene -1", [] { return DataManager::getEnemyPower(-1, 0); }},
    };
    for (const auto& [what, read] : reads) {
        EXPECT_EQ(read(), 0) << what;
    }

    // Setters given such an index change nothing and write nothing.
    DataManager::setHeroUpSkinCount(4, 1);
    DataManager::setHeroDownSkinLv(-1, 1);
    DataManager::setDaoJuCount(4, 1);
    DataManager::setDaoJuLv(5, 1);
    DataManager::setSuiPianCount(-1, 9);
    DataManager::setBingLv(6, 1);
    DataManager::setChengJiu_Complete(0);
    DataManager::setGuanKaStar(0, 8, 0);
    DataManager::setWeaponLv(4, 1);
    DataManager::setSkillLv(3, 1);
    // The setters that report success must also return false here, so a caller can tell that
    // nothing happened.
    EXPECT_FALSE(DataManager::setHeroUpSkinType(-1));
    EXPECT_FALSE(DataManager::setSuiPianToDaoJu(4));
    // This covers the load inside fillTables as well, which reads the store without writing to it.
    EXPECT_THAT(storedKeys(), IsEmpty());
}

TEST_F(DataManagerTest, TamperedWornIndicesGiveTheBareHero) {
    // Values from a tampered store or save document are kept, but count as nothing worn.
    fillTables();
    heroLv = 3;
    // Each index misses its table in a different way, below and above the range, since a check on
    // one side alone would let some of them through.
    heroUpSkinType = -1;
    heroDownSkinType = 9;
    heroDaoJuType = 7;
    weapon = -2;
    // 580, 62, 24 and 50 are the hero's own values at level 3, so no piece of equipment has added
    // anything.
    EXPECT_EQ(DataManager::getHeroTotalHpMax(), 580);
    EXPECT_EQ(DataManager::getHeroTotalAttack(), 62);
    EXPECT_EQ(DataManager::getHeroTotalDefence(), 24);
    EXPECT_EQ(DataManager::getHeroTotalBigHit(), 50);
}

TEST_F(DataManagerTest, HugeLevelsDoNotOverflow) {
    fillTables();
    // A product such as 40 * INT_MAX does not fit an int, so the sums have to be worked out in a
    // wider type and limited at the end. The results must stick at INT_MAX; wrapping round would
    // give negative hit points and costs.
    heroLv = INT_MAX;
    WeaponData[1].level = INT_MAX;
    EXPECT_EQ(DataManager::getHeroHpMax(1), INT_MAX);
    EXPECT_EQ(DataManager::getNextHeroLvExp(), INT_MAX);
    EXPECT_EQ(DataManager::getHeroJinbiShengji(), INT_MAX);
    EXPECT_EQ(DataManager::getWeaponJinbiAttack(1), INT_MAX);
    // The critical value has its own, lower limit of 100, so a huge level ends there and not at
    // INT_MAX.
    EXPECT_EQ(DataManager::getHeroTotalBigHit(), 100);
    // Adding to a level that is already at the top leaves it there.
    DataManager::setHeroLvUp(5);
    EXPECT_EQ(heroLv, INT_MAX);
}

// ---- Grants saturate ----

struct GrantCase {
    // The amount held before, the amount granted, and the amount that must be held and stored
    // afterwards.
    int start;
    int add;
    int expected;
};

// 2147483000 + 1000 would pass the largest int, 2147483647, so the result stays at that limit. The
// lower end behaves the same way: INT_MIN - 1 stays INT_MIN. A negative grant inside the range is
// a plain subtraction, 500 - 200 = 300.
TEST_F(DataManagerTest, GrantsStickAtTheTopOfTheRange) {
    const GrantCase cases[] = {
        {100, 50, 150},   {2147483000, 1000, INT_MAX}, {INT_MAX, 1, INT_MAX},
        {500, -200, 300}, {INT_MIN, -1, INT_MIN},
    };
    for (const GrantCase& c : cases) {
        SCOPED_TRACE(c.start);
        // The plain setter takes the start value as it is, extremes included; only the grant
        // limits its sum.
        DataManager::setHeroJinbi(c.start);
        DataManager::addHeroJinbi(c.add);
        EXPECT_EQ(DataManager::getHeroJinbi(), c.expected);
        EXPECT_EQ(stored("HEROJINBI"), c.expected);

        DataManager::setHeroXueping(c.start);
        DataManager::addHeroXueping(c.add);
        EXPECT_EQ(DataManager::getHeroXueping(), c.expected);
        EXPECT_EQ(stored("HEROXUEPING"), c.expected);

        DaoJuData[2].count = 1; // owned, so the fragments just accumulate
        DataManager::setSuiPianCount(2, c.start);
        DataManager::addSuiPianCount(2, c.add);
        EXPECT_EQ(DataManager::getSuiPianCount(2), c.expected);
        EXPECT_EQ(stored("SUIPIAN3_COUNT"), c.expected);
    }
}

TEST_F(DataManagerTest, GrantedFragmentsMakeTheItem) {
    SuiPianData[0].EXCHANGE_COUNT = 5;
    DataManager::loadingLocalData();
    // The first grant leaves 3 fragments, short of the price of 5. The second makes 6, which pays
    // for one item and leaves 1, so a grant goes through the same exchange as setting the count.
    DataManager::addSuiPianCount(0, 3);
    DataManager::addSuiPianCount(0, 3);
    EXPECT_EQ(DataManager::getDaoJuCount(0), 1);
    EXPECT_EQ(DataManager::getSuiPianCount(0), 1);
}

// ---- Flags and conversions ----

TEST_F(DataManagerTest, FlagsAndConversions) {
    // The card flag is read from the store each time and has no loaded copy: a value put straight
    // into the store is seen by the next call.
    EXPECT_EQ(DataManager::getFanPai(3, 1), 0);
    store().setInt("FANPAI31", 1);
    EXPECT_EQ(DataManager::getFanPai(3, 1), 1);
    // -99 is what both ids give before a guide has set them. It cannot be mistaken for a scene or
    // task, since those indices start at 0.
    EXPECT_EQ(DataManager::getGuideSceneId(), -99);
    EXPECT_EQ(DataManager::getGuideTaskId(), -99);
    EXPECT_FALSE(DataManager::getInFightScene());
    inFightScene = 1;
    EXPECT_TRUE(DataManager::getInFightScene());
    DataManager::setIsXunBao(true);
    EXPECT_TRUE(DataManager::getIsXunBao());
    DataManager::setWeaponType(2);
    EXPECT_EQ(DataManager::getWeaponType(), 2);
    EXPECT_THAT(storedKeys(), ElementsAre("FANPAI31")); // neither is stored

    EXPECT_EQ(DataManager::IntToStr(-305), "-305");
    // Floats are written with up to six significant digits and without trailing zeros. 1234567 is
    // therefore rounded and switches to exponent form, and 0.1f reads as 0.1 even though the float
    // is not exactly that number.
    EXPECT_EQ(DataManager::FloatToStr(1.5f), "1.5");
    EXPECT_EQ(DataManager::FloatToStr(1234567.0f), "1.23457e+06");
    EXPECT_EQ(DataManager::FloatToStr(0.1f), "0.1");
}

TEST_F(DataManagerTest, UnlockFlagsByKind) {
    DataManager::loadingLocalData();
    // The first skill, weapon and suit and troop 1 are open without a stored flag, so they read as
    // unlocked on an empty store.
    EXPECT_EQ(DataManager::getSkillJihuo(0), 1);
    EXPECT_EQ(DataManager::getWeaponJihuo(0), 1);
    EXPECT_EQ(DataManager::getHeroUpSkinJihuo(0), 1);
    EXPECT_TRUE(DataManager::getBingJihuo(1));
    EXPECT_FALSE(DataManager::getBingJihuo(5));
    DataManager::setBingJihuo(5); // troop 5 can never be unlocked
    // Skill 0 has no unlock key to write, and weapon 4 lies outside the table; both calls must
    // pass without leaving a trace in the store.
    DataManager::setSkillJihuo(0);
    DataManager::setWeaponJihuo(4);
    EXPECT_FALSE(DataManager::getBingJihuo(5));
    EXPECT_THAT(storedKeys(), IsEmpty());
    // The index counts from 0 and the key from 1, so skill 1 writes SKILL2_JIHUO. This also shows
    // that the empty store above was not due to a setter that never writes.
    DataManager::setSkillJihuo(1);
    EXPECT_EQ(DataManager::getSkillJihuo(1), 1);
    EXPECT_EQ(stored("SKILL2_JIHUO"), 1);
}

} // namespace

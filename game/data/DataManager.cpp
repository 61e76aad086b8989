/*
 * Keeps the player's progress in global variables and mirrors changes to the key-value store,
 * while also deriving stats, prices, ratings, rewards and combat power from those variables. A
 * single table, kLoaded, ties store keys to variables; loadingLocalData walks it to fill the
 * variables, and forEachProgressValue walks it again to report them, so loading has to come before
 * getters that answer from memory. Setters generally check the index, change the variable and
 * write the matching key at once. Derived values go through grow, which computes a base plus a
 * step per level and clamps to the int range. The upper and lower suits share one set of helpers,
 * told apart by a SuitSide, and the hero totals combine the hero, worn suits, weapon and active
 * item. A few values, such as the login reward and the ranking, have no row in the table and are
 * read from the store when asked for.
 */
#include "game/data/DataManager.h"

#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/battle/BattleGlobals.h"
#include "game/data/DataGlobals.h"
#include "game/data/ProgressKeys.h"
#include "game/data/SaturatingAdd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace {

// Every key and its default come from the key table; a family's member is named by its numbers.
void write(const ProgressKey& key, int value) {
    eng::Services::store().setInt(key.name, value);
}

// Takes the three numbers that name a family's member, then the value; numbers a family does not
// need are passed as 0.
void write(const ProgressKey& key, int a, int b, int c, int value) {
    eng::Services::store().setInt(key.at(a, b, c), value);
}

// With two ints after the key, the first is the member's number and the second the value, so
// write(key, 2, 1) stores 1 under member 2. Leaving out the number still compiles but picks the
// overload for a single key.
void write(const ProgressKey& key, int a, int value) {
    write(key, a, 0, 0, value);
}

// Falls back to the key's own default when the store has no value, so callers need no default of
// their own.
int read(const ProgressKey& key) {
    return eng::Services::store().getInt(key.name, key.defaultValue);
}

int read(const ProgressKey& key, int a, int b = 0, int c = 0) {
    return eng::Services::store().getInt(key.at(a, b, c), key.defaultValue);
}

bool inRange(int index, int size) {
    return index >= 0 && index < size;
}

// Brings a 64-bit result back to int by pinning it to the nearest limit: 3000000000 becomes
// 2147483647 instead of wrapping to a negative number.
int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Truncation toward zero that stays defined for values beyond the int range.
int truncToInt(double value) {
    // NaN has to be caught first: it compares false with both limits, so std::clamp would hand it
    // on to the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // The clamp is done in double, where both int limits are exact, because casting an
    // out-of-range double to int is undefined.
    return static_cast<int>(std::clamp(std::trunc(value), double{INT_MIN}, double{INT_MAX}));
}

// base + perLevel × steps. Levels come from the store and the cloud, so the product is
// taken in 64 bits and clamped rather than trusted to fit.
int grow(int base, int perLevel, int64_t steps) {
    // Callers usually pass level − 1 as steps, so level 1 gives the plain base. Negative steps are
    // allowed and go below it: base 100 and 10 per level at level 0 gives 90.
    return clampToInt(base + int64_t{perLevel} * steps);
}

// The star rating of a level: how many of the five thresholds it has reached.
int stars(int level) {
    // A level below the first threshold keeps the rating 0.
    int rating = 0;
    for (int i = 0; i < kStarLevels; ++i) {
        if (level >= starData[i]) {
            // The rating is overwritten, not counted up, so the last threshold reached decides.
            // This equals the number reached only while starData is in ascending order.
            rating = i + 1;
        }
    }
    return rating;
}

// The base star is a floor, not a bonus: a level worth 2 stars with a base of 3 rates 3, and it
// stays 3 until the level itself earns 4.
int starOf(int level, int baseStar) {
    return std::max(stars(level), baseStar);
}

// The upper and the lower suits work alike; this names one side's table, flags and keys.
struct SuitSide {
    // The side's records, indexed by suit from 0 to kSkinCount − 1.
    SkinRecord* table;
    int* jihuo[kSkinCount - 1]; // suits 1 to 3; suit 0 is always unlocked
    // The global holding the index of the suit being worn; the hero totals read that same global.
    int* worn;
    const ProgressKey& lvKey;
    const ProgressKey& firstCountKey; // suit 0's count, owned from the start
    const ProgressKey& countKey;      // suits 1 to 3
    const ProgressKey& jihuoKey;
    const ProgressKey& typeKey;

    // Suit 0 keeps its count under a key of its own, so code that writes a count has to choose the
    // key through here.
    const ProgressKey& countKeyOf(int u) const { return u == 0 ? firstCountKey : countKey; }
};

// The sides hold pointers to the globals, not copies, so a change made through a side is seen at
// once by code that uses the globals directly. The const covers the pointers only.
const SuitSide kUpSide{HeroUpSkinData,           {&heroUpSkin2_jihuo, &heroUpSkin3_jihuo, &heroUpSkin4_jihuo},
                       &heroUpSkinType,          Key::HERO_UP_SKIN_LV,
                       Key::HERO_UP_SKIN1_COUNT, Key::HERO_UP_SKIN_COUNT,
                       Key::HERO_UP_SKIN_JIHUO,  Key::HERO_UP_SKIN_TYPE};
const SuitSide kDownSide{
    HeroDownSkinData,           {&heroDownSkin2_jihuo, &heroDownSkin3_jihuo, &heroDownSkin4_jihuo},
    &heroDownSkinType,          Key::HERO_DOWN_SKIN_LV,
    Key::HERO_DOWN_SKIN1_COUNT, Key::HERO_DOWN_SKIN_COUNT,
    Key::HERO_DOWN_SKIN_JIHUO,  Key::HERO_DOWN_SKIN_TYPE};

// An unknown suit counts as none owned, which is what lets setSuitType refuse it without a range
// check of its own.
int suitCount(const SuitSide& side, int u) {
    return inRange(u, kSkinCount) ? side.table[u].count : 0;
}

// Suit 0 is answered before the flags are touched, since it has none: suit u uses jihuo[u − 1].
int suitJihuo(const SuitSide& side, int u) {
    if (u == 0) {
        return 1;
    }
    return inRange(u, kSkinCount) ? *side.jihuo[u - 1] : 0;
}

void setSuitJihuo(const SuitSide& side, int u) {
    // Suit 0 is turned away together with the unknown ones, because u − 1 would index before the
    // flags.
    if (u < 1 || u >= kSkinCount) {
        return;
    }
    *side.jihuo[u - 1] = 1;
    // Keys number the suits from 1, so suit 1 is stored under 2. The rows in kLoaded start at 2
    // for the same reason, and the two must stay in step.
    write(side.jihuoKey, u + 1, 1);
}

// Sets the owned count outright, and gaining a first copy of suits 1 to 3 also unlocks the suit.
// Dropping the count to 0 later leaves the unlock flag set.
void setSuitCount(const SuitSide& side, int u, int n) {
    if (!inRange(u, kSkinCount)) {
        return;
    }
    side.table[u].count = n;
    write(side.countKeyOf(u), u + 1, n);
    if (u >= 1 && n >= 1 && !suitJihuo(side, u)) {
        setSuitJihuo(side, u);
    }
}

// More than a getter: it rereads the store and overwrites the worn variable, so a value placed
// only in the variable is lost here.
int readSuitType(const SuitSide& side) {
    *side.worn = read(side.typeKey);
    return *side.worn;
}

// Wears a suit only if at least one is owned, and returns false with nothing changed otherwise.
// Since an unknown suit has a count of 0, the worn index set here is a valid one.
bool setSuitType(const SuitSide& side, int u) {
    if (suitCount(side, u) < 1) {
        return false;
    }
    *side.worn = u;
    write(side.typeKey, u);
    return true;
}

int suitLv(const SuitSide& side, int u) {
    return inRange(u, kSkinCount) ? side.table[u].level : 0;
}

// The argument is a change, not the new level: passing 1 raises the suit by one. The resulting
// level is what gets stored.
void setSuitLv(const SuitSide& side, int u, int delta) {
    if (!inRange(u, kSkinCount)) {
        return;
    }
    side.table[u].level = saturatingAdd(side.table[u].level, delta);
    write(side.lvKey, u + 1, side.table[u].level);
}

int suitJinbiShengji(const SuitSide& side, int u) {
    if (!inRange(u, kSkinCount)) {
        return 0;
    }
    const SkinRecord& r = side.table[u];
    // The price starts at the base at level 1 and rises by a fixed step: base 500 with step 100
    // costs 700 at level 3.
    return grow(r.JINBISHENGJI, r.JINBISHENGJI_DIZENG, int64_t{r.level} - 1);
}

int suitStar(const SuitSide& side, int u) {
    return inRange(u, kSkinCount) ? starOf(side.table[u].level, side.table[u].BASE_STAR) : 0;
}

// The argument a looks ahead by that many levels: 0 gives the stat now, 1 what the next level
// would give. The other stat getters taking a work the same way.
int suitStat(const SuitSide& side, int u, int a) {
    if (!inRange(u, kSkinCount)) {
        return 0;
    }
    const SkinRecord& r = side.table[u];
    // Widening a first keeps a + level from overflowing int before grow can clamp the result.
    return grow(r.stat, r.statLv, int64_t{a} + r.level - 1);
}

// Gives access to a skill's level variable for both reading and writing, or null for an unknown
// skill, so callers must test the pointer before using it.
int* skillLevel(int t) {
    static int* const levels[kSkillCount] = {&skill1_lv, &skill2_lv, &skill3_lv};
    return inRange(t, kSkillCount) ? levels[t] : nullptr;
}

// The range check for items in one place: null means there is no such item, and the getters built
// on it turn that into 0.
const DaoJuRecord* item(int i) {
    return inRange(i, kDaoJuCount) ? &DaoJuData[i] : nullptr;
}

// An item's bonus at its level: base + perLevel × (level − 1); no item gives 0.
int itemBonus(int i, int DaoJuRecord::*base, int DaoJuRecord::*perLevel) {
    // The pointers to members pick which pair of fields to grow, so health, attack, defence, set
    // bonuses and the upgrade price share this one formula.
    const DaoJuRecord* r = item(i);
    return r ? grow(r->*base, r->*perLevel, int64_t{r->level} - 1) : 0;
}

// Adds one unit's weighted stats to the running power and truncates after each unit, so fractions
// do not build up. If a unit is worth 10.6, three of them give 10, 20 and then 30, where one sum
// truncated at the end would give 31.
int unitPowerStep(float a, float h, float d, const UnitStats& unit, int g, int power) {
    float sum = a * static_cast<float>(grow(unit.ATTACK, unit.ATTACK_LV, g)) +
                h * static_cast<float>(grow(unit.HP, unit.HP_LV, g)) +
                d * static_cast<float>(grow(unit.DEFENCE, unit.DEFENCE_LV, g)) + static_cast<float>(power);
    return truncToInt(sum);
}

// Where loading puts each key of the table: the first number appended to the key, the members
// per number (a single key is {1, 1, 1}; stars are scene × task × star) and member i's variable.
// In the order the progress is read.
struct Loaded {
    // Held by reference, so the key objects must outlive the table.
    const ProgressKey& key;
    int first;
    int dims[3];
    // A captureless function that looks up the address when called. It does no range check, so i
    // must stay below the product of dims.
    int* (*variable)(int i);
};

// A value saved elsewhere but absent here is not restored by loadingLocalData, nor reported by
// forEachProgressValue. A new row's first number must match the number its setter writes:
// setSkillJihuo stores skill 1 under 2, so its row starts at 2.
const Loaded kLoaded[] = {
    {Key::HEROLV, 0, {1, 1, 1}, [](int) { return &heroLv; }},
    {Key::HEROEXP, 0, {1, 1, 1}, [](int) { return &heroExp; }},
    {Key::HEROXUEPING, 0, {1, 1, 1}, [](int) { return &heroXueping; }},
    {Key::HEROJINBI, 0, {1, 1, 1}, [](int) { return &heroJinbi; }},
    {Key::SKILL_JIHUO,
     2,
     {3, 1, 1},
     [](int i) {
         // Member 0 is the flag of skill 1, as skill 0 has none.
         int* flags[] = {&skill2_jihuo, &skill3_jihuo, &skill4_jihuo};
         return flags[i];
     }},
    {Key::SKILL_LV, 1, {kSkillCount, 1, 1}, [](int i) { return skillLevel(i); }},
    {Key::WEAPON_LV, 1, {kWeaponCount, 1, 1}, [](int i) { return &WeaponData[i].level; }},
    {Key::WEAPON_JIHUO,
     2,
     {3, 1, 1},
     [](int i) {
         int* flags[] = {&weapon2_jihuo, &weapon3_jihuo, &weapon4_jihuo};
         return flags[i];
     }},
    {Key::PASSED_LEVEL, 0, {1, 1, 1}, [](int) { return &passedLevel; }},
    {Key::HERO_UP_SKIN_LV, 1, {kSkinCount, 1, 1}, [](int i) { return &HeroUpSkinData[i].level; }},
    {Key::HERO_UP_SKIN1_COUNT, 0, {1, 1, 1}, [](int) { return &HeroUpSkinData[0].count; }},
    {Key::HERO_UP_SKIN_COUNT, 2, {kSkinCount - 1, 1, 1}, [](int i) { return &HeroUpSkinData[i + 1].count; }},
    {Key::HERO_UP_SKIN_JIHUO, 2, {kSkinCount - 1, 1, 1}, [](int i) { return kUpSide.jihuo[i]; }},
    {Key::HERO_DOWN_SKIN_LV, 1, {kSkinCount, 1, 1}, [](int i) { return &HeroDownSkinData[i].level; }},
    {Key::HERO_DOWN_SKIN1_COUNT, 0, {1, 1, 1}, [](int) { return &HeroDownSkinData[0].count; }},
    {Key::HERO_DOWN_SKIN_COUNT,
     2,
     {kSkinCount - 1, 1, 1},
     [](int i) { return &HeroDownSkinData[i + 1].count; }},
    {Key::HERO_DOWN_SKIN_JIHUO, 2, {kSkinCount - 1, 1, 1}, [](int i) { return kDownSide.jihuo[i]; }},
    {Key::HERO_UP_SKIN_TYPE, 0, {1, 1, 1}, [](int) { return &heroUpSkinType; }},
    {Key::HERO_DOWN_SKIN_TYPE, 0, {1, 1, 1}, [](int) { return &heroDownSkinType; }},
    {Key::DAOJU_COUNT, 1, {kDaoJuCount, 1, 1}, [](int i) { return &DaoJuData[i].count; }},
    {Key::DAOJU_LV, 1, {kDaoJuCount, 1, 1}, [](int i) { return &DaoJuData[i].level; }},
    {Key::DAOJU_ACTIVE, 0, {1, 1, 1}, [](int) { return &heroDaoJuType; }},
    {Key::SUIPIAN_COUNT, 1, {kSuiPianCount, 1, 1}, [](int i) { return &SuiPianData[i].count; }},
    {Key::HECHENG_DAOJU_COUNT,
     1,
     {kDaoJuCount, 1, 1},
     [](int i) {
         int* made[] = {&hecheng_daoju1, &hecheng_daoju2, &hecheng_daoju3, &hecheng_daoju4};
         return made[i];
     }},
    {Key::YONGBING_LV, 1, {kTroopCount, 1, 1}, [](int i) { return &YongBingData[i].level; }},
    {Key::CHENGJIU_KILL_COUNT, 0, {1, 1, 1}, [](int) { return &chengjiu_kill_count; }},
    {Key::GETGUOGUANJIANGLI,
     0,
     {kSceneCount, kTasksPerScene, 1},
     [](int i) { return &getGuoGuanJiangLi[i / kTasksPerScene][i % kTasksPerScene]; }},
    {Key::GUANKASTAR,
     0,
     {kSceneCount, kTasksPerScene, kStarsPerTask},
     [](int i) {
         // Splits the flat index into scene, task and star, the last changing fastest. With 8
         // tasks of 3 stars, i = 29 would be scene 1 (29 / 24), task 1 (29 / 3 = 9, 9 % 8) and
         // star 2 (29 % 3).
         constexpr int perScene = kTasksPerScene * kStarsPerTask;
         return &GuanKaStar[i / perScene][i / kStarsPerTask % kTasksPerScene][i % kStarsPerTask];
     }},
    {Key::BFYEAR, 0, {1, 1, 1}, [](int) { return &bf_year; }},
    {Key::BFMONTH, 0, {1, 1, 1}, [](int) { return &bf_month; }},
    {Key::BFDAY, 0, {1, 1, 1}, [](int) { return &bf_day; }},
    {Key::TASK_NEED_GUIDE,
     1,
     {3, 1, 1},
     [](int i) {
         int* flags[] = {&task1_need_guide, &task2_need_guide, &task3_need_guide};
         return flags[i];
     }},
    {Key::BING2_JIHUO, 0, {1, 1, 1}, [](int) { return &bing2_jihuo; }},
    {Key::BING3_JIHUO, 0, {1, 1, 1}, [](int) { return &bing3_jihuo; }},
    {Key::BING4_JIHUO, 0, {1, 1, 1}, [](int) { return &bing4_jihuo; }},
    {Key::HERO_ISVIP, 0, {1, 1, 1}, [](int) { return &isVip; }},
    {Key::DOUBLE_DAOJU, 0, {1, 1, 1}, [](int) { return &doubleCount; }},
    {Key::CHENGJIU_COMPLETE, 1, {kChengJiuCount, 1, 1}, [](int i) { return &ChengJiuData[i].complete; }},
    {Key::CHENGJIU_GET, 1, {kChengJiuCount, 1, 1}, [](int i) { return &ChengJiuData[i].giftTaken; }},
};

// Calls visit(key, variable, default) for every member of a row.
template <class Visit>
void forEachMember(const Loaded& loaded, Visit visit) {
    const int* d = loaded.dims;
    // Unused dimensions are 1, so the product is simply the number of members.
    for (int i = 0; i < d[0] * d[1] * d[2]; ++i) {
        // The key's numbers are split from i in the same order as the row's variable function
        // splits it, last number fastest; if the two differed, values would land in the wrong
        // variables. Only the first number is shifted: a row starting at 2 gives 3, 0, 0 for i =
        // 1.
        const std::string key =
            loaded.key.at(loaded.first + i / (d[1] * d[2]), i / d[2] % d[1], i % d[2]).str();
        visit(key, loaded.variable(i), loaded.key.defaultValue);
    }
}

} // namespace

// ---- Hero ----

int DataManager::getHeroLv() {
    return heroLv;
}

int DataManager::getHeroExp() {
    return heroExp;
}

int DataManager::getHeroJinbi() {
    return heroJinbi;
}

int DataManager::getHeroXueping() {
    return heroXueping;
}

// Replaces the amount and stores it at once; addHeroJinbi is the one that takes a change.
void DataManager::setHeroJinbi(int gold) {
    heroJinbi = gold;
    write(Key::HEROJINBI, gold);
}

void DataManager::setHeroXueping(int bottles) {
    heroXueping = bottles;
    write(Key::HEROXUEPING, bottles);
}

void DataManager::setCanPlaySound(int on) {
    canPlaySound = on;
    write(Key::CAN_PLAYSOUND, on);
}

// A negative amount lowers the total. Going through the setter keeps the variable and the stored
// value equal.
void DataManager::addHeroJinbi(int gold) {
    setHeroJinbi(saturatingAdd(heroJinbi, gold));
}

void DataManager::addHeroXueping(int bottles) {
    setHeroXueping(saturatingAdd(heroXueping, bottles));
}

// Raises the level by n and starts experience again from 0, so any surplus over the requirement is
// dropped, not carried over. setHeroLv, in contrast, sets an exact level and leaves experience
// alone.
void DataManager::setHeroLvUp(int n) {
    heroLv = saturatingAdd(heroLv, n);
    write(Key::HEROLV, heroLv);
    heroExp = 0;
    write(Key::HEROEXP, 0);
}

int DataManager::getNextHeroLvExp() {
    // Working in double keeps the cube and the division by 5 from being done in int.
    double level = heroLv;
    // At level 1 this is 60 + 60 / 5 × 60 = 780; at level 2 it is 60 + 61 / 5 × 62 = 816.4, cut to
    // 816. At very high levels the result stops at the int limit.
    return truncToInt(60 + (std::pow(level - 1, 3) + 60) / 5 * (2 * level + 58));
}

int DataManager::getHeroHpMax(int a) {
    return grow(HeroData.HP, HeroData.HP_LV, int64_t{a} + heroLv - 1);
}

int DataManager::getHeroAttack(int a) {
    return grow(HeroData.ATTACK, HeroData.ATTACK_LV, int64_t{a} + heroLv - 1);
}

int DataManager::getHeroDefence(int a) {
    return grow(HeroData.DEFENCE, HeroData.DEFENCE_LV, int64_t{a} + heroLv - 1);
}

float DataManager::getHeroBighit(int a) {
    return static_cast<float>(grow(HeroData.BIGHITG, HeroData.BIGHITG_LV, int64_t{a} + heroLv - 1));
}

int DataManager::getHeroJinbiShengji() {
    // Counts the full level, not level − 1, so the upgrade from level 1 costs 10000. Weapons
    // follow the same price formula.
    return grow(9000, 1000, heroLv);
}

int DataManager::getHeroStar() {
    return starOf(heroLv, HeroData.BASE_STAR);
}

// Adds the hero's own health, the upper suit, the active item and, with a complete set, the item's
// set bonus, then multiplies the whole sum by inShuangBeiDaoJu. Attack and defence are built
// alike, with the weapon and the lower suit in the suit's place.
int DataManager::getHeroTotalHpMax() {
    int i = heroDaoJuType;
    // The first term is widened so that the whole sum is done in 64 bits.
    int64_t sum = int64_t{getHeroHpMax(0)} + getHeroUpSkinHp(heroUpSkinType, 0) + getDaoJuHp(i) +
                  (getIsTaoZhuang() ? getDaoJuZhuanShuHp(i) : 0);
    return clampToInt(sum * inShuangBeiDaoJu);
}

int DataManager::getHeroTotalAttack() {
    int i = heroDaoJuType;
    int64_t sum = int64_t{getHeroAttack(0)} + getWeaponAttack(weapon, 0) + getDaoJuAttack(i) +
                  (getIsTaoZhuang() ? getDaoJuZhuanShuAttack(i) : 0);
    return clampToInt(sum * inShuangBeiDaoJu);
}

int DataManager::getHeroTotalDefence() {
    int i = heroDaoJuType;
    int64_t sum = int64_t{getHeroDefence(0)} + getHeroDownSkinDefence(heroDownSkinType, 0) +
                  getDaoJuDefence(i) + (getIsTaoZhuang() ? getDaoJuZhuanShuDefence(i) : 0);
    return clampToInt(sum * inShuangBeiDaoJu);
}

int DataManager::getHeroTotalBigHit() {
    int64_t b = truncToInt(getHeroBighit(0));
    if (getIsTaoZhuang()) {
        b += getDaoJuZhuanShuBaoJi(heroDaoJuType);
    }
    // The cap comes after the multiplier, so 60 with a multiplier of 2 gives 100, not 120.
    return clampToInt(std::min<int64_t>(b * inShuangBeiDaoJu, 100));
}

// A set is complete when the upper suit, lower suit and active item have the same index. The range
// check keeps three equal but invalid indexes, such as −1, from counting as a set.
int DataManager::getIsTaoZhuang() {
    if (heroUpSkinType == heroDownSkinType && heroUpSkinType == heroDaoJuType &&
        inRange(heroDaoJuType, kDaoJuCount)) {
        // One is added so that set 0 can be told from no set: three matching 2s return 3. Callers
        // here only test for nonzero.
        return heroDaoJuType + 1;
    }
    return 0;
}

int DataManager::getHeroPower() {
    // Built from the totals, so a set bonus or the multiplier in effect also shows in the power.
    float power = HeroData.ZHANLI_ATTACK_SCALE * static_cast<float>(getHeroTotalAttack()) +
                  HeroData.ZHANLI_HP_SCALE * static_cast<float>(getHeroTotalHpMax()) +
                  HeroData.ZHANLI_DEFENCE_SCALE * static_cast<float>(getHeroTotalDefence());
    return truncToInt(power);
}

// ---- Skills ----

int DataManager::getSkillJihuo(int t) {
    switch (t) {
    case 0:
        return 1;
    case 1:
        return skill2_jihuo;
    case 2:
        return skill3_jihuo;
    case 3:
        return skill4_jihuo;
    default:
        return 0;
    }
}

// Unlocks skills 1 to 3; skill 0 has no flag and is ignored like an unknown index. The key's
// number is t + 1.
void DataManager::setSkillJihuo(int t) {
    int* flags[] = {&skill2_jihuo, &skill3_jihuo, &skill4_jihuo};
    if (t < 1 || t > 3) {
        return;
    }
    *flags[t - 1] = 1;
    write(Key::SKILL_JIHUO, t + 1, 1);
}

int DataManager::getSkillLv(int t) {
    int* level = skillLevel(t);
    return level ? *level : 0;
}

// The second argument is added to the level and does not replace it.
void DataManager::setSkillLv(int t, int delta) {
    int* level = skillLevel(t);
    if (!level) {
        return;
    }
    *level = saturatingAdd(*level, delta);
    write(Key::SKILL_LV, t + 1, *level);
}

int DataManager::getSkillAttack(int t, int a) {
    if (!inRange(t, kSkillCount)) {
        return 0;
    }
    int attack = SkillData[t].ATTACK;
    // The gain per level is a fifth of the base attack for skill 0 and a tenth for the others, in
    // whole numbers. A base of 57 on skill 1 gains 5 a level, so level 3 gives 67; a base below
    // the divisor gains nothing.
    return grow(attack, attack / (t == 0 ? 5 : 10), int64_t{a} + getSkillLv(t) - 1);
}

int DataManager::getSkillJinbiShengji(int t) {
    if (!inRange(t, kSkillCount)) {
        return 0;
    }
    return grow(SkillData[t].JINBISHENGJI, SkillData[t].JINBISHENGJI_DIZENG, int64_t{getSkillLv(t)} - 1);
}

int DataManager::getSkillCD(int t) {
    return inRange(t, kSkillCount) ? SkillData[t].CD : 0;
}

int DataManager::getSkillStar(int t) {
    if (!inRange(t, kSkillCount)) {
        // An unknown skill is rated as if at level 1 without a base star, unlike the other star
        // getters, which return 0.
        return starOf(1, 0);
    }
    return starOf(getSkillLv(t), SkillData[t].BASE_STAR);
}

// ---- Weapons ----

int DataManager::getWeaponType() {
    return weapon;
}

// Changes the variable only and writes no key. The index is not checked here; getWeaponAttack
// gives 0 for an unknown weapon, so the total attack then simply lacks that part.
void DataManager::setWeaponType(int w) {
    weapon = w;
}

int DataManager::getWeaponJihuo(int w) {
    switch (w) {
    case 0:
        return 1;
    case 1:
        return weapon2_jihuo;
    case 2:
        return weapon3_jihuo;
    case 3:
        return weapon4_jihuo;
    default:
        return 0;
    }
}

void DataManager::setWeaponJihuo(int w) {
    int* flags[] = {&weapon2_jihuo, &weapon3_jihuo, &weapon4_jihuo};
    if (w < 1 || w > 3) {
        return;
    }
    *flags[w - 1] = 1;
    write(Key::WEAPON_JIHUO, w + 1, 1);
}

int DataManager::getWeaponLv(int w) {
    return inRange(w, kWeaponCount) ? WeaponData[w].level : 0;
}

void DataManager::setWeaponLv(int w, int delta) {
    if (!inRange(w, kWeaponCount)) {
        return;
    }
    WeaponData[w].level = saturatingAdd(WeaponData[w].level, delta);
    write(Key::WEAPON_LV, w + 1, WeaponData[w].level);
}

int DataManager::getWeaponAttack(int w, int a) {
    if (!inRange(w, kWeaponCount)) {
        return 0;
    }
    return grow(WeaponData[w].ATTACK, WeaponData[w].ATTACK_LV, int64_t{a} + WeaponData[w].level - 1);
}

int DataManager::getWeaponJinbiShengji(int w) {
    return inRange(w, kWeaponCount) ? grow(9000, 1000, WeaponData[w].level) : 0;
}

int DataManager::getWeaponJinbiAttack(int w) {
    if (!inRange(w, kWeaponCount)) {
        return 0;
    }
    const WeaponRecord& r = WeaponData[w];
    // This cost counts level + 1 steps: base 100 with 20 per level is already 140 at level 1.
    return grow(r.JINBI_ATTACK_XIAOHAO, r.JINBI_ATTACK_XIAOHAO_LV, int64_t{r.level} + 1);
}

int DataManager::getWeaponStar(int w) {
    return inRange(w, kWeaponCount) ? starOf(WeaponData[w].level, WeaponData[w].BASE_STAR) : 0;
}

// ---- Suits ----

int DataManager::getHeroUpSkinCount(int u) {
    return suitCount(kUpSide, u);
}

void DataManager::setHeroUpSkinCount(int u, int n) {
    setSuitCount(kUpSide, u, n);
}

int DataManager::getHeroUpSkinJihuo(int u) {
    return suitJihuo(kUpSide, u);
}

void DataManager::setHeroUpSkinJihuo(int u) {
    setSuitJihuo(kUpSide, u);
}

// Reads the store on each call, whereas the hero totals use the variable, which this call
// refreshes.
int DataManager::getHeroUpSkinType() {
    return readSuitType(kUpSide);
}

bool DataManager::setHeroUpSkinType(int u) {
    return setSuitType(kUpSide, u);
}

int DataManager::getHeroUpSkinLv(int u) {
    return suitLv(kUpSide, u);
}

void DataManager::setHeroUpSkinLv(int u, int delta) {
    setSuitLv(kUpSide, u, delta);
}

int DataManager::getHeroUpSkinJinbiShengji(int u) {
    return suitJinbiShengji(kUpSide, u);
}

int DataManager::getHeroUpSkinStar(int u) {
    return suitStar(kUpSide, u);
}

// The upper suit's stat serves as health, as the lower suit's serves as defence; both come from
// the same fields of their own tables.
int DataManager::getHeroUpSkinHp(int u, int a) {
    return suitStat(kUpSide, u, a);
}

int DataManager::getHeroDownSkinCount(int d) {
    return suitCount(kDownSide, d);
}

void DataManager::setHeroDownSkinCount(int d, int n) {
    setSuitCount(kDownSide, d, n);
}

int DataManager::getHeroDownSkinJihuo(int d) {
    return suitJihuo(kDownSide, d);
}

void DataManager::setHeroDownSkinJihuo(int d) {
    setSuitJihuo(kDownSide, d);
}

int DataManager::getHeroDownSkinType() {
    return readSuitType(kDownSide);
}

bool DataManager::setHeroDownSkinType(int d) {
    return setSuitType(kDownSide, d);
}

int DataManager::getHeroDownSkinLv(int d) {
    return suitLv(kDownSide, d);
}

void DataManager::setHeroDownSkinLv(int d, int delta) {
    setSuitLv(kDownSide, d, delta);
}

int DataManager::getHeroDownSkinJinbiShengji(int d) {
    return suitJinbiShengji(kDownSide, d);
}

int DataManager::getHeroDownSkinStar(int d) {
    return suitStar(kDownSide, d);
}

int DataManager::getHeroDownSkinDefence(int d, int a) {
    return suitStat(kDownSide, d, a);
}

// ---- Items ----

int DataManager::getDaoJuCount(int i) {
    const DaoJuRecord* r = item(i);
    return r ? r->count : 0;
}

// Sets the count outright. A count above 0 also stops setSuiPianToDaoJu from making this item.
void DataManager::setDaoJuCount(int i, int n) {
    if (!item(i)) {
        return;
    }
    DaoJuData[i].count = n;
    write(Key::DAOJU_COUNT, i + 1, n);
}

int DataManager::getDaoJuLv(int i) {
    const DaoJuRecord* r = item(i);
    return r ? r->level : 0;
}

void DataManager::setDaoJuLv(int i, int delta) {
    if (!item(i)) {
        return;
    }
    DaoJuData[i].level = saturatingAdd(DaoJuData[i].level, delta);
    write(Key::DAOJU_LV, i + 1, DaoJuData[i].level);
}

int DataManager::getDaoJuActive() {
    return heroDaoJuType;
}

// Accepts an index without checking range or ownership, unlike the suits. One outside the table
// acts as no item, since the bonuses come out as 0 and no set can be complete.
void DataManager::setDaoJuActive(int i) {
    heroDaoJuType = i;
    write(Key::DAOJU_ACTIVE, i);
}

int DataManager::getDaoJuHp(int i) {
    return itemBonus(i, &DaoJuRecord::HP, &DaoJuRecord::HP_LV);
}

int DataManager::getDaoJuAttack(int i) {
    return itemBonus(i, &DaoJuRecord::ATTACK, &DaoJuRecord::ATTACK_LV);
}

int DataManager::getDaoJuDefence(int i) {
    return itemBonus(i, &DaoJuRecord::DEFENCE, &DaoJuRecord::DEFENCE_LV);
}

int DataManager::getDaoJuZhuanShuHp(int i) {
    return itemBonus(i, &DaoJuRecord::ZHUANSHU_HP, &DaoJuRecord::ZHUANSHU_HP_LV);
}

int DataManager::getDaoJuZhuanShuAttack(int i) {
    return itemBonus(i, &DaoJuRecord::ZHUANSHU_ATTACK, &DaoJuRecord::ZHUANSHU_ATTACK_LV);
}

int DataManager::getDaoJuZhuanShuDefence(int i) {
    return itemBonus(i, &DaoJuRecord::ZHUANSHU_DEFENCE, &DaoJuRecord::ZHUANSHU_DEFENCE_LV);
}

int DataManager::getDaoJuBaoJi(int i) {
    const DaoJuRecord* r = item(i);
    return r ? r->BAOJI : 0;
}

int DataManager::getDaoJuZhuanShuBaoJi(int i) {
    const DaoJuRecord* r = item(i);
    return r ? r->ZHUANSHU_BAOJI : 0;
}

int DataManager::getDaoJuJinBiShengJi(int i) {
    return itemBonus(i, &DaoJuRecord::JINBISHENGJI, &DaoJuRecord::JINBISHENGJI_DIZENG);
}

int DataManager::getDaoJuStar(int i) {
    const DaoJuRecord* r = item(i);
    return r ? starOf(r->level, r->BASE_STAR) : 0;
}

// ---- Fragments ----

int DataManager::getSuiPianCount(int f) {
    return inRange(f, kSuiPianCount) ? SuiPianData[f].count : 0;
}

int DataManager::getSuiPianToDaoJu(int f) {
    return inRange(f, kSuiPianCount) ? SuiPianData[f].EXCHANGE_COUNT : 0;
}

// Stores a new fragment count and at once tries to turn the fragments into their item.
void DataManager::setSuiPianCount(int f, int n) {
    if (!inRange(f, kSuiPianCount)) {
        return;
    }
    SuiPianData[f].count = n;
    // After an exchange the reduced count has already been written, so writing n again would give
    // the spent fragments back in the store. With an exchange cost of 10, setting 12 leaves 2
    // stored; without an exchange, 12 is written here.
    if (!setSuiPianToDaoJu(f)) {
        write(Key::SUIPIAN_COUNT, f + 1, n);
    }
}

// The new total goes through setSuiPianCount, so adding fragments can trigger the exchange too.
void DataManager::addSuiPianCount(int f, int n) {
    if (inRange(f, kSuiPianCount)) {
        setSuiPianCount(f, saturatingAdd(SuiPianData[f].count, n));
    }
}

bool DataManager::setSuiPianToDaoJu(int f) {
    // Fragment f makes item f, and only while none of that item is owned. With the item in hand,
    // fragments keep piling up past the cost.
    if (!inRange(f, kSuiPianCount) || !item(f) || DaoJuData[f].count != 0) {
        return false;
    }
    SuiPianRecord& fragments = SuiPianData[f];
    // Having exactly the cost is enough.
    if (fragments.count < fragments.EXCHANGE_COUNT) {
        return false;
    }
    // The item is written before the fragments are taken: a crash between the two writes
    // then leaves the player the item and the fragments, never neither.
    setDaoJuCount(f, DaoJuData[f].count + 1);
    // One call takes the cost of a single item, and what is left over stays with the player.
    fragments.count = clampToInt(int64_t{fragments.count} - fragments.EXCHANGE_COUNT);
    write(Key::SUIPIAN_COUNT, f + 1, fragments.count);
    int* made[] = {&hecheng_daoju1, &hecheng_daoju2, &hecheng_daoju3, &hecheng_daoju4};
    *made[f] = saturatingAdd(*made[f], 1);
    // Counts items made from fragments, apart from the number now owned.
    write(Key::HECHENG_DAOJU_COUNT, f + 1, *made[f]);
    return true;
}

// ---- Troops ----

bool DataManager::getBingJihuo(int n) {
    // Troops are numbered from 1, not from 0 like skills and suits; troop 1 is always available
    // and has no flag.
    switch (n) {
    case 1:
        return true;
    case 2:
        return bing2_jihuo != 0;
    case 3:
        return bing3_jihuo != 0;
    case 4:
        return bing4_jihuo != 0;
    default:
        return false;
    }
}

void DataManager::setBingJihuo(int n) {
    int* flags[] = {&bing2_jihuo, &bing3_jihuo, &bing4_jihuo};
    // Each troop's flag has a single key of its own, not a numbered family, so flags and keys are
    // parallel arrays that must keep the same order.
    const ProgressKey* keys[] = {&Key::BING2_JIHUO, &Key::BING3_JIHUO, &Key::BING4_JIHUO};
    if (n < 2 || n > 4) {
        return;
    }
    *flags[n - 2] = 1;
    write(*keys[n - 2], 1);
}

int DataManager::getBingLv(int n) {
    // The number n becomes index n − 1 in the troop tables, so 0 falls out of range and gives 0.
    return inRange(n - 1, kTroopCount) ? YongBingData[n - 1].level : 0;
}

void DataManager::setBingLv(int n, int delta) {
    if (!inRange(n - 1, kTroopCount)) {
        return;
    }
    YongBingData[n - 1].level = saturatingAdd(YongBingData[n - 1].level, delta);
    if (n <= 4) {
        write(Key::YONGBING_LV, n, YongBingData[n - 1].level);
    }
}

// The base and growth come from FriendData and the level from YongBingData, so both tables must
// list the troops in the same order.
int DataManager::geBingHpMax(int n, int a) {
    if (!inRange(n - 1, kTroopCount)) {
        return 0;
    }
    return grow(FriendData[n - 1].stats.HP, FriendData[n - 1].stats.HP_LV, int64_t{a} + getBingLv(n) - 1);
}

int DataManager::getBingAttack(int n, int a) {
    if (!inRange(n - 1, kTroopCount)) {
        return 0;
    }
    return grow(FriendData[n - 1].stats.ATTACK, FriendData[n - 1].stats.ATTACK_LV,
                int64_t{a} + getBingLv(n) - 1);
}

int DataManager::getBingDefence(int n, int a) {
    if (!inRange(n - 1, kTroopCount)) {
        return 0;
    }
    return grow(FriendData[n - 1].stats.DEFENCE, FriendData[n - 1].stats.DEFENCE_LV,
                int64_t{a} + getBingLv(n) - 1);
}

int DataManager::getBingJinbiShengji(int n) {
    if (!inRange(n - 1, kTroopCount)) {
        return 0;
    }
    const YongBingRecord& r = YongBingData[n - 1];
    return grow(r.JINBISHENGJI_BASE, r.JINBISHENGJI_DIZENG, int64_t{r.level} - 1);
}

int DataManager::getBingStar(int n) {
    if (!inRange(n - 1, kTroopCount)) {
        return 0;
    }
    return starOf(YongBingData[n - 1].level, YongBingData[n - 1].BASE_STAR);
}

// ---- Achievements ----

int DataManager::getChengJiu_Target(int c) {
    // Achievements are numbered from 1, while their records start at index 0.
    return inRange(c - 1, kChengJiuCount) ? ChengJiuData[c - 1].CHENGJIU_PARAM : 0;
}

// Works out progress from the present state instead of keeping counters, apart from the kills. The
// result is in the unit of each achievement's target, and an unknown number gives 0.
int DataManager::getChengJiu_Progress(int c) {
    // Turns a flag into exactly 0 or 1, so another nonzero value from the store still counts once.
    auto set = [](int flag) { return flag != 0 ? 1 : 0; };
    switch (c) {
    case 1:
        return ChengJiuData[0].complete;
    case 2:
        return chengjiu_kill_count;
    case 3:
        // The leading 1 is the weapon that is unlocked from the start; with two of the other three
        // unlocked, the result is 3.
        return 1 + set(weapon2_jihuo) + set(weapon3_jihuo) + set(weapon4_jihuo);
    case 4:
        // A suit counts only when both its upper and lower halves are unlocked.
        return 1 + set(heroUpSkin2_jihuo && heroDownSkin2_jihuo) +
               set(heroUpSkin3_jihuo && heroDownSkin3_jihuo) + set(heroUpSkin4_jihuo && heroDownSkin4_jihuo);
    case 5:
        return 1 + set(bing2_jihuo) + set(bing3_jihuo) + set(bing4_jihuo);
    case 6:
        return 1 + set(skill2_jihuo) + set(skill3_jihuo);
    case 7:
        // Counts kinds of item owned, not copies: five of one item add 1.
        return static_cast<int>(std::count_if(std::begin(DaoJuData), std::end(DaoJuData),
                                              [](const DaoJuRecord& r) { return r.count != 0; }));
    case 8:
        return heroLv;
    case 9:
        return 1;
    case 10:
        // The count runs over all records, so achievement 10 counts itself too once it is
        // complete.
        return static_cast<int>(std::count_if(std::begin(ChengJiuData), std::end(ChengJiuData),
                                              [](const ChengJiuRecord& r) { return r.complete == 1; }));
    default:
        return 0;
    }
}

// Goes one way only, and a repeated call returns early without writing the store again.
void DataManager::setChengJiu_Complete(int c) {
    if (!inRange(c - 1, kChengJiuCount) || ChengJiuData[c - 1].complete == 1) {
        return;
    }
    ChengJiuData[c - 1].complete = 1;
    // The key takes c itself, as achievements are already numbered from 1, the number their row in
    // kLoaded starts with.
    write(Key::CHENGJIU_COMPLETE, c, 1);
}

void DataManager::setChengJiu_GetGift(int c) {
    if (!inRange(c - 1, kChengJiuCount) || ChengJiuData[c - 1].giftTaken == 1) {
        return;
    }
    ChengJiuData[c - 1].giftTaken = 1;
    write(Key::CHENGJIU_GET, c, 1);
}

// ---- Tasks, stars and rewards ----

int DataManager::getGuanKaStar(int s, int t, int k) {
    if (!inRange(s, kSceneCount) || !inRange(t, kTasksPerScene) || !inRange(k, kStarsPerTask)) {
        return 0;
    }
    return GuanKaStar[s][t][k];
}

void DataManager::setGuanKaStar(int s, int t, int k) {
    if (!inRange(s, kSceneCount) || !inRange(t, kTasksPerScene) || !inRange(k, kStarsPerTask)) {
        return;
    }
    // Scene, task and star go into the key counted from 0, without the + 1 used for skills or
    // suits; the row in kLoaded starts at 0 to match.
    write(Key::GUANKASTAR, s, t, k, 1);
    GuanKaStar[s][t][k] = 1;
}

// Stars 1 and 2 follow the results in renwu_win; star 0 comes with passing the task.
int DataManager::getGuanKaStarAfterPass(int k) {
    switch (k) {
    case 1:
        return renwu_win[0];
    case 2:
        return renwu_win[1];
    default:
        return 1;
    }
}

// The gold grows with the task's place and is multiplied by the stars held, so a task with no star
// gives 0.
int DataManager::getGuoGuanJinDai(int s, int t) {
    if (!inRange(s, kSceneCount) || !inRange(t, kTasksPerScene)) {
        return 0;
    }
    int earned = 0;
    for (int k = 0; k < kStarsPerTask; ++k) {
        earned += GuanKaStar[s][t][k] != 0 ? 1 : 0;
    }
    // Each scene moves the place on by eight: scene 1, task 2 is step 10. With a base of 100 and
    // 10 per step that is 200, or 400 for two stars.
    int reward = grow(guanka_jinbi_base, guanka_jinbi_lv, t + 8 * s);
    return clampToInt(int64_t{reward} * earned);
}

int DataManager::getGuoGuanXuePing(int s, int t) {
    // The comparison and the && parts bind tighter than the ?:, so the whole condition picks 1 or
    // 0. It gives 1 while the task's reward flag is still 0, and 0 from then on.
    return s >= 0 && s <= 4 && inRange(t, kTasksPerScene) && getGuoGuanJiangLi[s][t] == 0 ? 1 : 0;
}

int DataManager::getGuoGuanJingYan() {
    return guankaExp;
}

int DataManager::getJinBiGetInTask() {
    return jinbiInTask;
}

// Walks the task's waves unit by unit and passes the running power through unitPowerStep, which
// truncates each time; grouping units or reordering the waves could therefore change the result.
int DataManager::getEnemyPower(int s, int t) {
    if (!inRange(s, kSceneCount) || !inRange(t, kTasksPerScene)) {
        return 0;
    }
    // The task's place over all scenes scales the ordinary enemies; bosses grow by scene.
    int g = t;
    // Adds the sizes of the earlier scenes, each read from the scene's first task. If each holds 8
    // tasks, scene 2, task 3 has place 19.
    for (int i = 0; i < s; ++i) {
        g += TaskData[i][0].TASKMAX;
    }
    float a = enemyZhanLiAttackScale;
    float h = enemyZhanLiHpScale;
    float d = enemyZhanLiDefenceScale;
    int power = 0;
    const TaskRecord& task = TaskData[s][t];
    for (size_t w = 0; w < task.waveUnits.size(); ++w) {
        for (size_t j = 0; j < task.waveUnits[w].size(); ++j) {
            int kind = task.waveUnits[w][j];
            // waveCounts must have the same shape as waveUnits, since both are read with the same
            // two indexes.
            for (int n = 0; n < task.waveCounts[w][j]; ++n) {
                // Soldiers grow with the task's place over all scenes, bosses with the scene.
                if (kind >= 11 && kind <= 15) {
                    // The tens digit picks the table and the rest the entry: 11 is EnemyData[0]
                    // and 23 is BigEnemyData[2]. A kind outside these ranges adds nothing.
                    power = unitPowerStep(a, h, d, EnemyData[kind - 11].stats, g, power);
                } else if (kind >= 21 && kind <= 25) {
                    power = unitPowerStep(a, h, d, BigEnemyData[kind - 21].stats, g, power);
                } else if (kind >= 51 && kind <= 53) {
                    power = unitPowerStep(a, h, d, BossData[kind - 51].stats, s, power);
                }
            }
        }
    }
    return power;
}

// Returns up to four different enemy kinds of a task in the order of kStrongestFirst, with unused
// places left at 0. Kinds 11, 22 and 51 come out as 51, 22, 11, 0.
std::array<int, 4> DataManager::getEnemyTypeInTask(int s, int t) {
    static constexpr int kStrongestFirst[] = {53, 52, 51, 25, 24, 23, 22, 21, 15, 14, 13, 12, 11};
    std::array<int, 4> kinds{};
    if (!inRange(s, kSceneCount) || !inRange(t, kTasksPerScene)) {
        return kinds;
    }
    // One slot for each number up to 53, the highest in kStrongestFirst. A higher kind would need
    // this size, the check below and the list extended together.
    bool present[54] = {};
    for (const std::vector<int>& wave : TaskData[s][t].waveUnits) {
        for (int kind : wave) {
            if (inRange(kind, 54)) {
                present[kind] = true;
            }
        }
    }
    size_t found = 0;
    for (int kind : kStrongestFirst) {
        // Marking kinds first and then walking the list removes duplicates, and the limit keeps
        // found within the four places.
        if (present[kind] && found < kinds.size()) {
            kinds[found++] = kind;
        }
    }
    return kinds;
}

std::array<int, 4> DataManager::getBaoWuTypeInTask() {
    std::array<int, 4> kinds{};
    size_t found = 0;
    // Goes from the highest kind down, so when more than four are present the lowest ones are left
    // out. Kind k is entry k − 1, which leaves 0 free to mean an empty place.
    for (int kind = kBaoWuKinds; kind >= 1 && found < kinds.size(); --kind) {
        if (getBaoWuData[kind - 1] != 0) {
            kinds[found++] = kind;
        }
    }
    return kinds;
}

// ---- Flags and conversions ----

int DataManager::getIsVip() {
    return isVip;
}

// Only switches the flag on; loading is the other place here that sets it.
void DataManager::setIsVip() {
    isVip = 1;
    write(Key::HERO_ISVIP, 1);
}

int DataManager::getShuangBeiDaoJu() {
    return doubleCount;
}

void DataManager::setShuangBeiDaoJu(int n) {
    doubleCount = n;
    write(Key::DOUBLE_DAOJU, n);
}

bool DataManager::getIsXunBao() {
    return isXunBao;
}

// Lasts for the session only, as it is neither stored nor loaded.
void DataManager::setIsXunBao(bool xunBao) {
    isXunBao = xunBao;
}

bool DataManager::getInFightScene() {
    return inFightScene != 0;
}

int DataManager::getGuideSceneId() {
    return -99;
}

int DataManager::getGuideTaskId() {
    return -99;
}

// Read straight from the store with no variable behind it, so setFanPai takes effect on the next
// read.
int DataManager::getFanPai(int a, int b) {
    return read(Key::FANPAI, a, b);
}

void DataManager::setFanPai(int a, int b) {
    write(Key::FANPAI, a, b, 0, 1);
}

std::string DataManager::IntToStr(int value) {
    return std::to_string(value);
}

std::string DataManager::FloatToStr(float value) {
    // Stream formatting drops trailing zeros and keeps six significant digits: 0.5 gives "0.5",
    // where std::to_string would give "0.500000". Large values turn to exponent form, 1234567
    // giving "1.23457e+06".
    std::ostringstream text;
    text << value;
    return text.str();
}

// ---- Loading ----

void DataManager::loadingLocalData() {
    // Overwrites the variables with the stored values or the keys' defaults, so calling it in
    // mid-game discards anything changed in memory but not yet written.
    for (const Loaded& loaded : kLoaded) {
        forEachMember(loaded, [](const std::string& key, int* variable, int defaultValue) {
            *variable = eng::Services::store().getInt(key, defaultValue);
        });
    }
}

// Reports the variables as they are now, not what the store holds, in the same order as loading.
// The key string lives only for the duration of the call, so a visitor that needs it later must
// copy it.
void DataManager::forEachProgressValue(const std::function<void(const std::string& key, int value)>& visit) {
    for (const Loaded& loaded : kLoaded) {
        forEachMember(loaded,
                      [&visit](const std::string& key, int* variable, int) { visit(key, *variable); });
    }
}

// ---- The keys the screens keep ----

void DataManager::saveHeroValues(bool withSoundSwitch) {
    eng::KeyValueStore& store = eng::Services::store();
    // The batch lasts until the function returns, so it spans all the writes below; it must stay a
    // named variable, as a temporary would end on this line.
    eng::StoreBatch batch(store);
    write(Key::HEROLV, heroLv);
    write(Key::HEROEXP, heroExp);
    write(Key::HEROXUEPING, heroXueping);
    write(Key::HEROJINBI, heroJinbi);
    if (withSoundSwitch) {
        write(Key::CAN_PLAYSOUND, canPlaySound);
    }
}

// The sound switch has no row in kLoaded, so the variable takes its stored value only when this is
// called.
int DataManager::loadCanPlaySound() {
    canPlaySound = read(Key::CAN_PLAYSOUND);
    return canPlaySound;
}

std::string DataManager::getLoginDate() {
    return eng::Services::store().getText(Key::LOGINDATE.name, Key::LOGINDATE.defaultText);
}

int DataManager::getLoginDays() {
    return read(Key::LOGINDAYS);
}

void DataManager::setLoginReward(int nextDay, const std::string& date) {
    eng::KeyValueStore& store = eng::Services::store();
    // The day and the date belong together, so both are written within one batch.
    eng::StoreBatch batch(store);
    write(Key::LOGINDAYS, nextDay);
    store.setText(Key::LOGINDATE.name, date);
}

int DataManager::getStoredUid() {
    const int uid = read(Key::UID);
    // Zero and negative ids are both reported as 0, which leaves callers one value to test for.
    return uid >= 1 ? uid : 0;
}

void DataManager::setPassedLevel(int level) {
    passedLevel = level;
    write(Key::PASSED_LEVEL, level);
}

void DataManager::setHeroLv(int level) {
    heroLv = level;
    write(Key::HEROLV, level);
}

void DataManager::setChengJiuKillCount(int kills) {
    chengjiu_kill_count = kills;
    write(Key::CHENGJIU_KILL_COUNT, kills);
}

// Tasks are numbered from 1 here, in the array as n − 1 and in the key as n. The flag is passed
// in, so it can be cleared as well as set.
void DataManager::setTaskNeedGuide(int n, int flag) {
    int* flags[] = {&task1_need_guide, &task2_need_guide, &task3_need_guide};
    if (n < 1 || n > 3) {
        return;
    }
    *flags[n - 1] = flag;
    write(Key::TASK_NEED_GUIDE, n, flag);
}

int DataManager::getUiStage() {
    return read(Key::UISTAGE);
}

void DataManager::setUiStage(int stage) {
    write(Key::UISTAGE, stage);
}

// ---- The ranking's keys ----

int DataManager::getPhScore(int n) {
    if (!inRange(n - 1, kPaiHangCount)) {
        return 0;
    }
    // Each place has its own fallback from phScore instead of the key's common default.
    return eng::Services::store().getInt(Key::PHSCORE.at(n), phScore[n - 1]);
}

// Writes the store only; phScore keeps its values, which go on serving as fallbacks for places not
// yet stored.
void DataManager::setPhScore(int n, int score) {
    if (inRange(n - 1, kPaiHangCount)) {
        write(Key::PHSCORE, n, score);
    }
}

std::string DataManager::getPhName(int n) {
    if (!inRange(n - 1, kPaiHangCount)) {
        return "";
    }
    return eng::Services::store().getText(Key::PHNAME.at(n), phName[n]);
}

int DataManager::getMyPower() {
    // Until a score is stored, this answers with the hero's current power times 100, multiplied in
    // 64 bits so that a power of 30000000 clamps instead of wrapping. Once setMyPower has run, the
    // stored score is returned and no longer follows the hero's power.
    return eng::Services::store().getInt(Key::MYPOWER.name, clampToInt(int64_t{getHeroPower()} * 100));
}

void DataManager::setMyPower(int score) {
    write(Key::MYPOWER, score);
}

int DataManager::getMyRanking() {
    return read(Key::MYRANKING);
}

void DataManager::setMyRanking(int rank) {
    write(Key::MYRANKING, rank);
}

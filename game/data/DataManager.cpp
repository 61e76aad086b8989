#include "game/data/DataManager.h"

#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/battle/BattleGlobals.h"
#include "game/data/DataGlobals.h"
#include "game/data/SaturatingAdd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace {

// Keys are built the way they are named: prefix and decimal indices without separators.
std::string keyOf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string keyOf(const char* format, ...) {
    char buffer[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

void writeInt(const std::string& key, int value) {
    eng::Services::store().setInt(key, value);
}

int readInt(const std::string& key, int defaultValue) {
    return eng::Services::store().getInt(key, defaultValue);
}

bool inRange(int index, int size) {
    return index >= 0 && index < size;
}

int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Truncation toward zero that stays defined for values beyond the int range.
int truncToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::clamp(std::trunc(value), double{INT_MIN}, double{INT_MAX}));
}

// base + perLevel × steps. Levels come from the store and the cloud, so the product is
// taken in 64 bits and clamped rather than trusted to fit.
int grow(int base, int perLevel, int64_t steps) {
    return clampToInt(base + int64_t{perLevel} * steps);
}

// The star rating of a level: how many of the five thresholds it has reached.
int stars(int level) {
    int rating = 0;
    for (int i = 0; i < kStarLevels; ++i) {
        if (level >= starData[i]) {
            rating = i + 1;
        }
    }
    return rating;
}

int starOf(int level, int baseStar) {
    return std::max(stars(level), baseStar);
}

// The upper and the lower suits work alike; this names one side's table, flags and keys.
struct SuitSide {
    SkinRecord* table;
    int* jihuo[kSkinCount - 1]; // suits 1 to 3; suit 0 is always unlocked
    int* worn;
    const char* prefix;
};

const SuitSide kUpSide{HeroUpSkinData,
                       {&heroUpSkin2_jihuo, &heroUpSkin3_jihuo, &heroUpSkin4_jihuo},
                       &heroUpSkinType,
                       "HERO_UP_SKIN"};
const SuitSide kDownSide{HeroDownSkinData,
                         {&heroDownSkin2_jihuo, &heroDownSkin3_jihuo, &heroDownSkin4_jihuo},
                         &heroDownSkinType,
                         "HERO_DOWN_SKIN"};

int suitCount(const SuitSide& side, int u) {
    return inRange(u, kSkinCount) ? side.table[u].count : 0;
}

int suitJihuo(const SuitSide& side, int u) {
    if (u == 0) {
        return 1;
    }
    return inRange(u, kSkinCount) ? *side.jihuo[u - 1] : 0;
}

void setSuitJihuo(const SuitSide& side, int u) {
    if (u < 1 || u >= kSkinCount) {
        return;
    }
    *side.jihuo[u - 1] = 1;
    writeInt(keyOf("%s%d_JIHUO", side.prefix, u + 1), 1);
}

void setSuitCount(const SuitSide& side, int u, int n) {
    if (!inRange(u, kSkinCount)) {
        return;
    }
    side.table[u].count = n;
    writeInt(keyOf("%s%d_COUNT", side.prefix, u + 1), n);
    if (u >= 1 && n >= 1 && !suitJihuo(side, u)) {
        setSuitJihuo(side, u);
    }
}

int readSuitType(const SuitSide& side) {
    *side.worn = readInt(keyOf("%s_TYPE", side.prefix), 0);
    return *side.worn;
}

bool setSuitType(const SuitSide& side, int u) {
    if (suitCount(side, u) < 1) {
        return false;
    }
    *side.worn = u;
    writeInt(keyOf("%s_TYPE", side.prefix), u);
    return true;
}

int suitLv(const SuitSide& side, int u) {
    return inRange(u, kSkinCount) ? side.table[u].level : 0;
}

void setSuitLv(const SuitSide& side, int u, int delta) {
    if (!inRange(u, kSkinCount)) {
        return;
    }
    side.table[u].level = saturatingAdd(side.table[u].level, delta);
    writeInt(keyOf("%s%d_LV", side.prefix, u + 1), side.table[u].level);
}

int suitJinbiShengji(const SuitSide& side, int u) {
    if (!inRange(u, kSkinCount)) {
        return 0;
    }
    const SkinRecord& r = side.table[u];
    return grow(r.JINBISHENGJI, r.JINBISHENGJI_DIZENG, int64_t{r.level} - 1);
}

int suitStar(const SuitSide& side, int u) {
    return inRange(u, kSkinCount) ? starOf(side.table[u].level, side.table[u].BASE_STAR) : 0;
}

int suitStat(const SuitSide& side, int u, int a) {
    if (!inRange(u, kSkinCount)) {
        return 0;
    }
    const SkinRecord& r = side.table[u];
    return grow(r.stat, r.statLv, int64_t{a} + r.level - 1);
}

int* skillLevel(int t) {
    static int* const levels[kSkillCount] = {&skill1_lv, &skill2_lv, &skill3_lv};
    return inRange(t, kSkillCount) ? levels[t] : nullptr;
}

const DaoJuRecord* item(int i) {
    return inRange(i, kDaoJuCount) ? &DaoJuData[i] : nullptr;
}

// An item's bonus at its level: base + perLevel × (level − 1); no item gives 0.
int itemBonus(int i, int DaoJuRecord::*base, int DaoJuRecord::*perLevel) {
    const DaoJuRecord* r = item(i);
    return r ? grow(r->*base, r->*perLevel, int64_t{r->level} - 1) : 0;
}

int unitPowerStep(float a, float h, float d, const UnitStats& unit, int g, int power) {
    float sum = a * static_cast<float>(grow(unit.ATTACK, unit.ATTACK_LV, g)) +
                h * static_cast<float>(grow(unit.HP, unit.HP_LV, g)) +
                d * static_cast<float>(grow(unit.DEFENCE, unit.DEFENCE_LV, g)) + static_cast<float>(power);
    return truncToInt(sum);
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

void DataManager::setHeroJinbi(int gold) {
    heroJinbi = gold;
    writeInt("HEROJINBI", gold);
}

void DataManager::setHeroXueping(int bottles) {
    heroXueping = bottles;
    writeInt("HEROXUEPING", bottles);
}

void DataManager::setCanPlaySound(int on) {
    canPlaySound = on;
    writeInt("CAN_PLAYSOUND", on);
}

void DataManager::addHeroJinbi(int gold) {
    setHeroJinbi(saturatingAdd(heroJinbi, gold));
}

void DataManager::addHeroXueping(int bottles) {
    setHeroXueping(saturatingAdd(heroXueping, bottles));
}

void DataManager::setHeroLvUp(int n) {
    heroLv = saturatingAdd(heroLv, n);
    writeInt("HEROLV", heroLv);
    heroExp = 0;
    writeInt("HEROEXP", 0);
}

int DataManager::getNextHeroLvExp() {
    double level = heroLv;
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
    return grow(9000, 1000, heroLv);
}

int DataManager::getHeroStar() {
    return starOf(heroLv, HeroData.BASE_STAR);
}

int DataManager::getHeroTotalHpMax() {
    int i = heroDaoJuType;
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
    return clampToInt(std::min<int64_t>(b * inShuangBeiDaoJu, 100));
}

int DataManager::getIsTaoZhuang() {
    if (heroUpSkinType == heroDownSkinType && heroUpSkinType == heroDaoJuType &&
        inRange(heroDaoJuType, kDaoJuCount)) {
        return heroDaoJuType + 1;
    }
    return 0;
}

int DataManager::getHeroPower() {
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

void DataManager::setSkillJihuo(int t) {
    int* flags[] = {&skill2_jihuo, &skill3_jihuo, &skill4_jihuo};
    if (t < 1 || t > 3) {
        return;
    }
    *flags[t - 1] = 1;
    writeInt(keyOf("SKILL%d_JIHUO", t + 1), 1);
}

int DataManager::getSkillLv(int t) {
    int* level = skillLevel(t);
    return level ? *level : 0;
}

void DataManager::setSkillLv(int t, int delta) {
    int* level = skillLevel(t);
    if (!level) {
        return;
    }
    *level = saturatingAdd(*level, delta);
    writeInt(keyOf("SKILL%d_LV", t + 1), *level);
}

int DataManager::getSkillAttack(int t, int a) {
    if (!inRange(t, kSkillCount)) {
        return 0;
    }
    int attack = SkillData[t].ATTACK;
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
        return starOf(1, 0);
    }
    return starOf(getSkillLv(t), SkillData[t].BASE_STAR);
}

// ---- Weapons ----

int DataManager::getWeaponType() {
    return weapon;
}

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
    writeInt(keyOf("WEAPON%d_JIHUO", w + 1), 1);
}

int DataManager::getWeaponLv(int w) {
    return inRange(w, kWeaponCount) ? WeaponData[w].level : 0;
}

void DataManager::setWeaponLv(int w, int delta) {
    if (!inRange(w, kWeaponCount)) {
        return;
    }
    WeaponData[w].level = saturatingAdd(WeaponData[w].level, delta);
    writeInt(keyOf("WEAPON%d_LV", w + 1), WeaponData[w].level);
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

void DataManager::setDaoJuCount(int i, int n) {
    if (!item(i)) {
        return;
    }
    DaoJuData[i].count = n;
    writeInt(keyOf("DAOJU%d_COUNT", i + 1), n);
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
    writeInt(keyOf("DAOJU%d_LV", i + 1), DaoJuData[i].level);
}

int DataManager::getDaoJuActive() {
    return heroDaoJuType;
}

void DataManager::setDaoJuActive(int i) {
    heroDaoJuType = i;
    writeInt("DAOJU_ACTIVE", i);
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

void DataManager::setSuiPianCount(int f, int n) {
    if (!inRange(f, kSuiPianCount)) {
        return;
    }
    SuiPianData[f].count = n;
    if (!setSuiPianToDaoJu(f)) {
        writeInt(keyOf("SUIPIAN%d_COUNT", f + 1), n);
    }
}

void DataManager::addSuiPianCount(int f, int n) {
    if (inRange(f, kSuiPianCount)) {
        setSuiPianCount(f, saturatingAdd(SuiPianData[f].count, n));
    }
}

bool DataManager::setSuiPianToDaoJu(int f) {
    if (!inRange(f, kSuiPianCount) || !item(f) || DaoJuData[f].count != 0) {
        return false;
    }
    SuiPianRecord& fragments = SuiPianData[f];
    if (fragments.count < fragments.EXCHANGE_COUNT) {
        return false;
    }
    // The item is written before the fragments are taken: a crash between the two writes
    // then leaves the player the item and the fragments, never neither.
    setDaoJuCount(f, DaoJuData[f].count + 1);
    fragments.count = clampToInt(int64_t{fragments.count} - fragments.EXCHANGE_COUNT);
    writeInt(keyOf("SUIPIAN%d_COUNT", f + 1), fragments.count);
    int* made[] = {&hecheng_daoju1, &hecheng_daoju2, &hecheng_daoju3, &hecheng_daoju4};
    *made[f] = saturatingAdd(*made[f], 1);
    writeInt(keyOf("HECHENG_DAOJU%d_COUNT", f + 1), *made[f]);
    return true;
}

// ---- Troops ----

bool DataManager::getBingJihuo(int n) {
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
    if (n < 2 || n > 4) {
        return;
    }
    *flags[n - 2] = 1;
    writeInt(keyOf("BING%d_JIHUO", n), 1);
}

int DataManager::getBingLv(int n) {
    return inRange(n - 1, kTroopCount) ? YongBingData[n - 1].level : 0;
}

void DataManager::setBingLv(int n, int delta) {
    if (!inRange(n - 1, kTroopCount)) {
        return;
    }
    YongBingData[n - 1].level = saturatingAdd(YongBingData[n - 1].level, delta);
    if (n <= 4) {
        writeInt(keyOf("YONGBING%d_LV", n), YongBingData[n - 1].level);
    }
}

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
    return inRange(c - 1, kChengJiuCount) ? ChengJiuData[c - 1].CHENGJIU_PARAM : 0;
}

int DataManager::getChengJiu_Progress(int c) {
    auto set = [](int flag) { return flag != 0 ? 1 : 0; };
    switch (c) {
    case 1:
        return ChengJiuData[0].complete;
    case 2:
        return chengjiu_kill_count;
    case 3:
        return 1 + set(weapon2_jihuo) + set(weapon3_jihuo) + set(weapon4_jihuo);
    case 4:
        return 1 + set(heroUpSkin2_jihuo && heroDownSkin2_jihuo) +
               set(heroUpSkin3_jihuo && heroDownSkin3_jihuo) + set(heroUpSkin4_jihuo && heroDownSkin4_jihuo);
    case 5:
        return 1 + set(bing2_jihuo) + set(bing3_jihuo) + set(bing4_jihuo);
    case 6:
        return 1 + set(skill2_jihuo) + set(skill3_jihuo);
    case 7:
        return static_cast<int>(std::count_if(std::begin(DaoJuData), std::end(DaoJuData),
                                              [](const DaoJuRecord& r) { return r.count != 0; }));
    case 8:
        return heroLv;
    case 9:
        return 1;
    case 10:
        return static_cast<int>(std::count_if(std::begin(ChengJiuData), std::end(ChengJiuData),
                                              [](const ChengJiuRecord& r) { return r.complete == 1; }));
    default:
        return 0;
    }
}

void DataManager::setChengJiu_Complete(int c) {
    if (!inRange(c - 1, kChengJiuCount) || ChengJiuData[c - 1].complete == 1) {
        return;
    }
    ChengJiuData[c - 1].complete = 1;
    writeInt(keyOf("CHENGJIU_COMPLETE_%d", c), 1);
}

void DataManager::setChengJiu_GetGift(int c) {
    if (!inRange(c - 1, kChengJiuCount) || ChengJiuData[c - 1].giftTaken == 1) {
        return;
    }
    ChengJiuData[c - 1].giftTaken = 1;
    writeInt(keyOf("CHENGJIU_GET_%d", c), 1);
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
    writeInt(keyOf("GUANKASTAR%d%d%d", s, t, k), 1);
    GuanKaStar[s][t][k] = 1;
}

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

int DataManager::getGuoGuanJinDai(int s, int t) {
    if (!inRange(s, kSceneCount) || !inRange(t, kTasksPerScene)) {
        return 0;
    }
    int earned = 0;
    for (int k = 0; k < kStarsPerTask; ++k) {
        earned += GuanKaStar[s][t][k] != 0 ? 1 : 0;
    }
    int reward = grow(guanka_jinbi_base, guanka_jinbi_lv, t + 8 * s);
    return clampToInt(int64_t{reward} * earned);
}

int DataManager::getGuoGuanXuePing(int s, int t) {
    return s >= 0 && s <= 4 && inRange(t, kTasksPerScene) && getGuoGuanJiangLi[s][t] == 0 ? 1 : 0;
}

int DataManager::getGuoGuanJingYan() {
    return guankaExp;
}

int DataManager::getJinBiGetInTask() {
    return jinbiInTask;
}

int DataManager::getEnemyPower(int s, int t) {
    if (!inRange(s, kSceneCount) || !inRange(t, kTasksPerScene)) {
        return 0;
    }
    // The task's place over all scenes scales the ordinary enemies; bosses grow by scene.
    int g = t;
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
            for (int n = 0; n < task.waveCounts[w][j]; ++n) {
                // Soldiers grow with the task's place over all scenes, bosses with the scene.
                if (kind >= 11 && kind <= 15) {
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

std::array<int, 4> DataManager::getEnemyTypeInTask(int s, int t) {
    static constexpr int kStrongestFirst[] = {53, 52, 51, 25, 24, 23, 22, 21, 15, 14, 13, 12, 11};
    std::array<int, 4> kinds{};
    if (!inRange(s, kSceneCount) || !inRange(t, kTasksPerScene)) {
        return kinds;
    }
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
        if (present[kind] && found < kinds.size()) {
            kinds[found++] = kind;
        }
    }
    return kinds;
}

std::array<int, 4> DataManager::getBaoWuTypeInTask() {
    std::array<int, 4> kinds{};
    size_t found = 0;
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

void DataManager::setIsVip() {
    isVip = 1;
    writeInt("HERO_ISVIP", 1);
}

int DataManager::getShuangBeiDaoJu() {
    return doubleCount;
}

void DataManager::setShuangBeiDaoJu(int n) {
    doubleCount = n;
    writeInt("DOUBLE_DAOJU", n);
}

bool DataManager::getIsXunBao() {
    return isXunBao;
}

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

int DataManager::getFanPai(int a, int b) {
    return readInt(keyOf("FANPAI%d%d", a, b), 0);
}

void DataManager::setFanPai(int a, int b) {
    writeInt(keyOf("FANPAI%d%d", a, b), 1);
}

std::string DataManager::IntToStr(int value) {
    return std::to_string(value);
}

std::string DataManager::FloatToStr(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// ---- Loading ----

void DataManager::loadingLocalData() {
    heroLv = readInt("HEROLV", 1);
    heroExp = readInt("HEROEXP", 0);
    heroXueping = readInt("HEROXUEPING", 2);
    heroJinbi = readInt("HEROJINBI", 10000);

    skill2_jihuo = readInt("SKILL2_JIHUO", 0);
    skill3_jihuo = readInt("SKILL3_JIHUO", 0);
    skill4_jihuo = readInt("SKILL4_JIHUO", 0);
    for (int t = 0; t < kSkillCount; ++t) {
        *skillLevel(t) = readInt(keyOf("SKILL%d_LV", t + 1), 1);
    }
    for (int n = 1; n <= kWeaponCount; ++n) {
        WeaponData[n - 1].level = readInt(keyOf("WEAPON%d_LV", n), 1);
    }
    weapon2_jihuo = readInt("WEAPON2_JIHUO", 0);
    weapon3_jihuo = readInt("WEAPON3_JIHUO", 0);
    weapon4_jihuo = readInt("WEAPON4_JIHUO", 0);
    passedLevel = readInt("PASSED_LEVEL", 0);

    for (const SuitSide* side : {&kUpSide, &kDownSide}) {
        for (int n = 1; n <= kSkinCount; ++n) {
            side->table[n - 1].level = readInt(keyOf("%s%d_LV", side->prefix, n), 1);
        }
        // Every player starts owning the first suit of each side.
        for (int n = 1; n <= kSkinCount; ++n) {
            side->table[n - 1].count = readInt(keyOf("%s%d_COUNT", side->prefix, n), n == 1 ? 1 : 0);
        }
        for (int n = 2; n <= kSkinCount; ++n) {
            *side->jihuo[n - 2] = readInt(keyOf("%s%d_JIHUO", side->prefix, n), 0);
        }
    }
    heroUpSkinType = readInt("HERO_UP_SKIN_TYPE", 0);
    heroDownSkinType = readInt("HERO_DOWN_SKIN_TYPE", 0);

    for (int n = 1; n <= kDaoJuCount; ++n) {
        DaoJuData[n - 1].count = readInt(keyOf("DAOJU%d_COUNT", n), 0);
    }
    for (int n = 1; n <= kDaoJuCount; ++n) {
        DaoJuData[n - 1].level = readInt(keyOf("DAOJU%d_LV", n), 1);
    }
    heroDaoJuType = readInt("DAOJU_ACTIVE", kDaoJuNone);
    for (int n = 1; n <= kSuiPianCount; ++n) {
        SuiPianData[n - 1].count = readInt(keyOf("SUIPIAN%d_COUNT", n), 0);
    }
    hecheng_daoju1 = readInt("HECHENG_DAOJU1_COUNT", 0);
    hecheng_daoju2 = readInt("HECHENG_DAOJU2_COUNT", 0);
    hecheng_daoju3 = readInt("HECHENG_DAOJU3_COUNT", 0);
    hecheng_daoju4 = readInt("HECHENG_DAOJU4_COUNT", 0);

    for (int n = 1; n <= kTroopCount; ++n) {
        YongBingData[n - 1].level = readInt(keyOf("YONGBING%d_LV", n), 1);
    }
    chengjiu_kill_count = readInt("CHENGJIU_KILL_COUNT", 0);

    for (int s = 0; s < kSceneCount; ++s) {
        for (int t = 0; t < kTasksPerScene; ++t) {
            getGuoGuanJiangLi[s][t] = readInt(keyOf("GETGUOGUANJIANGLI%d%d", s, t), 0);
        }
    }
    for (int s = 0; s < kSceneCount; ++s) {
        for (int t = 0; t < kTasksPerScene; ++t) {
            for (int k = 0; k < kStarsPerTask; ++k) {
                GuanKaStar[s][t][k] = readInt(keyOf("GUANKASTAR%d%d%d", s, t, k), 0);
            }
        }
    }
    bf_year = readInt("BFYEAR", 0);
    bf_month = readInt("BFMONTH", 0);
    bf_day = readInt("BFDAY", 0);

    task1_need_guide = readInt("TASK1_NEED_GUIDE", 1);
    task2_need_guide = readInt("TASK2_NEED_GUIDE", 1);
    task3_need_guide = readInt("TASK3_NEED_GUIDE", 1);
    bing2_jihuo = readInt("BING2_JIHUO", 0);
    bing3_jihuo = readInt("BING3_JIHUO", 1);
    bing4_jihuo = readInt("BING4_JIHUO", 0);
    isVip = readInt("HERO_ISVIP", 0);
    doubleCount = readInt("DOUBLE_DAOJU", 0);
    for (int n = 1; n <= kChengJiuCount; ++n) {
        ChengJiuData[n - 1].complete = readInt(keyOf("CHENGJIU_COMPLETE_%d", n), 0);
        ChengJiuData[n - 1].giftTaken = readInt(keyOf("CHENGJIU_GET_%d", n), 0);
    }
}

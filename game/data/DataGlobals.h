// The data layer's process-wide values: the configuration tables, the tuning values of
// config/misc.xml, the player's progress and the sound switch. They all live in one struct
// whose members carry their start values, so resetDataGlobals() is an assignment that cannot
// forget one; the names the code uses are references into it.
#pragma once

#include "game/data/BossRecord.h"
#include "game/data/ChengJiuRecord.h"
#include "game/data/DaoJuRecord.h"
#include "game/data/GuideRecord.h"
#include "game/data/HeroRecord.h"
#include "game/data/SkillRecord.h"
#include "game/data/SkinRecord.h"
#include "game/data/SuiPianRecord.h"
#include "game/data/TalkRecord.h"
#include "game/data/TaskRecord.h"
#include "game/data/UnitRecord.h"
#include "game/data/WeaponRecord.h"
#include "game/data/YongBingRecord.h"

#include <string>

// Table sizes.
constexpr int kSceneCount = 6;
constexpr int kTasksPerScene = 8;
constexpr int kStarsPerTask = 3;
constexpr int kTroopCount = 5;
constexpr int kUnitKinds = 5;    // per family: troops, enemies, big enemies
constexpr int kBossSlots = 20;   // room in BossData
constexpr int kBossesLoaded = 3; // kinds 51 to 53
constexpr int kWeaponCount = 4;
constexpr int kSkillCount = 3;
constexpr int kSkinCount = 4;
constexpr int kDaoJuCount = 4;
constexpr int kDaoJuNone = 4; // the DaoJuType of "no item"
constexpr int kSuiPianCount = 4;
constexpr int kChengJiuCount = 10;
constexpr int kPaiHangCount = 14;
constexpr int kPhNameCount = 31;
constexpr int kStarLevels = 5;
constexpr int kTipCount = 12;

struct DataGlobals {
    // ---- Configuration tables, loaded once per process (ConfigLoader) ----
    HeroRecord HeroData;
    YongBingRecord YongBingData[kTroopCount];
    UnitRecord FriendData[kUnitKinds];   // kinds 1 to 5, the player's troops
    UnitRecord EnemyData[kUnitKinds];    // kinds 11 to 15
    UnitRecord BigEnemyData[kUnitKinds]; // kinds 21 to 25
    BossRecord BossData[kBossSlots];     // kinds 51 to 53 in the first three
    TaskRecord TaskData[kSceneCount][kTasksPerScene];
    TalkRecord TalkData[kSceneCount][kTasksPerScene];
    WeaponRecord WeaponData[kWeaponCount];
    SkillRecord SkillData[kSkillCount];
    SkinRecord HeroUpSkinData[kSkinCount];
    SkinRecord HeroDownSkinData[kSkinCount];
    DaoJuRecord DaoJuData[kDaoJuCount];
    SuiPianRecord SuiPianData[kSuiPianCount];
    ChengJiuRecord ChengJiuData[kChengJiuCount];
    int paihang[kPaiHangCount] = {};  // combat powers the ranking achievement compares with
    int phScore[kPaiHangCount] = {};  // fixed scores of the ranking list
    std::string phName[kPhNameCount]; // fixed names of the ranking list, from "Name0"
    GuideRecord GuideData;
    // ---- Tuning values and texts of config/misc.xml ----
    int enemyThink = 0;
    int enemyHitInterval = 0;
    int diaoLuoDaoJuData[4] = {}; // gold-bag chance, peach chance, gold-bag and peach increase
    int guanka_jinbi_base = 0;    // gold reward of a task: base ...
    int guanka_jinbi_lv = 0;      // ... and growth per task
    std::string msgData[2];
    int starData[kStarLevels] = {};  // levels that earn the first to fifth star
    std::string zsData[kDaoJuCount]; // exclusive-bonus texts of the four items
    float enemyZhanLiHpScale = 0;
    float enemyZhanLiAttackScale = 0;
    float enemyZhanLiDefenceScale = 0;
    std::string strMiscDi;   // before a floor number
    std::string strMiscCeng; // after a floor number
    std::string TipsData[kTipCount];
    // ---- Player progress, each mirrored in one persistent key (DataManager); 0 until loaded ----
    int heroLv = 0;
    int heroExp = 0;
    int heroXueping = 0;  // blood bottles
    int heroJinbi = 0;    // gold
    int skill2_jihuo = 0; // SkillType 1 to 3 unlocked
    int skill3_jihuo = 0;
    int skill4_jihuo = 0;
    int skill1_lv = 0; // levels of SkillType 0 to 2
    int skill2_lv = 0;
    int skill3_lv = 0;
    int weapon2_jihuo = 0; // WeaponType 1 to 3 unlocked
    int weapon3_jihuo = 0;
    int weapon4_jihuo = 0;
    int passedLevel = 0;
    int heroUpSkin2_jihuo = 0;
    int heroUpSkin3_jihuo = 0;
    int heroUpSkin4_jihuo = 0;
    int heroDownSkin2_jihuo = 0;
    int heroDownSkin3_jihuo = 0;
    int heroDownSkin4_jihuo = 0;
    int heroUpSkinType = 0;   // upper suit worn
    int heroDownSkinType = 0; // lower suit worn
    int heroDaoJuType = 0;    // item carried; kDaoJuNone for none
    int hecheng_daoju1 = 0;   // items made
    int hecheng_daoju2 = 0;
    int hecheng_daoju3 = 0;
    int hecheng_daoju4 = 0;
    int chengjiu_kill_count = 0;
    int getGuoGuanJiangLi[kSceneCount][kTasksPerScene] = {}; // read only: nothing writes it
    int GuanKaStar[kSceneCount][kTasksPerScene][kStarsPerTask] = {};
    int bf_year = 0; // only travel in the save document
    int bf_month = 0;
    int bf_day = 0;
    int task1_need_guide = 0;
    int task2_need_guide = 0;
    int task3_need_guide = 0;
    int bing2_jihuo = 0; // troops 2 to 4 unlocked
    int bing3_jihuo = 0;
    int bing4_jihuo = 0;
    int isVip = 0;
    int doubleCount = 0; // double-stat charges owned
    // ---- Sound switch: 1 on, 0 off; MusicPlay honours it ----
    int canPlaySound = 1;
};

extern DataGlobals g_data;

// The names the rest of the game reads and writes.
inline HeroRecord& HeroData = g_data.HeroData;
inline YongBingRecord (&YongBingData)[kTroopCount] = g_data.YongBingData;
inline UnitRecord (&FriendData)[kUnitKinds] = g_data.FriendData;
inline UnitRecord (&EnemyData)[kUnitKinds] = g_data.EnemyData;
inline UnitRecord (&BigEnemyData)[kUnitKinds] = g_data.BigEnemyData;
inline BossRecord (&BossData)[kBossSlots] = g_data.BossData;
inline TaskRecord (&TaskData)[kSceneCount][kTasksPerScene] = g_data.TaskData;
inline TalkRecord (&TalkData)[kSceneCount][kTasksPerScene] = g_data.TalkData;
inline WeaponRecord (&WeaponData)[kWeaponCount] = g_data.WeaponData;
inline SkillRecord (&SkillData)[kSkillCount] = g_data.SkillData;
inline SkinRecord (&HeroUpSkinData)[kSkinCount] = g_data.HeroUpSkinData;
inline SkinRecord (&HeroDownSkinData)[kSkinCount] = g_data.HeroDownSkinData;
inline DaoJuRecord (&DaoJuData)[kDaoJuCount] = g_data.DaoJuData;
inline SuiPianRecord (&SuiPianData)[kSuiPianCount] = g_data.SuiPianData;
inline ChengJiuRecord (&ChengJiuData)[kChengJiuCount] = g_data.ChengJiuData;
inline int (&paihang)[kPaiHangCount] = g_data.paihang;
inline int (&phScore)[kPaiHangCount] = g_data.phScore;
inline std::string (&phName)[kPhNameCount] = g_data.phName;
inline GuideRecord& GuideData = g_data.GuideData;
inline int& enemyThink = g_data.enemyThink;
inline int& enemyHitInterval = g_data.enemyHitInterval;
inline int (&diaoLuoDaoJuData)[4] = g_data.diaoLuoDaoJuData;
inline int& guanka_jinbi_base = g_data.guanka_jinbi_base;
inline int& guanka_jinbi_lv = g_data.guanka_jinbi_lv;
inline std::string (&msgData)[2] = g_data.msgData;
inline int (&starData)[kStarLevels] = g_data.starData;
inline std::string (&zsData)[kDaoJuCount] = g_data.zsData;
inline float& enemyZhanLiHpScale = g_data.enemyZhanLiHpScale;
inline float& enemyZhanLiAttackScale = g_data.enemyZhanLiAttackScale;
inline float& enemyZhanLiDefenceScale = g_data.enemyZhanLiDefenceScale;
inline std::string& strMiscDi = g_data.strMiscDi;
inline std::string& strMiscCeng = g_data.strMiscCeng;
inline std::string (&TipsData)[kTipCount] = g_data.TipsData;
inline int& heroLv = g_data.heroLv;
inline int& heroExp = g_data.heroExp;
inline int& heroXueping = g_data.heroXueping;
inline int& heroJinbi = g_data.heroJinbi;
inline int& skill2_jihuo = g_data.skill2_jihuo;
inline int& skill3_jihuo = g_data.skill3_jihuo;
inline int& skill4_jihuo = g_data.skill4_jihuo;
inline int& skill1_lv = g_data.skill1_lv;
inline int& skill2_lv = g_data.skill2_lv;
inline int& skill3_lv = g_data.skill3_lv;
inline int& weapon2_jihuo = g_data.weapon2_jihuo;
inline int& weapon3_jihuo = g_data.weapon3_jihuo;
inline int& weapon4_jihuo = g_data.weapon4_jihuo;
inline int& passedLevel = g_data.passedLevel;
inline int& heroUpSkin2_jihuo = g_data.heroUpSkin2_jihuo;
inline int& heroUpSkin3_jihuo = g_data.heroUpSkin3_jihuo;
inline int& heroUpSkin4_jihuo = g_data.heroUpSkin4_jihuo;
inline int& heroDownSkin2_jihuo = g_data.heroDownSkin2_jihuo;
inline int& heroDownSkin3_jihuo = g_data.heroDownSkin3_jihuo;
inline int& heroDownSkin4_jihuo = g_data.heroDownSkin4_jihuo;
inline int& heroUpSkinType = g_data.heroUpSkinType;
inline int& heroDownSkinType = g_data.heroDownSkinType;
inline int& heroDaoJuType = g_data.heroDaoJuType;
inline int& hecheng_daoju1 = g_data.hecheng_daoju1;
inline int& hecheng_daoju2 = g_data.hecheng_daoju2;
inline int& hecheng_daoju3 = g_data.hecheng_daoju3;
inline int& hecheng_daoju4 = g_data.hecheng_daoju4;
inline int& chengjiu_kill_count = g_data.chengjiu_kill_count;
inline int (&getGuoGuanJiangLi)[kSceneCount][kTasksPerScene] = g_data.getGuoGuanJiangLi;
inline int (&GuanKaStar)[kSceneCount][kTasksPerScene][kStarsPerTask] = g_data.GuanKaStar;
inline int& bf_year = g_data.bf_year;
inline int& bf_month = g_data.bf_month;
inline int& bf_day = g_data.bf_day;
inline int& task1_need_guide = g_data.task1_need_guide;
inline int& task2_need_guide = g_data.task2_need_guide;
inline int& task3_need_guide = g_data.task3_need_guide;
inline int& bing2_jihuo = g_data.bing2_jihuo;
inline int& bing3_jihuo = g_data.bing3_jihuo;
inline int& bing4_jihuo = g_data.bing4_jihuo;
inline int& isVip = g_data.isVip;
inline int& doubleCount = g_data.doubleCount;
inline int& canPlaySound = g_data.canPlaySound;

/// Empties every table and puts every value of this header, and which track MusicPlay
/// thinks is playing, back to its start value.
void resetDataGlobals();

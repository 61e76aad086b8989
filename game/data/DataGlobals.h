// The data layer's process-wide values: the configuration tables, the tuning values of
// config/misc.xml, the player's progress and the battle state the progress accessors read.
// resetDataGlobals() puts them all back to the state of a process that has loaded nothing.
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
constexpr int kBaoWuKinds = 7;

// ---- Configuration tables, loaded once per process (ConfigLoader) ----
extern HeroRecord HeroData;
extern YongBingRecord YongBingData[kTroopCount];
extern UnitRecord FriendData[kUnitKinds];   // kinds 1 to 5, the player's troops
extern UnitRecord EnemyData[kUnitKinds];    // kinds 11 to 15
extern UnitRecord BigEnemyData[kUnitKinds]; // kinds 21 to 25
extern BossRecord BossData[kBossSlots];     // kinds 51 to 53 in the first three
extern TaskRecord TaskData[kSceneCount][kTasksPerScene];
extern TalkRecord TalkData[kSceneCount][kTasksPerScene];
extern WeaponRecord WeaponData[kWeaponCount];
extern SkillRecord SkillData[kSkillCount];
extern SkinRecord HeroUpSkinData[kSkinCount];
extern SkinRecord HeroDownSkinData[kSkinCount];
extern DaoJuRecord DaoJuData[kDaoJuCount];
extern SuiPianRecord SuiPianData[kSuiPianCount];
extern ChengJiuRecord ChengJiuData[kChengJiuCount];
extern int paihang[kPaiHangCount];       // combat powers the ranking achievement compares with
extern int phScore[kPaiHangCount];       // fixed scores of the ranking list
extern std::string phName[kPhNameCount]; // fixed names of the ranking list, from "Name0"
extern GuideRecord GuideData;

// ---- Tuning values and texts of config/misc.xml ----
extern int enemyThink;
extern int enemyHitInterval;
extern int diaoLuoDaoJuData[4]; // gold-bag chance, peach chance, gold-bag and peach increase
extern int guanka_jinbi_base;   // gold reward of a task: base ...
extern int guanka_jinbi_lv;     // ... and growth per task
extern std::string msgData[2];
extern int starData[kStarLevels];       // levels that earn the first to fifth star
extern std::string zsData[kDaoJuCount]; // exclusive-bonus texts of the four items
extern float enemyZhanLiHpScale;
extern float enemyZhanLiAttackScale;
extern float enemyZhanLiDefenceScale;
extern std::string strMiscDi;   // before a floor number
extern std::string strMiscCeng; // after a floor number
extern std::string TipsData[kTipCount];

// ---- Player progress, each mirrored in one persistent key (DataManager) ----
extern int heroLv;
extern int heroExp;
extern int heroXueping;                                 // blood bottles
extern int heroJinbi;                                   // gold
extern int skill2_jihuo, skill3_jihuo, skill4_jihuo;    // SkillType 1 to 3 unlocked
extern int skill1_lv, skill2_lv, skill3_lv;             // levels of SkillType 0 to 2
extern int weapon2_jihuo, weapon3_jihuo, weapon4_jihuo; // WeaponType 1 to 3 unlocked
extern int passedLevel;
extern int heroUpSkin2_jihuo, heroUpSkin3_jihuo, heroUpSkin4_jihuo;
extern int heroDownSkin2_jihuo, heroDownSkin3_jihuo, heroDownSkin4_jihuo;
extern int heroUpSkinType;   // upper suit worn
extern int heroDownSkinType; // lower suit worn
extern int heroDaoJuType;    // item carried; kDaoJuNone for none
extern int hecheng_daoju1, hecheng_daoju2, hecheng_daoju3, hecheng_daoju4; // items made
extern int chengjiu_kill_count;
extern int getGuoGuanJiangLi[kSceneCount][kTasksPerScene]; // read only: nothing writes it
extern int GuanKaStar[kSceneCount][kTasksPerScene][kStarsPerTask];
extern int bf_year, bf_month, bf_day; // only travel in the save document
extern int task1_need_guide, task2_need_guide, task3_need_guide;
extern int bing2_jihuo, bing3_jihuo, bing4_jihuo; // troops 2 to 4 unlocked
extern int isVip;
extern int doubleCount; // double-stat charges owned

// ---- Sound switch: 1 on, 0 off; MusicPlay honours it ----
extern int canPlaySound;

// ---- Battle state the progress accessors read; the battle sets it ----
extern int weapon;                    // WeaponType in hand; 0 once the weapon table loads
extern int inShuangBeiDaoJu;          // stat multiplier: 2 in a battle that spent a double-stat charge
extern bool isXunBao;                 // the battle is a treasure hunt
extern int inFightScene;              // battle scenes alive
extern int renwu_win[2];              // sub-task results of the last battle
extern int guankaExp;                 // experience of the last battle
extern int jinbiInTask;               // gold of the last battle
extern int getBaoWuData[kBaoWuKinds]; // treasure kinds 1 to 7 found in this battle

/// Empties every table and puts every value of this header, and which track MusicPlay
/// thinks is playing, back to its start value.
void resetDataGlobals();

// The owner of the player's progress: every read of a progress value and every change goes
// through here, and every change is written to its persistent key at once. Also computes
// the values derived from the tables: stats at a level, upgrade costs, stars, combat power,
// task rewards and achievement progress. An index outside its table reads as "none": 0, or
// no change.
#pragma once

#include "game/data/RequestResult.h"

#include <array>
#include <functional>
#include <string>

class DataManager {
public:
    // ---- Hero ----
    static int getHeroLv();
    static int getHeroExp();
    static int getHeroJinbi();
    static int getHeroXueping();
    static void setHeroJinbi(int gold);
    static void setHeroXueping(int bottles);
    /// Grants: add to the count, sticking at 2147483647 instead of wrapping.
    static void addHeroJinbi(int gold);
    static void addHeroXueping(int bottles);
    /// Raises the level by n and starts the new level with no experience.
    static void setHeroLvUp(int n);
    static int getNextHeroLvExp();
    /// Base stats a levels above the current one (a = 0: now).
    static int getHeroHpMax(int a);
    static int getHeroAttack(int a);
    static int getHeroDefence(int a);
    static float getHeroBighit(int a);
    static int getHeroJinbiShengji();
    static int getHeroStar();
    /// Battle stats with suits, weapon, item and the double-stat multiplier.
    static int getHeroTotalHpMax();
    static int getHeroTotalAttack();
    static int getHeroTotalDefence();
    static int getHeroTotalBigHit();
    /// 1 to 4 when the worn suits and the carried item are the same set, else 0.
    static int getIsTaoZhuang();
    static int getHeroPower();

    // ---- Skills (SkillType) ----
    static int getSkillJihuo(int t);
    static void setSkillJihuo(int t);
    static int getSkillLv(int t);
    static void setSkillLv(int t, int delta);
    static int getSkillAttack(int t, int a);
    static int getSkillJinbiShengji(int t);
    static int getSkillCD(int t);
    static int getSkillStar(int t);

    // ---- Weapons (WeaponType) ----
    static int getWeaponType();
    static void setWeaponType(int w);
    static int getWeaponJihuo(int w);
    static void setWeaponJihuo(int w);
    static int getWeaponLv(int w);
    static void setWeaponLv(int w, int delta);
    static int getWeaponAttack(int w, int a);
    static int getWeaponJinbiShengji(int w);
    /// Gold spent on one use of the weapon.
    static int getWeaponJinbiAttack(int w);
    static int getWeaponStar(int w);

    // ---- Upper suits (HeroUpSkinType) ----
    static int getHeroUpSkinCount(int u);
    /// Owning a suit also unlocks it.
    static void setHeroUpSkinCount(int u, int n);
    static int getHeroUpSkinJihuo(int u);
    static void setHeroUpSkinJihuo(int u);
    /// Reads the worn suit back from the store.
    static int getHeroUpSkinType();
    /// Wears suit u; false, and nothing changes, when none is owned.
    static bool setHeroUpSkinType(int u);
    static int getHeroUpSkinLv(int u);
    static void setHeroUpSkinLv(int u, int delta);
    static int getHeroUpSkinJinbiShengji(int u);
    static int getHeroUpSkinStar(int u);
    static int getHeroUpSkinHp(int u, int a);

    // ---- Lower suits (HeroDownSkinType) ----
    static int getHeroDownSkinCount(int d);
    static void setHeroDownSkinCount(int d, int n);
    static int getHeroDownSkinJihuo(int d);
    static void setHeroDownSkinJihuo(int d);
    static int getHeroDownSkinType();
    static bool setHeroDownSkinType(int d);
    static int getHeroDownSkinLv(int d);
    static void setHeroDownSkinLv(int d, int delta);
    static int getHeroDownSkinJinbiShengji(int d);
    static int getHeroDownSkinStar(int d);
    static int getHeroDownSkinDefence(int d, int a);

    // ---- Items (DaoJuType; 4 is none) ----
    static int getDaoJuCount(int i);
    static void setDaoJuCount(int i, int n);
    static int getDaoJuLv(int i);
    static void setDaoJuLv(int i, int delta);
    static int getDaoJuActive();
    static void setDaoJuActive(int i);
    static int getDaoJuHp(int i);
    static int getDaoJuAttack(int i);
    static int getDaoJuDefence(int i);
    static int getDaoJuZhuanShuHp(int i);
    static int getDaoJuZhuanShuAttack(int i);
    static int getDaoJuZhuanShuDefence(int i);
    static int getDaoJuBaoJi(int i);
    static int getDaoJuZhuanShuBaoJi(int i);
    static int getDaoJuJinBiShengJi(int i);
    static int getDaoJuStar(int i);

    // ---- Fragments (SuiPianType; fragment f makes item f) ----
    static int getSuiPianCount(int f);
    /// Fragments needed for the item.
    static int getSuiPianToDaoJu(int f);
    /// Sets the count, then makes the item when there are enough and it is not owned yet.
    static void setSuiPianCount(int f, int n);
    /// A grant of fragments, sticking at 2147483647; may make the item like setSuiPianCount.
    static void addSuiPianCount(int f, int n);
    /// Turns fragments into item f; whether it did.
    static bool setSuiPianToDaoJu(int f);

    // ---- Troops (NpcType 1 to 5) ----
    static bool getBingJihuo(int n);
    static void setBingJihuo(int n);
    static int getBingLv(int n);
    /// Troop 5's level is kept for the running process only.
    static void setBingLv(int n, int delta);
    static int geBingHpMax(int n, int a);
    static int getBingAttack(int n, int a);
    static int getBingDefence(int n, int a);
    static int getBingJinbiShengji(int n);
    static int getBingStar(int n);

    // ---- Achievements (ChengJiuType 1 to 10) ----
    static int getChengJiu_Target(int c);
    static int getChengJiu_Progress(int c);
    static void setChengJiu_Complete(int c);
    static void setChengJiu_GetGift(int c);

    // ---- Tasks, stars and rewards (scene 0 to 5, task 0 to 7) ----
    static int getGuanKaStar(int s, int t, int k);
    /// Stars are never taken away.
    static void setGuanKaStar(int s, int t, int k);
    /// Star k earned by the battle just won.
    static int getGuanKaStarAfterPass(int k);
    /// The task's gold reward for the stars earned on it.
    static int getGuoGuanJinDai(int s, int t);
    static int getGuoGuanXuePing(int s, int t);
    static int getGuoGuanJingYan();
    static int getJinBiGetInTask();
    /// Combat power of all the enemies of a task.
    static int getEnemyPower(int s, int t);
    /// Up to four enemy kinds of a task, strongest first, 0 where none is left.
    static std::array<int, 4> getEnemyTypeInTask(int s, int t);
    /// Up to four treasure kinds found in this battle, highest first, 0 where none is left.
    static std::array<int, 4> getBaoWuTypeInTask();

    // ---- Flags and conversions ----
    static int getIsVip();
    static void setIsVip();
    static int getShuangBeiDaoJu();
    static void setShuangBeiDaoJu(int n);
    static bool getIsXunBao();
    static void setIsXunBao(bool xunBao);
    /// The sound switch, written at once like every other setting.
    static void setCanPlaySound(int on);
    static bool getInFightScene();
    static int getGuideSceneId();
    static int getGuideTaskId();
    /// Card b of row a of the card flip taken.
    static int getFanPai(int a, int b);
    static void setFanPai(int a, int b);
    static std::string IntToStr(int value);
    static std::string FloatToStr(float value);

    /// Reads every progress key into its variable; absent keys give a fresh install.
    static void loadingLocalData();
    /// Every value loadingLocalData reads, under its key, in the order it reads them.
    static void forEachProgressValue(const std::function<void(const std::string& key, int value)>& visit);

    // ---- The keys the screens keep (the title, the map, the UI tutorial) ----
    /// Writes the values the battle changes in memory only (level, experience, blood bottles,
    /// gold) to their keys in one batch, and the sound switch with them when asked.
    static void saveHeroValues(bool withSoundSwitch);
    /// Reads the stored sound switch into canPlaySound (on when absent) and gives it.
    static int loadCanPlaySound();
    /// The date of the last daily login reward, "%04d%02d%02d"; "19000101" when none.
    static std::string getLoginDate();
    /// The day of the seven-day login track to reward next, as stored (0 when absent).
    static int getLoginDays();
    /// A daily reward taken: the next day of the track and today's date, written at once.
    static void setLoginReward(int nextDay, const std::string& date);
    /// The account the store holds: its id when 1 or more, else 0 (no account).
    static int getStoredUid();
    /// The map progress, written at once.
    static void setPassedLevel(int level);
    /// The hero's level, written at once (a level gained in the middle of a battle).
    static void setHeroLv(int level);
    /// The kills counted for the achievements, written at once.
    static void setChengJiuKillCount(int kills);
    /// Tutorial n (1 to 3) still to be shown (1) or done (0), in memory and at once in the store.
    static void setTaskNeedGuide(int n, int flag);
    /// The stage of the UI tutorial (UIGuideStage), 0 when absent.
    static int getUiStage();
    static void setUiStage(int stage);

    // ---- The ranking's keys (rival n = 1 to 14) ----
    /// A rival's score as last stored; the ranking table's until then.
    static int getPhScore(int n);
    static void setPhScore(int n, int score);
    /// A rival's name as stored; the ranking table's until then.
    static std::string getPhName(int n);
    /// The player's score when the ranking was last opened; the score of now until then.
    static int getMyPower();
    static void setMyPower(int score);
    /// The player's overall rank outside the top ten.
    static int getMyRanking();
    static void setMyRanking(int rank);

    // ==== Cloud sync and login (DataManagerCloud.cpp, kept apart from the progress) ====
    /// Downloads the stored account's document and applies it. When no request can be made
    /// (no account, no service address), the local progress is applied as for an account
    /// without a document, so that nobody waits for a reply that cannot come.
    static void fetchGameData();
    /// Applies a download: a failure forgets the account and tells the player; a document
    /// replaces the keys it carries, all or nothing; an empty text keeps the local progress.
    static void onGetDataComplete(RequestResult result, const std::string& text);
    /// A user id below 1 is no account: it is forgotten rather than stored.
    static void setUid(int uid);
    /// The host's login report: the account and the document it delivered (empty: none).
    static void loginSuccess(int uid, const std::string& document);
    /// The host's logout report: the document's keys and the account leave the store.
    static void loginOut();
    static void clearUserInfo();
};

#include "game/data/DataGlobals.h"

#include "game/data/MusicPlay.h"

#include <type_traits>

HeroRecord HeroData;
YongBingRecord YongBingData[kTroopCount];
UnitRecord FriendData[kUnitKinds];
UnitRecord EnemyData[kUnitKinds];
UnitRecord BigEnemyData[kUnitKinds];
BossRecord BossData[kBossSlots];
TaskRecord TaskData[kSceneCount][kTasksPerScene];
TalkRecord TalkData[kSceneCount][kTasksPerScene];
WeaponRecord WeaponData[kWeaponCount];
SkillRecord SkillData[kSkillCount];
SkinRecord HeroUpSkinData[kSkinCount];
SkinRecord HeroDownSkinData[kSkinCount];
DaoJuRecord DaoJuData[kDaoJuCount];
SuiPianRecord SuiPianData[kSuiPianCount];
ChengJiuRecord ChengJiuData[kChengJiuCount];
int paihang[kPaiHangCount];
int phScore[kPaiHangCount];
std::string phName[kPhNameCount];
GuideRecord GuideData;

int enemyThink;
int enemyHitInterval;
int diaoLuoDaoJuData[4];
int guanka_jinbi_base;
int guanka_jinbi_lv;
std::string msgData[2];
int starData[kStarLevels];
std::string zsData[kDaoJuCount];
float enemyZhanLiHpScale;
float enemyZhanLiAttackScale;
float enemyZhanLiDefenceScale;
std::string strMiscDi;
std::string strMiscCeng;
std::string TipsData[kTipCount];

int heroLv;
int heroExp;
int heroXueping;
int heroJinbi;
int skill2_jihuo, skill3_jihuo, skill4_jihuo;
int skill1_lv, skill2_lv, skill3_lv;
int weapon2_jihuo, weapon3_jihuo, weapon4_jihuo;
int passedLevel;
int heroUpSkin2_jihuo, heroUpSkin3_jihuo, heroUpSkin4_jihuo;
int heroDownSkin2_jihuo, heroDownSkin3_jihuo, heroDownSkin4_jihuo;
int heroUpSkinType;
int heroDownSkinType;
int heroDaoJuType;
int hecheng_daoju1, hecheng_daoju2, hecheng_daoju3, hecheng_daoju4;
int chengjiu_kill_count;
int getGuoGuanJiangLi[kSceneCount][kTasksPerScene];
int GuanKaStar[kSceneCount][kTasksPerScene][kStarsPerTask];
int bf_year, bf_month, bf_day;
int task1_need_guide, task2_need_guide, task3_need_guide;
int bing2_jihuo, bing3_jihuo, bing4_jihuo;
int isVip;
int doubleCount;

int canPlaySound = 1;

int weapon;
int inShuangBeiDaoJu = 1;
bool isXunBao;
int inFightScene;
int renwu_win[2];
int guankaExp;
int jinbiInTask;
int getBaoWuData[kBaoWuKinds];

namespace {

template <class T, size_t N>
void clear(T (&table)[N]) {
    for (T& element : table) {
        if constexpr (std::is_array_v<T>) {
            clear(element);
        } else {
            element = T{};
        }
    }
}

} // namespace

void resetDataGlobals() {
    HeroData = {};
    clear(YongBingData);
    clear(FriendData);
    clear(EnemyData);
    clear(BigEnemyData);
    clear(BossData);
    clear(TaskData);
    clear(TalkData);
    clear(WeaponData);
    clear(SkillData);
    clear(HeroUpSkinData);
    clear(HeroDownSkinData);
    clear(DaoJuData);
    clear(SuiPianData);
    clear(ChengJiuData);
    clear(paihang);
    clear(phScore);
    clear(phName);
    GuideData = {};

    enemyThink = 0;
    enemyHitInterval = 0;
    clear(diaoLuoDaoJuData);
    guanka_jinbi_base = 0;
    guanka_jinbi_lv = 0;
    clear(msgData);
    clear(starData);
    clear(zsData);
    enemyZhanLiHpScale = 0;
    enemyZhanLiAttackScale = 0;
    enemyZhanLiDefenceScale = 0;
    strMiscDi.clear();
    strMiscCeng.clear();
    clear(TipsData);

    heroLv = heroExp = heroXueping = heroJinbi = 0;
    skill2_jihuo = skill3_jihuo = skill4_jihuo = 0;
    skill1_lv = skill2_lv = skill3_lv = 0;
    weapon2_jihuo = weapon3_jihuo = weapon4_jihuo = 0;
    passedLevel = 0;
    heroUpSkin2_jihuo = heroUpSkin3_jihuo = heroUpSkin4_jihuo = 0;
    heroDownSkin2_jihuo = heroDownSkin3_jihuo = heroDownSkin4_jihuo = 0;
    heroUpSkinType = heroDownSkinType = heroDaoJuType = 0;
    hecheng_daoju1 = hecheng_daoju2 = hecheng_daoju3 = hecheng_daoju4 = 0;
    chengjiu_kill_count = 0;
    clear(getGuoGuanJiangLi);
    clear(GuanKaStar);
    bf_year = bf_month = bf_day = 0;
    task1_need_guide = task2_need_guide = task3_need_guide = 0;
    bing2_jihuo = bing3_jihuo = bing4_jihuo = 0;
    isVip = 0;
    doubleCount = 0;

    canPlaySound = 1;
    MusicPlay::resetState();

    weapon = 0;
    inShuangBeiDaoJu = 1;
    isXunBao = false;
    inFightScene = 0;
    clear(renwu_win);
    guankaExp = 0;
    jinbiInTask = 0;
    clear(getBaoWuData);
}

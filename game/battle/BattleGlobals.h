// The battle's process-wide values: the answers its popups give (the message box is also the
// title's exit question) and the battle state the progress accessors read. They live in one
// struct whose members carry a fresh process's values, so resetBattleGlobals() is an
// assignment that cannot forget one; the names the code uses are references into it.
#pragma once

class BonusLayer;
class ChangeEquip;
class FightFailureLayer;
class FightScene;
class FuHuoLayer;
class Hero;
class MsgboxLayer;
class PauseLayer;
class TipsLayer;
namespace eng {
class Scene;
}

constexpr int kBaoWuKinds = 7;

struct BattleGlobals {
    /// The open message box, if any; its owner removes it once it has hidden itself.
    MsgboxLayer* pMsgboxLayer = nullptr;
    /// What the message box asks: 0 leave the battle, 1 exit the game (the title).
    int msgType = 0;
    /// The message box's answer: 0 none, 1 yes, 2 no; the title parks it at 3 while nothing is asked.
    int msgResult = 0;
    /// The focused button of the message box: 1 "btn_1", 2 "btn_2".
    int witchButton = 2;
    /// Set when the battle HUD has first moved in; units start thinking only after that.
    bool fightUIReady = false;

    /// WeaponType in hand; 0 once the weapon table loads.
    int weapon = 0;
    /// Stat multiplier: 2 in a battle that spent a double-stat charge.
    int inShuangBeiDaoJu = 1;
    /// The battle is a treasure hunt.
    bool isXunBao = false;
    /// Battle scenes alive.
    int inFightScene = 0;
    /// Sub-task results of the last battle.
    int renwu_win[2] = {};
    /// Experience of the last battle.
    int guankaExp = 0;
    /// Gold of the last battle.
    int jinbiInTask = 0;
    /// Treasure kinds 1 to 7 found in this battle.
    int getBaoWuData[kBaoWuKinds] = {};

    /// Root scene of the running battle (FightScene::parentScene); every battle layer and popup
    /// is its child.
    eng::Scene* parentScene = nullptr;
    /// The running battle.
    FightScene* pFightScene = nullptr;
    /// Scene 0..5 and task 0..7 of the battle.
    int sceneid = 0;
    int taskid = 0;
    /// The battle's hero.
    Hero* hero = nullptr;
    /// Frames since the battle's init.
    int gameTickCounter = 0;
    /// The open loading tips, pause popup, equipment popup, victory and defeat screens.
    TipsLayer* pTipsLayer = nullptr;
    PauseLayer* pPauseLayer = nullptr;
    ChangeEquip* pChangeEquip = nullptr;
    BonusLayer* pBonusLayer = nullptr;
    FightFailureLayer* pFightFailureLayer = nullptr;
    /// 1 while the victory screen is open; the screen sets 0 when it closes.
    int bonusResult = 0;
    /// Kills, and frames spent with the fight running, in this battle.
    int guankaKillCount = 0;
    int guankaPassTime = 0;
    /// Bosses and agents killed in this battle.
    int killBossCount = 0;
    int killAgentCount = 0;
    /// Full passes through the 48 tasks of the current treasure hunt.
    int xunbaoRound = 0;
    /// The choice made in the equipment popup.
    int msgResult2 = 0;
    /// The focused item of the equipment popup, 1..7: four weapons, then three troops.
    int witchButton2 = 1;
    /// The level number the analytics calls report.
    int uploadPointLevel = 0;
    /// Tags shells and their trails.
    int gameCounter = 0;
    /// Agents on the field; agents that reached the enemy gate.
    int agentLiveCount = 0;
    int agentShengLiCount = 0;
    /// 1 while the sword step playing is a critical one; the first blow of it that lands takes it.
    int bao = 0;

    /// The open revive offer, and its answer: 0 none yet, 1 revive, 2 decline.
    FuHuoLayer* pFuHuoLayer = nullptr;
    int fuHuoResult = 0;
};

extern BattleGlobals g_battle;

inline MsgboxLayer*& pMsgboxLayer = g_battle.pMsgboxLayer;
inline int& msgType = g_battle.msgType;
inline int& msgResult = g_battle.msgResult;
inline int& witchButton = g_battle.witchButton;
inline bool& fightUIReady = g_battle.fightUIReady;
inline int& weapon = g_battle.weapon;
inline int& inShuangBeiDaoJu = g_battle.inShuangBeiDaoJu;
inline bool& isXunBao = g_battle.isXunBao;
inline int& inFightScene = g_battle.inFightScene;
inline int (&renwu_win)[2] = g_battle.renwu_win;
inline int& guankaExp = g_battle.guankaExp;
inline int& jinbiInTask = g_battle.jinbiInTask;
inline int (&getBaoWuData)[kBaoWuKinds] = g_battle.getBaoWuData;
inline FightScene*& pFightScene = g_battle.pFightScene;
inline int& sceneid = g_battle.sceneid;
inline int& taskid = g_battle.taskid;
inline Hero*& hero = g_battle.hero;
inline int& gameTickCounter = g_battle.gameTickCounter;
inline TipsLayer*& pTipsLayer = g_battle.pTipsLayer;
inline PauseLayer*& pPauseLayer = g_battle.pPauseLayer;
inline ChangeEquip*& pChangeEquip = g_battle.pChangeEquip;
inline BonusLayer*& pBonusLayer = g_battle.pBonusLayer;
inline FightFailureLayer*& pFightFailureLayer = g_battle.pFightFailureLayer;
inline int& bonusResult = g_battle.bonusResult;
inline int& guankaKillCount = g_battle.guankaKillCount;
inline int& guankaPassTime = g_battle.guankaPassTime;
inline int& killBossCount = g_battle.killBossCount;
inline int& killAgentCount = g_battle.killAgentCount;
inline int& xunbaoRound = g_battle.xunbaoRound;
inline int& msgResult2 = g_battle.msgResult2;
inline int& witchButton2 = g_battle.witchButton2;
inline int& uploadPointLevel = g_battle.uploadPointLevel;
inline int& gameCounter = g_battle.gameCounter;
inline int& agentLiveCount = g_battle.agentLiveCount;
inline int& agentShengLiCount = g_battle.agentShengLiCount;
inline FuHuoLayer*& pFuHuoLayer = g_battle.pFuHuoLayer;
inline int& fuHuoResult = g_battle.fuHuoResult;

inline int& bao = g_battle.bao;

void resetBattleGlobals();

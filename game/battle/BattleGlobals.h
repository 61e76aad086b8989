// The battle's process-wide values: the answers its popups give (the message box is also the
// title's exit question) and the battle state the progress accessors read. They live in one
// struct whose members carry a fresh process's values, so resetBattleGlobals() is an
// assignment that cannot forget one; the names the code uses are references into it.
#pragma once

class MsgboxLayer;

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

void resetBattleGlobals();

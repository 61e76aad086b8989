// The battle's process-wide values that its popups answer through (the message box is also the
// title's exit question). resetBattleGlobals() puts them back to a fresh process's values.
#pragma once

class MsgboxLayer;

/// The open message box, if any; its owner removes it once it has hidden itself.
extern MsgboxLayer* pMsgboxLayer;
/// What the message box asks: 0 leave the battle, 1 exit the game (the title).
extern int msgType;
/// The message box's answer: 0 none, 1 yes, 2 no; the title parks it at 3 while nothing is asked.
extern int msgResult;
/// The focused button of the message box: 1 "btn_1", 2 "btn_2".
extern int witchButton;

/// Set when the battle HUD has first moved in; units start thinking only after that.
extern bool fightUIReady;

void resetBattleGlobals();

// The process-wide values of the reward popups the hub opens: the live popups, which the hub
// removes once they have hidden themselves, and the card flip's draw. They live in one struct
// whose members carry a fresh process's values; resetRewardsGlobals() puts them all back.
#pragma once

class FanPaiLayer;
class FreeBoxLayer;

struct RewardsGlobals {
    /// The open daily login reward, or null.
    FreeBoxLayer* pFreeBoxLayer = nullptr;
    /// The open card flip, or null.
    FanPaiLayer* pFanPaiLayer = nullptr;
    /// 1 once a chest of the card flip on screen has been opened.
    int chou = 0;
    /// The card flip's prize drawn last, 1 to 5 (0 before any).
    int jiang = 0;
    /// The card flip's current card; 0 when the panel opens.
    int currentPai = 0;
};

extern RewardsGlobals g_rewards;

inline FreeBoxLayer*& pFreeBoxLayer = g_rewards.pFreeBoxLayer;
inline FanPaiLayer*& pFanPaiLayer = g_rewards.pFanPaiLayer;
inline int& chou = g_rewards.chou;
inline int& jiang = g_rewards.jiang;
inline int& currentPai = g_rewards.currentPai;

void resetRewardsGlobals();

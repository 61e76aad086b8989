// The barracks' process-wide values: the live tab bar, which the upgrade screens below it hand
// the remote's focus back to, and whether a store page exists. They live in one struct whose
// members carry a fresh process's values; resetBarracksGlobals() puts them all back.
#pragma once

class BingYingScene;

struct BarracksGlobals {
    /// The barracks' tab bar while it is installed, else null.
    BingYingScene* pBingYingScene = nullptr;
    /// 1 while a store page exists, else 0.
    int inStore = 0;
};

extern BarracksGlobals g_barracks;

inline BingYingScene*& pBingYingScene = g_barracks.pBingYingScene;
inline int& inStore = g_barracks.inStore;

void resetBarracksGlobals();

// The barracks' process-wide values: the live tab bar, which the upgrade screens below it hand
// the remote's focus back to. They live in one struct whose members carry a fresh process's
// values; resetBarracksGlobals() puts them all back.
#pragma once

class BingYingScene;

struct BarracksGlobals {
    /// The barracks' tab bar while it is installed, else null.
    BingYingScene* pBingYingScene = nullptr;
};

extern BarracksGlobals g_barracks;

inline BingYingScene*& pBingYingScene = g_barracks.pBingYingScene;

void resetBarracksGlobals();

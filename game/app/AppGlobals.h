// The navigation values the title shares with the pages that lead back to it, and the start-up
// setting the binary fixes, in one struct whose members carry a fresh process's values:
// resetAppGlobals() puts them all back.
#pragma once

class BaseScene;
class BottomScene;
class MapScene;

/// Tasks per map page, and map pages.
constexpr int maxLevel = 8;
constexpr int maxScene = 6;

struct AppGlobals {
    /// 1 when the title is entered from the hub: it then loads nothing and goes straight to its menu.
    int fromMapScene = 0;
    /// What the hub opens next: 0 nothing, 1 the daily login reward, 2 the card flip.
    int popWindow = 0;
    /// The map page shown, scene index 0 to 5; -1 before the first visit.
    int flashScene = -1;
    /// The selected task 0 to 7 on that page; -1 before the first visit.
    int currentLevel = -1;
    /// 1 once a battle has ended; only a logout clears it.
    int fromFightScene = 0;
    /// Who holds the remote's focus: 0 the hub (tab row or map controls), 1 it is being handed
    /// to the page below, 2 the page below (on the map page: the map controls).
    int baseSceneFocusType = 0;
    /// The live hub, its background and the live map page; each null while it does not exist.
    BaseScene* pBaseScene = nullptr;
    BottomScene* pBottomScene = nullptr;
    MapScene* pMapScene = nullptr;
    /// The progress has been read from the store this process. Until then the hero values are
    /// defaults, and writing them back would wipe the player's progress.
    bool heroDataLoaded = false;
    /// The random generator was seeded from the command line, so the title leaves it alone.
    bool randomSeedFixed = false;
    /// The battle the command line asks for once the login is settled, in place of the title's
    /// menu: scene and task (scene -1: none), and whether it is the treasure hunt.
    int startBattleScene = -1;
    int startBattleTask = 0;
    bool startBattleXunBao = false;
};

extern AppGlobals g_app;

inline int& fromMapScene = g_app.fromMapScene;
inline int& popWindow = g_app.popWindow;
inline int& flashScene = g_app.flashScene;
inline int& currentLevel = g_app.currentLevel;
inline int& fromFightScene = g_app.fromFightScene;
inline int& baseSceneFocusType = g_app.baseSceneFocusType;
inline BaseScene*& pBaseScene = g_app.pBaseScene;
inline BottomScene*& pBottomScene = g_app.pBottomScene;
inline MapScene*& pMapScene = g_app.pMapScene;
inline bool& heroDataLoaded = g_app.heroDataLoaded;
inline bool& randomSeedFixed = g_app.randomSeedFixed;
inline int& startBattleScene = g_app.startBattleScene;
inline int& startBattleTask = g_app.startBattleTask;
inline bool& startBattleXunBao = g_app.startBattleXunBao;

void resetAppGlobals();

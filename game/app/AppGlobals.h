// The navigation values the title shares with the pages that lead back to it, and the start-up
// setting the binary fixes. resetAppGlobals() puts them back to a fresh process's values.
#pragma once

/// 1 when the title is entered from the hub: it then loads nothing and goes straight to its menu.
extern int fromMapScene;
/// What the hub opens next: 0 nothing, 1 the daily login reward, 2 the card flip.
extern int popWindow;
/// The map page shown, scene index 0 to 5; -1 before the first visit.
extern int flashScene;
/// The selected task 0 to 7 on that page; -1 before the first visit.
extern int currentLevel;
/// 1 once a battle has ended; only a logout clears it.
extern int fromFightScene;
/// The progress has been read from the store this process. Until then the hero values are
/// defaults, and writing them back would wipe the player's progress.
extern bool heroDataLoaded;
/// The random generator was seeded from the command line, so the title leaves it alone.
extern bool randomSeedFixed;

void resetAppGlobals();

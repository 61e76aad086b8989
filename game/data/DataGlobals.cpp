/*
 * Holds the one data object; a reset assigns in place, so the header's references stay bound.
 */
#include "game/data/DataGlobals.h"

#include "game/data/MusicPlay.h"

DataGlobals g_data;

void resetDataGlobals() {
    g_data = {};
    MusicPlay::resetState();
}

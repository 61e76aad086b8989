/*
 * Defines the shared values; resetting assigns into g_barracks, so the header's references stay
 * bound to it.
 */
#include "game/barracks/BarracksGlobals.h"

BarracksGlobals g_barracks;

void resetBarracksGlobals() {
    g_barracks = {};
}

/*
 * Resetting assigns over the existing object, so references bound to its members stay valid.
 */
#include "game/app/AppGlobals.h"

AppGlobals g_app;

void resetAppGlobals() {
    g_app = {};
}

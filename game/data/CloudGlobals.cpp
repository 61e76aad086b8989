/*
 * Holds the one cloud state object; a reset assigns in place, so references into it stay bound.
 */
#include "game/data/CloudGlobals.h"

CloudGlobals g_cloud;

void resetCloudGlobals() {
    g_cloud = {};
}

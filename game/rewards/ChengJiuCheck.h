// When achievements complete outside the grants that complete them on their own: the battle's
// check after a kill or a cleared scene, and the achievements page's check of what the player
// has reached by other roads (unlocks one at a time, suits from drops, items made from
// fragments, the hero levelled up step by step) or in full (all nine others).
#pragma once

#include "game/data/ChengJiuType.h"

/// The battle's check after a kill (CHENGJIU_KILL, with the kill already counted in memory; the
/// count is stored here) or after a won battle has cleared a whole scene (CHENGJIU_TONGGUAN):
/// walks the records in order and
/// completes the first of that kind that is not completed yet and whose target is reached. One
/// call completes at most one achievement, so a kill that reaches two targets completes the
/// second on the next kill. Any other kind does nothing.
void checkChengJiu(ChengJiuType kind);

/// Completes each of the unlock and level achievements whose progress has reached its target,
/// then the all-achievements one when the nine others are completed.
void checkChengJiuReached();

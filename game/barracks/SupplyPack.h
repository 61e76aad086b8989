// The supply pack: the free bundle of gold, blood bottles and fragments that the barracks' gold
// and bottle buttons, an upgrade the gold does not cover and the briefings' gift buttons grant.
#pragma once

/// 28000 gold, 3 blood bottles and fragments 5, 8, 11 and 8 of the four kinds, each added to
/// what the player has (sticking at the largest count rather than wrapping); a fragment count
/// that reaches its item makes the item. The screen that grants it refreshes its own labels.
void grantSupplyPack();

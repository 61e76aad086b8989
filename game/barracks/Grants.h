// The category packs: each unlocks a whole barracks category at once with a bonus and completes
// the category's achievement. The barracks' unlock buttons, the store's packs and the briefings'
// gifts all grant through here, so a pack is the same wherever the player takes it. Additions
// stick at the largest count rather than wrapping. The caller uploads the save document and
// refreshes its own widgets.
#pragma once

/// Weapons 1, 2 and 3 unlocked, 10000 gold, the weapons achievement.
void grantWeaponPack();
/// Troop kinds 2, 3 and 4 unlocked, 10000 gold, the troops achievement.
void grantTroopPack();
/// Skills 1, 2 and 3 unlocked, 10 blood bottles, the skills achievement.
void grantSkillPack();
/// Both pieces of suits 1, 2 and 3 owned (one of each) and so unlocked, 10000 gold, the suits
/// achievement.
void grantSuitPack();
/// One of each of the four items, 10000 gold, the items achievement.
void grantItemPack();

/// The packs a screen offers; a category pack whose category is already complete gives the
/// supply pack instead.
enum class Pack { Weapons, Troops, Skills, Suits, Items, Supply };

/// Whether the pack's category is complete, read from its last member: weapon 3, troop kind 4,
/// skill 2, upper suit 3, item 3. The supply pack has no category and is never complete.
bool packCategoryComplete(Pack pack);
/// Grants the pack, or the supply pack when its category is complete.
void grantPack(Pack pack);

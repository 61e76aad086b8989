// What the briefings' bonus buttons give and show: the free packs (the supply pack is the
// barracks' own) and the power label that counts up to the doubled power of the next battle.
// Each pack adds to what the player has through the progress setters; additions stick at the
// largest count rather than wrapping.
#pragma once

namespace eng::ui {
class TextBMFont;
}

/// Achievement 5 completed, 10000 gold, troops 2, 3 and 4 unlocked.
void grantTroopPack();
/// Achievement 6 completed, 10 blood bottles, skills 1, 2 and 3 unlocked.
void grantSkillPack();
/// The power-up: the doubled power shown unless a double-stat charge already shows it, then
/// 10000 gold and 10 blood bottles.
void grantPowerPack(eng::ui::TextBMFont* powerLabel);

/// The player's combat power times `times`, as the labels show it (at most 2147483647).
int shownPower(int times);
/// Writes the power (× 100) on the label.
void showPower(eng::ui::TextBMFont* powerLabel);
/// Counts the label from the power × 100 up to × 200 in 1.2 s.
void countToDoublePower(eng::ui::TextBMFont* powerLabel);

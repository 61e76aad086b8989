// What the briefings' power-up button gives and shows: the power pack and the power label that
// counts up to the doubled power of the next battle (the gift buttons grant the barracks' packs).
// Additions stick at the largest count rather than wrapping.
#pragma once

namespace eng::ui {
class TextBMFont;
}

/// The power-up: the doubled power shown unless a double-stat charge already shows it, then
/// 10000 gold and 10 blood bottles.
void grantPowerPack(eng::ui::TextBMFont* powerLabel);

/// The player's combat power times `times`, as the labels show it (at most 2147483647).
int shownPower(int times);
/// Writes the power (× 100) on the label.
void showPower(eng::ui::TextBMFont* powerLabel);
/// Counts the label from the power × 100 up to × 200 in 1.2 s.
void countToDoublePower(eng::ui::TextBMFont* powerLabel);

// The equipment popup over a battle, through which a remote chooses a weapon or summons a troop. It answers
// through msgResult2 and hides itself; it lives hidden for the whole battle.
#pragma once

#include "engine/core/Layer.h"

namespace eng::ui {
class Widget;
}

class ChangeEquip : public eng::Layer {
public:
    static ChangeEquip* create();
    bool init() override;

    /// Starts the cooldown sweep of a troop item, as its HUD button's does.
    void skillCoolHandler(eng::ui::Widget* item);

    /// The item the focus frame is on.
    eng::ui::Widget* focusItem = nullptr;

protected:
    ChangeEquip() = default;
    ~ChangeEquip() override;
};

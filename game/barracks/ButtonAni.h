// The glow that draws the eye to a button: the hub's start-battle button, the card flip's
// open-all button. A node carrying the "ani_btfx" animation; its creator places it on the
// button and picks the glow with play().
#pragma once

#include "engine/core/Node.h"

namespace eng {
class Armature;
}

class ButtonAni : public eng::Node {
public:
    static ButtonAni* create();
    bool init() override;

    /// 1 "quanbulingqu", 2 "bingying", 3 "choujiang", as authored; any other kind does nothing.
    void play(int kind);

    eng::Armature* getArmature() const { return armature_; }

protected:
    ButtonAni() = default;

private:
    eng::Armature* armature_ = nullptr;
};

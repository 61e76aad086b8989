// The "done!" celebration over a screen after a purchase, a claimed reward or a level-up: a node
// carrying the "ani_chenggong" animation in the middle of the screen. Its creator plays a kind
// and adds it (z 8 on the barracks screens); once the movement has ended it takes itself off
// the screen, so each celebration leaves nothing behind.
#pragma once

#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/Node.h"

#include <string>

namespace eng {
class Armature;
}

class FeedbackAni : public eng::Node {
public:
    static FeedbackAni* create();
    bool init() override;

    /// 0 "goumai", 1 to 7 "lingqu_1" to "lingqu_7", 8 "xunbao", 9 "shengji", 10 "lingqu";
    /// any other kind does nothing.
    void play(int kind);

    eng::Armature* getArmature() const { return armature_; }

protected:
    FeedbackAni() = default;

private:
    void onMovementEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& movement);

    eng::Armature* armature_ = nullptr;
};

// The skills screen, tab 4 of the barracks: the hero's three special skills with their level,
// attack, cost and stars. A skill is upgraded for gold, raised to the top level, or the locked
// ones are unlocked at once. The hero performs the selected skill over and over, and an
// upgrade is celebrated with this screen's own flash instead of the shared one.
#pragma once

#include "game/barracks/UpgradeScreen.h"

namespace eng {
class Armature;
class ParticleSystem;
class Scene;
} // namespace eng

class JiNengLayer : public UpgradeScreen {
public:
    static constexpr int kLayoutTag = 10003;
    static constexpr int kTab = 4;

    static eng::Scene* scene();
    static JiNengLayer* create();
    bool init() override;

    eng::Armature* flash() const { return flash_; }
    eng::ParticleSystem* flashParticles() const { return flashParticles_; }

protected:
    JiNengLayer();
    void bindOwnWidgets() override;
    int levelOf(int entry) const override;
    int costOf(int entry) const override;
    int starsOf(int entry) const override;
    bool isUnlocked(int entry) const override;
    void raiseLevel(int entry, int levels) override;
    void reportUpgrade(int entry) override;
    void grantUnlock() override;
    void showEntry() override;
    void onEntrySelected() override;
    void onTopLevel() override;
    void celebrate() override;
    void onHeroMovementComplete(const std::string& movement) override;

private:
    /// The demonstration: the hero performs the selected skill once.
    void updateSkill(float dt);
    void makeFlash();

    eng::ui::Widget* attack_ = nullptr;
    eng::Armature* flash_ = nullptr;
    eng::ParticleSystem* flashParticles_ = nullptr;
};

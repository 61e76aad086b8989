// The title screen: it plays the title animation, loads the tables, the progress and the
// battle's animations one step a frame, settles the account, plays the start animation and
// then offers its row of five buttons (settings, sound, start, help, agreement). Backing out of
// the hub comes back here, and then nothing is loaded again.
#pragma once

#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/Layer.h"
#include "engine/ui/Button.h"
#include "game/app/FocusFrame.h"

#include <string>

namespace eng {
class Armature;
class Event;
class ParticleSystem;
class Scene;
namespace ui {
class Button;
class LoadingBar;
class ScreenLayout;
} // namespace ui
} // namespace eng

class HelpLayer;

class SplashScene : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10003;
    static constexpr int kStartTag = 8;
    /// The row the direction keys walk, left to right: button 1, button 2, start, button 3, button 4.
    static constexpr int kRowSize = 5;
    static constexpr int kStartIndex = 2;
    static constexpr int kNoFocus = -1;

    /// Null when the screen cannot be built (its layout is missing or broken).
    static eng::Scene* scene();
    static SplashScene* create();
    bool init() override;
    void customInit();
    void update(float dt) override;
    void onKeyReleased(int keyCode, eng::Event* event);
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void doClicked(int tag);
    void onFocusChange(bool show);
    void onAnimationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name);
    void readyToMainMenuScene();
    void toMainMenuScene();
    void checkLogin();
    void checkLoginResult();
    /// Writes level, experience, blood bottles, gold and the sound switch to the store, once
    /// the progress has been read this process (before that they are defaults, not progress).
    static void savingHeroData();
    /// The same without the sound switch: what a battle writes as it ends, before its upload.
    static void savingHeroKeys();
    static std::string getToday();
    void loadingMusicData();
    void loadingSaveData();

    /// The focused place in the row, or kNoFocus.
    int focus() const { return focus_; }
    eng::ui::Button* rowButton(int index) const { return row_[index]; }
    /// The focus frame shown for a place in the row now (button 2's depends on the sound switch).
    eng::Node* focusFrame(int index) const;
    bool isLoadingStarted() const { return loadingStarted_; }
    int loadingStep() const { return loadingStep_; }
    bool isWaitingLogin() const { return waitingLogin_; }
    HelpLayer* helpLayer() const { return helpLayer_; }
    eng::ui::LoadingBar* loadingBar() const { return loadingBar_; }

protected:
    SplashScene() = default;
    ~SplashScene() override;

private:
    void bindWidgets(const eng::ui::ScreenLayout& layout);
    /// Plays the movement; false (logged) when the armature has no such movement (its data is
    /// missing or damaged), and the caller then completes the step the movement stands for.
    bool playIfPossible(eng::Armature* armature, const char* movement, int loop);
    const FocusFrame& currentFrame(int index) const;
    void createFocusFrames();
    void runLoadingStep();
    void hideLoading();
    void moveFocus(int index);
    void startClicked();
    void switchSound();
    void showMenu();
    void pollHelpLayer();
    void pollMsgboxLayer();

    eng::Node* layoutRoot_ = nullptr;
    eng::ui::LoadingBar* loadingBar_ = nullptr;
    eng::ui::Widget* loadingImage1_ = nullptr;
    eng::ui::Widget* loadingImage4_ = nullptr;
    eng::ui::Widget* tipLabel_ = nullptr;
    eng::ui::Button* row_[kRowSize] = {};
    FocusFrame frames_[kRowSize];
    FocusFrame soundOffFrame_;
    eng::Armature* titleArmature_ = nullptr;
    eng::Armature* startArmature_ = nullptr;
    eng::ParticleSystem* sparks_ = nullptr;
    HelpLayer* helpLayer_ = nullptr;
    int focus_ = kNoFocus;
    int loadingStep_ = 0;
    bool loadingStarted_ = false;
    bool waitingLogin_ = false;
    bool menuShown_ = false;
    bool titleMovementPlays_ = false;
    bool titleCompleted_ = false;
};

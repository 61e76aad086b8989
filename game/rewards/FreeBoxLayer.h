// The daily login reward: a track of seven days shown by the hub on the first start of a new
// calendar day. The day waiting for its reward gets a check mark; when the mark has been drawn
// the day's reward is granted and the track moves on, starting again after the seventh day.
// Gold, bottles and fragments are doubled for a VIP player. Back closes the panel, which then
// hides itself for the hub to remove.
#pragma once

#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

#include <string>

namespace eng {
class Armature;
class Event;
} // namespace eng

class FreeBoxLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10004;
    static constexpr int kCloseTag = 28;
    static constexpr int kDays = 7;

    static FreeBoxLayer* create();
    bool init() override;
    /// Today's local date as "%04d%02d%02d".
    static std::string getToday();
    /// A stored date as a number for comparing days: its digits, or 0 for any text that is not
    /// a date's digits (empty, other characters, too long to be one).
    static int dateNumber(const std::string& text);
    /// Grants the reward of a day of the track (0 to 6; any other day grants nothing).
    static void grantDay(int day);

    void doContinuousLogin();
    void doGet();
    void closeWindow();
    void scaleFinished();
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void onKeyReleased(int keyCode, eng::Event* event);
    void onDaGouAnimationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name);

    int loginDays() const { return loginDays_; }
    eng::ui::Widget* claimedMark(int day) const { return day >= 0 && day < kDays ? claimed_[day] : nullptr; }
    eng::ui::Widget* waitingMarker() const { return waiting_; }
    eng::Armature* checkMark() const { return checkMark_; }

protected:
    FreeBoxLayer() = default;
    ~FreeBoxLayer() override;

private:
    eng::ui::Widget* panelRoot_ = nullptr;
    eng::ui::Widget* closeButton_ = nullptr;
    eng::ui::Widget* daySlot_ = nullptr;
    eng::ui::Widget* waiting_ = nullptr; // "img_dailingqu"
    eng::ui::Widget* claimed_[kDays] = {};
    eng::Armature* checkMark_ = nullptr;
    int loginDays_ = 0;
    std::string lastLoginDate_;
    std::string today_;
};

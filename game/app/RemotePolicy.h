// The bot `remote`: what a player with only the remote does in a fight. The hero strikes by
// himself what is in reach to his right, so the policy walks to the nearest enemy (past it when
// it is to the left), stands while anything is in reach, and otherwise walks on towards the
// enemy gate; casts each unlocked skill when it is ready and has something in its reach; and
// through the equipment popup (menu key, direction keys, confirm) takes the strongest unlocked
// weapon (the sword while every enemy stands behind the enemy gate, where bullets end) and
// summons every unlocked troop whenever it is rested.
#pragma once

#include "game/app/BotPolicy.h"

#include <array>

class Enemy;
class Hero;

class RemotePolicy : public BotPolicy {
protected:
    void fight(BotKeys& keys, const FightScene& battle) override;
    bool usesEquipment() const override { return steps_ > 0; }

private:
    /// Walks towards a side (-1 left, +1 right) or stands (0).
    void walk(BotKeys& keys, int side);
    bool castSkill(BotKeys& keys, const FightScene& battle, const Hero& h);
    /// Opens the equipment popup to take the item at a focus position (1..7).
    void chooseInPopup(int position);
    /// One key of a popup plan every few frames; false once there is none.
    bool followPlan(BotKeys& keys);
    /// The equipment popup's item worth taking now: a weapon or a rested troop, or 0.
    int wantedItem(const FightScene& battle);

    static constexpr int kMaxSteps = 8;
    std::array<int, kMaxSteps> plan_{}; // key codes
    int steps_ = 0;
    int nextStep_ = 0;
    unsigned long nextStepAt_ = 0;
    unsigned long nextPopupAt_ = 0;
    unsigned long lastSkillAt_ = 0;
    // Stuck: walking without getting anywhere.
    float lastX_ = 0;
    unsigned long stuckSince_ = 0;
    unsigned long restUntil_ = 0;
};

// Every frame-event name the battle's animations carry, in one table: the hero's blows, shots
// and combo releases, then the units' strikes and skills. A handler turns the ids an
// armature reports into these numbers with one eng::FrameEventMap per armature and switches
// on them, so no frame compares a string.
#pragma once

#include <iterator>
#include <string_view>

enum class FrameEvent : int {
    // The hero's body.
    Dao1,
    Dao2,
    Dao3,
    Dao4,
    Dao5,
    Dao6,
    Dao7,
    Skill1_1,
    Skill1_2,
    Skill1_3,
    Skill2_1,
    Skill2_2,
    Skill2_3,
    Skill3_1,
    Skill3_2,
    Skill3_3,
    Back1,
    Gun1_1,
    Gun1_2,
    Gun1_3,
    Gun1_4,
    Gun3_1,
    Next1,
    Next2,
    Next3,
    Next4,
    Next5,
    // Troops, soldiers and bosses.
    Attack1,
    Attack2,
    Attack3,
    Attack2_2,
    Attack3_1,
    UnitSkill1,
    UnitSkill2,
    UnitSkill3,
    Count,
};

inline constexpr std::string_view kFrameEventNames[] = {
    "dao1",     "dao2",     "dao3",      "dao4",      "dao5",     "dao6",     "dao7",
    "skill1_1", "skill1_2", "skill1_3",  "skill2_1",  "skill2_2", "skill2_3", "skill3_1",
    "skill3_2", "skill3_3", "back_1",    "gun1_1",    "gun1_2",   "gun1_3",   "gun1_4",
    "gun3_1",   "next1",    "next2",     "next3",     "next4",    "next5",    "attack_1",
    "attack_2", "attack_3", "attack2_2", "attack3_1", "skill_1",  "skill_2",  "skill_3"};
static_assert(std::size(kFrameEventNames) == static_cast<size_t>(FrameEvent::Count));

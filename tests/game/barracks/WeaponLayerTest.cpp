// The weapons screen's own behaviour: the hero fires the selected weapon on a timer, with its
// sound and nothing a battle would do, and the list scrolls when the keys reach its ends.
#include "BarracksTest.h"

#include "engine/anim/ArmatureAnimation.h"
#include "engine/audio/SilentAudio.h"
#include "engine/ui/ListView.h"
#include "game/battle/units/Hero.h"
#include "game/data/MusicPlay.h"

#include <algorithm>

namespace {

namespace RemoteKey = eng::KeyCode;
// Steps the weapons screen frame by frame and checks what its displayed hero and its list do.
// SetUp seeds three weapon keys and 500 gold. In the first test startsOf turns the hero's current
// movement into a list of shots and pauses, and their number is compared with the sounds soundsOf
// finds in the audio log. The second test walks the selection down and up and reads the list's
// scroll after each key.
constexpr int kWeapons = 2;

class WeaponLayerTest : public BarracksTest {
protected:
    void SetUp() override {
        BarracksTest::SetUp();
        seed({{"WEAPON2_JIHUO", 1}, {"WEAPON3_JIHUO", 1}, {"WEAPON4_JIHUO", 1}, {"HEROJINBI", 500}});
    }
    /// The frames, counted from now, on which the hero's body starts `movement` over `frames`,
    /// and how long it stood before each start.
    struct Starts {
        std::vector<int> at;
        std::vector<int> stoodBefore;
    };
    // A start is a frame on which the movement plays and did not on the frame before, so a shot
    // lasting many frames counts once. If the hero stands on frames 1 to 12 and attacks on 13, at
    // gets 13 and stoodBefore gets 12.
    Starts startsOf(const std::string& movement, int frames) {
        Starts starts;
        Hero* hero = shown()->displayHero();
        bool playing = false;
        int standing = 0;
        for (int f = 1; f <= frames; ++f) {
            harness.step();
            const std::string& now = hero->bodyAnimation->getCurrentMovementID();
            const bool attacking = now == movement && hero->bodyAnimation->isPlaying();
            if (attacking && !playing) {
                starts.at.push_back(f);
                starts.stoodBefore.push_back(standing);
            }
            // Updated after the check above, so a start records the standing up to the frame
            // before it; another movement sets the count back to 0.
            standing = now == "stand" ? standing + 1 : 0;
            playing = attacking;
        }
        return starts;
    }
    long soundsOf(int music) const {
        const std::string call = std::string("effect ") + MusicPlay::fileOf(music);
        const auto& calls = const_cast<WeaponLayerTest*>(this)->audio().calls();
        return std::count(calls.begin(), calls.end(), call);
    }
};

struct Demonstration {
    int weapon;
    const char* movement;
    int sound;
};

TEST_F(WeaponLayerTest, TheHeroFiresTheSelectedWeaponEveryTwoAndAHalfSecondsAfterTheLastShot) {
    const Demonstration rows[] = {{0, "attack_dao5", MUSIC_YINGXIONGGONGJI2},
                                  {2, "attack_gun1_1", MUSIC_JIATELIN},
                                  {3, "attack_gun2_1", MUSIC_YINGXIONGDAPAOGONGJI}};
    for (const Demonstration& row : rows) {
        SCOPED_TRACE(row.weapon);
        freshProcess();
        SetUp();
        enterBarracks(kWeapons);
        press(RemoteKey::Right);
        // The first Down lands on entry 0, so entry 3 takes four presses.
        for (int i = 0; i <= row.weapon; ++i) {
            harness.tapKey(RemoteKey::Down); // quicker than the first shot
        }
        // From here on the log holds just the sounds of the watched frames, to be matched one for
        // one with the starts.
        audio().clearCalls();
        Hero* hero = shown()->displayHero();
        const eng::Vec2 at = hero->getPosition();
        const Starts starts = startsOf(row.movement, 800);
        ASSERT_GE(starts.at.size(), 3u);
        EXPECT_LE(starts.at[0], 13) << "0.2 s after the selection";
        // The first start follows the selection and not a shot, so the 150 frames (2.5 s at 60 a
        // second) are asked from the second start on.
        for (size_t i = 1; i < starts.at.size(); ++i) {
            EXPECT_NEAR(starts.stoodBefore[i], 150, 2) << "2.5 s of standing after each shot";
        }
        EXPECT_EQ(soundsOf(row.sound), static_cast<long>(starts.at.size()));
        EXPECT_EQ(hero->getPosition(), at) << "the figure stays where it stands";
        EXPECT_EQ(heroJinbi, 500) << "no shot costs gold here";
        EXPECT_EQ(shown()->getChildrenCount(), static_cast<size_t>(2))
            << "the layout and the hero, nothing fired";
    }
}

TEST_F(WeaponLayerTest, MovingOntoTheFirstOrTheLastWeaponScrollsTheListByHalfAndStaysInItsRange) {
    enterBarracks(kWeapons);
    auto* list = static_cast<eng::ui::ListView*>(widget("ListView_68"));
    press(RemoteKey::Right);
    press(RemoteKey::Down); // entry 0
    struct Move {
        int key;
        int entry;
        float percent;
    };
    // Arriving at entry 3 scrolls to 50 and arriving at entry 0 returns to 0; the entries between
    // keep the scroll they find. The fourth move presses Down on the last entry and must change
    // neither value.
    const Move moves[] = {{RemoteKey::Down, 1, 0},  {RemoteKey::Down, 2, 0}, {RemoteKey::Down, 3, 50},
                          {RemoteKey::Down, 3, 50}, {RemoteKey::Up, 2, 50},  {RemoteKey::Up, 1, 50},
                          {RemoteKey::Up, 0, 0},    {RemoteKey::Down, 1, 0}, {RemoteKey::Up, 0, 0}};
    for (const Move& m : moves) {
        harness.tapKey(m.key);
        harness.step(65); // the scroll takes 1 s
        EXPECT_EQ(shown()->selectedIndex(), m.entry);
        EXPECT_NEAR(list->getScrolledPercentVertical(), m.percent, 0.5) << "at entry " << m.entry;
    }
}

} // namespace

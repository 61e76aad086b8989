// The ranking page: the rivals' growth by day and draw, the stable sort, the player's place and
// overall rank inside and outside the top ten with the worked examples, first place completing
// its achievement, and a seeded opening repeating itself.
#include "../app/PagesTest.h"

#include "engine/core/Random.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/rewards/PaiHangLayer.h"

#include <functional>

namespace {

// Opens the ranking with chosen random draws and compares its rows and stored values with numbers
// worked out beforehand. An opening takes two draws, growth first and rank second, so seedFor()
// looks for a seed whose pair fits a case and openWithSeed() seeds the generator with it again
// just before the page opens. Stored rivals, the last login date and the last power and rank must
// be in the store before that. The sort is also tested alone on small arrays.
struct Draws {
    int growth; // the first draw of an opening: the rivals' growth
    int rank;   // the second: the drift of the overall rank
};

class PaiHangLayerTest : public PagesTest {
protected:
    // Null while another screen is shown, so openWithSeed() asserts on it before tests rely on it.
    PaiHangLayer* page() const { return dynamic_cast<PaiHangLayer*>(screen()); }
    /// A seed whose opening draws satisfy `wanted`, and the draws themselves.
    static std::pair<long, Draws> seedFor(const std::function<bool(Draws)>& wanted) {
        // Tries seeds in turn and takes the two draws just as the page will, in the same order.
        // Seeding again with the one found makes the opening repeat them.
        for (long seed = 1; seed < 5000; ++seed) {
            eng::Random::seed(seed);
            Draws d;
            d.growth = PaiHangLayer::getRandom();
            d.rank = PaiHangLayer::getRandom();
            if (wanted(d)) {
                return {seed, d};
            }
        }
        // The failure is recorded but doesn't stop the test, so a seed and zero draws are still
        // returned.
        ADD_FAILURE() << "no seed draws that";
        return {0, {}};
    }
    /// Opens the ranking with the game's generator seeded so.
    void openWithSeed(long seed) {
        openMap();
        // Seeded after the map has opened, so that anything drawn while opening it can't shift the
        // two draws. The keys that follow move on to the ranking.
        eng::Random::seed(seed);
        key(eng::KeyCode::Right);
        key(eng::KeyCode::Right);
        key(eng::KeyCode::Right);
        harness.step();
        ASSERT_NE(page(), nullptr);
    }
    /// Every rival's score, stored: rival n gets scores[n - 1].
    static void rivals(const std::vector<int>& scores) {
        for (size_t n = 1; n <= scores.size(); ++n) {
            store().setInt("PHSCORE" + std::to_string(n), scores[n - 1]);
        }
    }
    static std::vector<int> storedRivals() {
        std::vector<int> scores;
        for (int n = 1; n <= PaiHangLayer::kRivals; ++n) {
            // The -1 marks a rival that was never stored; it would not match any expected score.
            scores.push_back(store().getInt("PHSCORE" + std::to_string(n), -1));
        }
        return scores;
    }
    std::string label(const std::string& name) const {
        // The page uses two kinds of text nodes, so both are tried. A name that fits neither gives
        // "?", which makes a comparison fail with a readable value instead of a crash.
        if (auto* b = dynamic_cast<eng::ui::TextBMFont*>(widget(name))) {
            return b->getString();
        }
        if (auto* t = dynamic_cast<eng::ui::Text*>(widget(name))) {
            return t->getString();
        }
        return "?";
    }
};

// For openings on the same day, where a growth draw above 9 leaves the rivals' scores as stored.
const auto kNoGrowth = [](Draws d) { return d.growth > 9; };

TEST_F(PaiHangLayerTest, RivalsInEvenRowsGrowOnANewDayAndOnALowDrawTheSameDay) {
    struct Case {
        const char* what;
        const char* lastLogin;
        std::function<bool(Draws)> draws;
        bool grows;
    };
    // The low draws exclude 0, because growth by 5 * 0 could not be told from no growth. On the
    // same day 9 is the last draw that lets the rivals grow and 10 the first that doesn't; on a
    // new day the size of the draw makes no difference to whether they do.
    const Case cases[] = {
        {"a new day, a high draw", "20260109", [](Draws d) { return d.growth > 50; }, true},
        {"a new day, a low draw", "20260109", [](Draws d) { return d.growth > 0 && d.growth <= 9; }, true},
        {"the same day, a draw of 9 or less", "20260110",
         [](Draws d) { return d.growth > 0 && d.growth <= 9; }, true},
        {"the same day, a draw of 10", "20260110", [](Draws d) { return d.growth == 10; }, false},
        {"the same day, a high draw", "20260110", [](Draws d) { return d.growth > 50; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshProcess();
        SetUp();
        store().setText("LOGINDATE", c.lastLogin);
        const auto [seed, draws] = seedFor(c.draws);
        openWithSeed(seed);
        // Nothing is stored for the rivals in these cases, so they start from the scores in
        // phScore.
        std::vector<int> expected(phScore, phScore + PaiHangLayer::kRivals);
        // Rows count from 0, so PHSCORE1, PHSCORE3 and so on grow. With a draw of 9, each of these
        // gains 45 and the others keep their score.
        for (int row = 0; row < PaiHangLayer::kRivals; row += 2) {
            expected[static_cast<size_t>(row)] += c.grows ? 5 * draws.growth : 0;
        }
        EXPECT_EQ(storedRivals(), expected) << "all fourteen are stored, grown or not";
    }
}

TEST_F(PaiHangLayerTest, TheSortPutsTheHighestFirstAndKeepsTheOrderOfEqualScores) {
    struct Case {
        std::vector<int> scores;
        std::vector<std::string> order; // names after sorting; row i is named "r<i>"
    };
    // In {3, 7, 3, 7, 1} the two sevens come from r1 and r3 and the two threes from r0 and r2;
    // each pair must keep that order. Swapping equal neighbours would turn it round.
    const Case cases[] = {
        {{1, 2, 3}, {"r2", "r1", "r0"}},
        {{5, 5, 5}, {"r0", "r1", "r2"}},
        {{3, 7, 3, 7, 1}, {"r1", "r3", "r0", "r2", "r4"}},
        {{9, 8, 7}, {"r0", "r1", "r2"}},
        {{0, 10, 10, 0, 10}, {"r1", "r2", "r4", "r0", "r3"}},
    };
    for (const Case& c : cases) {
        std::vector<PaiHangStruct> rows;
        for (size_t i = 0; i < c.scores.size(); ++i) {
            rows.push_back({c.scores[i], "r" + std::to_string(i)});
        }
        PaiHangLayer::bubbleSort(rows.data(), static_cast<int>(rows.size()));
        std::vector<std::string> order;
        for (const PaiHangStruct& r : rows) {
            order.push_back(r.name);
        }
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(PaiHangLayerTest, ThePlayersPlaceAndRankInsideAndOutsideTheTopTen) {
    // The same hero level is stored again for each case below, so the score worked out here is the
    // one the page will find.
    store().setInt("HEROLV", 40);
    DataManager::loadingLocalData();
    const int me = PaiHangLayer::playerScore();
    // Leaves room for the sums below: me - 50000 and the lowest rival, me - 14000, stay above
    // zero. A last power of 0 would count as none stored.
    ASSERT_GT(me, 60000);
    // Falls by 1000 per rival, from me + 14000 for the first to me + 1000 for the last, so even
    // rival 14 stays above the player.
    const auto above = [me](int n) { return me + 1000 * (15 - n); }; // rival n above the player
    const auto below = [me](int n) { return me - 1000 * n; };
    struct Case {
        const char* what;
        std::vector<int> rivalScores;
        int lastPower; // 0: none stored
        int lastRank;  // 0: none stored
        int myIndex;
        std::function<int(Draws)> myRank;
        bool first;
    };
    std::vector<int> allBelow, threeAbove, allAbove, tie;
    for (int n = 1; n <= 14; ++n) {
        allBelow.push_back(below(n));
        threeAbove.push_back(n <= 3 ? above(n) : below(n));
        allAbove.push_back(above(n));
        // Two rivals are above and the third has exactly the player's score. Index 2 then shows
        // that the player is placed ahead of an equal rival.
        tie.push_back(n <= 2 ? above(n) : n == 3 ? me : below(n));
    }
    // Inside the ten, the rank is the index plus 1. Outside, 1000 points of power are worth one
    // place: 50000 gained takes 1880 to 1830, 50000 lost takes it to 1930. From rank 100 the same
    // gain would reach 50, but the rank stays at 100. With power unchanged or none stored, the
    // draw adds a fifth of itself, rounded down: a draw of 37 turns 500 into 507.
    const Case cases[] = {
        {"every rival below", allBelow, 0, 0, 0, [](Draws) { return 1; }, true},
        {"three rivals above", threeAbove, 0, 0, 3, [](Draws) { return 4; }, false},
        {"tied with the third rival", tie, 0, 0, 2, [](Draws) { return 3; }, false},
        {"outside, first opening", allAbove, 0, 0, 9, [](Draws d) { return 1880 + d.rank / 5; }, false},
        {"outside, power unchanged", allAbove, me, 500, 9, [](Draws d) { return 500 + d.rank / 5; }, false},
        {"outside, 50000 gained from 1880", allAbove, me - 50000, 1880, 9, [](Draws) { return 1830; }, false},
        {"outside, 50000 gained from 100", allAbove, me - 50000, 100, 9, [](Draws) { return 100; }, false},
        {"outside, 50000 lost", allAbove, me + 50000, 1880, 9, [](Draws) { return 1930; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshProcess();
        SetUp();
        store().setInt("HEROLV", 40);
        rivals(c.rivalScores);
        // Left out when 0, so the page meets a store without the key, as on a first opening.
        if (c.lastPower) {
            store().setInt("MYPOWER", c.lastPower);
        }
        if (c.lastRank) {
            store().setInt("MYRANKING", c.lastRank);
        }
        DataManager::loadingLocalData();
        // The rivals must keep the scores placed above, or growth could lift one past the player
        // and change the index.
        const auto [seed, draws] = seedFor(kNoGrowth);
        openWithSeed(seed);
        const int rank = c.myRank(draws);
        EXPECT_EQ(page()->myIndex(), c.myIndex);
        EXPECT_EQ(page()->myRank(), rank);
        const std::string row = std::to_string(c.myIndex + 1);
        auto* mine = dynamic_cast<eng::ui::ImageView*>(widget("img_bg_" + row + "_a"));
        EXPECT_EQ(mine->getSpriteFrame(),
                  eng::SpriteFrameCache::instance().getSpriteFrameByName("ui_paihang_bg_my.png"));
        // The first nine rows show their place in the list. The tenth shows the overall rank,
        // which for a player outside the ten is far greater than 10.
        EXPECT_EQ(label("BitmapLabel_pm" + row), std::to_string(c.myIndex < 9 ? c.myIndex + 1 : rank));
        EXPECT_EQ(label("BitmapLabel_" + row), std::to_string(me));
        if (c.myIndex == 9) {
            EXPECT_EQ(label("lab_10"), phName[0]) << "the player takes the last row";
        }
        EXPECT_EQ(label("BitmapLabel_pm9"), "9");
        // The current power and rank replace the stored ones, so the next opening measures its
        // gain or loss from here.
        EXPECT_EQ(store().getInt("MYPOWER", -1), me);
        EXPECT_EQ(store().getInt("MYRANKING", -1), rank);
        EXPECT_EQ(store().getInt("CHENGJIU_COMPLETE_9", 0), c.first ? 1 : 0);
    }
}

TEST_F(PaiHangLayerTest, TheRowsShowTheStoredNamesAndASeededOpeningRepeats) {
    store().setText("PHNAME2", "老对手");
    // Yesterday's date makes the rivals grow, so the repeated opening also has to repeat the
    // growth draw.
    store().setText("LOGINDATE", "20260109");
    openWithSeed(77);
    std::vector<std::string> first;
    for (int n = 1; n <= 10; ++n) {
        first.push_back(label("lab_" + std::to_string(n)) + " " + label("BitmapLabel_" + std::to_string(n)));
    }
    // phName[0] belongs to the player, so rival 1 has phName[1] and the score in PHSCORE1.
    EXPECT_EQ(first[0], phName[1] + " " + std::to_string(store().getInt("PHSCORE1", -1)));
    EXPECT_EQ(label("lab_2"), "老对手");

    restartProcess();
    SetUp();
    store().setText("PHNAME2", "老对手");
    // The first opening stored grown scores, a power and a rank. They are removed because the
    // second one would otherwise grow the rivals from the higher scores and show different rows.
    for (int n = 1; n <= 14; ++n) {
        store().remove("PHSCORE" + std::to_string(n));
    }
    store().remove("MYPOWER");
    store().remove("MYRANKING");
    store().setText("LOGINDATE", "20260109");
    openWithSeed(77);
    std::vector<std::string> again;
    for (int n = 1; n <= 10; ++n) {
        again.push_back(label("lab_" + std::to_string(n)) + " " + label("BitmapLabel_" + std::to_string(n)));
    }
    EXPECT_EQ(again, first);
}

} // namespace

// Reads the configuration files of config/ into the tables of DataGlobals.h. The title
// screen calls the loaders once per process, spread over two frames, in the order of
// loadAll(); the progress store fills the records' progress fields, which the loaders
// never touch.
#pragma once

#include "engine/io/Value.h"

#include <string>
#include <vector>

class ConfigLoader {
public:
    // First loading frame, in this order.
    static void loadingGuideData();
    static void loadingHeroData();
    static void loadingTaskData();
    static void loadingEnemyData();
    static void loadingWeaponData();
    // Second loading frame, in this order; the talk needs the task counts.
    static void loadingSkillData();
    static void loadingTalkData();
    static void loadingMiscData();
    static void loadingSkinData();
    static void loadingDaoJuSuiPianData();
    static void loadingChengJiuData();
    static void loadingPaiHangData();

    /// Every loader above, in order (the progress is not loaded).
    static void loadAll();

    /// The text of a UI tutorial stage ("guide_" + stage of config/ui_guide.xml), read from
    /// the file on each call as the overlay needs it.
    static std::string uiGuideText(int stage);

    /// An integer percentage as a factor: 150 gives 1.5.
    static float toScale(const eng::Value& value);
    /// Cuts a wave or road text into groups of four characters, each two two-digit numbers;
    /// a short trailing group is ignored and the digits are not checked.
    static void parsePairs(const std::string& text, std::vector<int>& first, std::vector<int>& second);
};

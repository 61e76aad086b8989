// Every persistent key of the player's progress with its default, one row each: the one place
// that loading, the setters, the save document and the title take a key's name and default
// from. A family of keys (one per skill, per task, per star, ...) is one row: its name is a
// printf format of the decimal numbers appended to it, without separators. A member of a family
// whose default differs from its siblings' has a row of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// One member's key, named in place: the store takes it as a view, so a key is named and
/// written without the heap whatever its length (a battle stores what is picked up mid-frame).
class KeyName {
public:
    operator std::string_view() const { return {text_, size_}; }
    std::string str() const { return {text_, size_}; }

private:
    friend struct ProgressKey;
    char text_[64] = {};
    size_t size_ = 0;
};

struct ProgressKey {
    const char* name;
    int defaultValue = 0;
    /// Text keys only; null for an integer key.
    const char* defaultText = nullptr;

    /// The key of one member of a family ("WEAPON%d_LV" at 2 is "WEAPON2_LV"); a single key
    /// ignores the numbers.
    KeyName at(int a = 0, int b = 0, int c = 0) const;
};

namespace Key {

// ---- Read back by DataManager::loadingLocalData ----
inline constexpr ProgressKey HEROLV{"HEROLV", 1};
inline constexpr ProgressKey HEROEXP{"HEROEXP", 0};
inline constexpr ProgressKey HEROXUEPING{"HEROXUEPING", 2};
inline constexpr ProgressKey HEROJINBI{"HEROJINBI", 10000};
inline constexpr ProgressKey SKILL_JIHUO{"SKILL%d_JIHUO", 0};   // 2 to 4
inline constexpr ProgressKey SKILL_LV{"SKILL%d_LV", 1};         // 1 to 3
inline constexpr ProgressKey WEAPON_LV{"WEAPON%d_LV", 1};       // 1 to 4
inline constexpr ProgressKey WEAPON_JIHUO{"WEAPON%d_JIHUO", 0}; // 2 to 4
inline constexpr ProgressKey PASSED_LEVEL{"PASSED_LEVEL", 0};
inline constexpr ProgressKey HERO_UP_SKIN_LV{"HERO_UP_SKIN%d_LV", 1};
inline constexpr ProgressKey HERO_UP_SKIN1_COUNT{"HERO_UP_SKIN1_COUNT",
                                                 1}; // every player owns the first suit
inline constexpr ProgressKey HERO_UP_SKIN_COUNT{"HERO_UP_SKIN%d_COUNT", 0}; // 2 to 4
inline constexpr ProgressKey HERO_UP_SKIN_JIHUO{"HERO_UP_SKIN%d_JIHUO", 0};
inline constexpr ProgressKey HERO_DOWN_SKIN_LV{"HERO_DOWN_SKIN%d_LV", 1};
inline constexpr ProgressKey HERO_DOWN_SKIN1_COUNT{"HERO_DOWN_SKIN1_COUNT", 1};
inline constexpr ProgressKey HERO_DOWN_SKIN_COUNT{"HERO_DOWN_SKIN%d_COUNT", 0}; // 2 to 4
inline constexpr ProgressKey HERO_DOWN_SKIN_JIHUO{"HERO_DOWN_SKIN%d_JIHUO", 0};
inline constexpr ProgressKey HERO_UP_SKIN_TYPE{"HERO_UP_SKIN_TYPE", 0};
inline constexpr ProgressKey HERO_DOWN_SKIN_TYPE{"HERO_DOWN_SKIN_TYPE", 0};
inline constexpr ProgressKey DAOJU_COUNT{"DAOJU%d_COUNT", 0};
inline constexpr ProgressKey DAOJU_LV{"DAOJU%d_LV", 1};
inline constexpr ProgressKey DAOJU_ACTIVE{"DAOJU_ACTIVE", 4}; // DaoJuType 4: no item
inline constexpr ProgressKey SUIPIAN_COUNT{"SUIPIAN%d_COUNT", 0};
inline constexpr ProgressKey HECHENG_DAOJU_COUNT{"HECHENG_DAOJU%d_COUNT", 0};
inline constexpr ProgressKey YONGBING_LV{"YONGBING%d_LV", 1}; // 1 to 5
inline constexpr ProgressKey CHENGJIU_KILL_COUNT{"CHENGJIU_KILL_COUNT", 0};
inline constexpr ProgressKey GETGUOGUANJIANGLI{"GETGUOGUANJIANGLI%d%d", 0}; // scene, task
inline constexpr ProgressKey GUANKASTAR{"GUANKASTAR%d%d%d", 0};             // scene, task, star
inline constexpr ProgressKey BFYEAR{"BFYEAR", 0};
inline constexpr ProgressKey BFMONTH{"BFMONTH", 0};
inline constexpr ProgressKey BFDAY{"BFDAY", 0};
inline constexpr ProgressKey TASK_NEED_GUIDE{"TASK%d_NEED_GUIDE", 1}; // 1 to 3
inline constexpr ProgressKey BING2_JIHUO{"BING2_JIHUO", 0};
inline constexpr ProgressKey BING3_JIHUO{"BING3_JIHUO", 1};
inline constexpr ProgressKey BING4_JIHUO{"BING4_JIHUO", 0};
inline constexpr ProgressKey HERO_ISVIP{"HERO_ISVIP", 0};
inline constexpr ProgressKey DOUBLE_DAOJU{"DOUBLE_DAOJU", 0};
inline constexpr ProgressKey CHENGJIU_COMPLETE{"CHENGJIU_COMPLETE_%d", 0}; // 1 to 10
inline constexpr ProgressKey CHENGJIU_GET{"CHENGJIU_GET_%d", 0};           // 1 to 10

// ---- Kept by other parts ----
inline constexpr ProgressKey UID{"uid", 0}; // the logged-in account; below 1 is none
inline constexpr ProgressKey CAN_PLAYSOUND{"CAN_PLAYSOUND", 1};
inline constexpr ProgressKey LOGINDATE{"LOGINDATE", 0, "19000101"}; // "%04d%02d%02d"
inline constexpr ProgressKey LOGINDAYS{"LOGINDAYS", 0};
inline constexpr ProgressKey UISTAGE{"UISTAGE", 0};
inline constexpr ProgressKey FANPAI{"FANPAI%d%d", 0}; // scene, task
// The ranking's; the rivals' defaults come from the ranking table, the power's from the hero.
inline constexpr ProgressKey PHSCORE{"PHSCORE%d", 0};   // rival 1 to 14
inline constexpr ProgressKey PHNAME{"PHNAME%d", 0, ""}; // rival 1 to 14
inline constexpr ProgressKey MYPOWER{"MYPOWER", 0};     // the score at the last opening
inline constexpr ProgressKey MYRANKING{"MYRANKING", 1880};

} // namespace Key

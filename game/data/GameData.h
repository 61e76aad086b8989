// The save document: the player's progress as the cloud service keeps it, one field per
// member of the JSON document, each built from its progress key (or a run of keys for the
// arrays). Arrays keep whatever length a document brought; only their usual length ever
// reaches the store.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

/// The game and the key the service files the document under.
inline constexpr const char* kCloudGameId = "stonewake";
inline constexpr const char* kCloudDocumentKey = "user_info";

class GameData {
public:
    /// A document filled from the store.
    GameData();

    /// Reads every member from its progress key, absent keys giving a fresh install's value.
    void initWithLocalData();

    /// The body of an upload: gameId, key, uid and the document as compact text.
    static std::string getUploadBody(const GameData& document, int uid);
    /// Writes a document into the store, all of it in one transaction.
    static void setServerData(const GameData* document);
    /// Deletes "uid" and every progress key the document carries, in one transaction.
    static void clearUserInfo();
    static std::string IntToStr(int value);

    int heroLv;
    int heroExp;
    int heroXueping;
    int heroJinbi;
    int skill2_jihuo;
    int skill3_jihuo;
    int skill1_lv;
    int skill2_lv;
    int skill3_lv;
    int weapon1_lv;
    int weapon2_lv;
    int weapon3_lv;
    int weapon4_lv;
    int weapon2_jihuo;
    int weapon3_jihuo;
    int weapon4_jihuo;
    int passedLevel;
    int bf_year;
    int bf_month;
    int bf_day;
    int task1_need_guide;
    int task2_need_guide;
    int task3_need_guide;
    int bing2_jihuo;
    int bing4_jihuo;
    int bing1_lv;
    int bing2_lv;
    int bing4_lv;
    int taozhuang_up_type;
    int taozhuang_down_type;
    // No key of their own: they mirror the unlock flags of suits 1 to 3 on upload, and a
    // restore ignores them (the "hero_..._skin_jihuo" arrays carry the flags back).
    int taozhuang2_up_jihuo;
    int taozhuang2_down_jihuo;
    int taozhuang3_up_jihuo;
    int taozhuang3_down_jihuo;
    int taozhuang4_up_jihuo;
    int taozhuang4_down_jihuo;
    int taozhuang1_up_lv;
    int taozhuang1_down_lv;
    int taozhuang2_up_lv;
    int taozhuang2_down_lv;
    int taozhuang3_up_lv;
    int taozhuang3_down_lv;
    int taozhuang4_up_lv;
    int taozhuang4_down_lv;
    std::vector<int> daoju_jihuo;
    std::vector<int> daoju_lv;
    int daoju_active;
    std::vector<int> suipian_count;
    int taozhuang2_up_count;
    int taozhuang3_up_count;
    int taozhuang4_up_count;
    int taozhuang2_down_count;
    int taozhuang3_down_count;
    int taozhuang4_down_count;
    std::string last_login_date;
    int logindays;
    int ui_state;
    std::vector<int> chengjiu;
    std::vector<int> chengjiu_complete;
    std::vector<int> hero_up_skin_jihuo;
    std::vector<int> hero_down_skin_jihuo;
    std::vector<int> fanpai;
};

void to_json(nlohmann::json& j, const GameData& document);
/// Requires all 62 members, integers within 32 bits and text where text is due; throws a
/// nlohmann::json exception otherwise and leaves the document as it was.
void from_json(const nlohmann::json& j, GameData& document);

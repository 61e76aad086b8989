// The save document: what an upload carries, which keys its members come from and go back
// to, what a document must hold to be accepted, and what clearing removes.
#include "game/data/GameData.h"
#include "DataTest.h"
#include "engine/io/MemoryStore.h"
#include "game/data/DataManager.h"

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace {

using json = nlohmann::json;

// Adds no members of its own; the base constructor points the assets root at the fixtures before
// each test body runs.
class GameDataTest : public DataTest {};

// Calls to_json directly, so a test compares plain JSON and the upload envelope of getUploadBody
// stays out of the picture.
json documentOf(const GameData& data) {
    json j;
    to_json(j, data);
    return j;
}

// The document as the store holds it now.
json storedDocument() {
    // A default-constructed GameData takes its members from the store, so a key set just before
    // this call shows up in the result. The JSON returned is a snapshot: later writes don't change
    // it, and the tests rely on that to compare before and after.
    return documentOf(GameData());
}

TEST_F(GameDataTest, FreshInstallUploadCarriesTheDefaultsInCompactSortedForm) {
    const std::string body = GameData::getUploadBody(GameData(), 42);
    const json parsed = json::parse(body);
    // nlohmann writes objects sorted by name and compact: a body equal to its own rewrite
    // has neither spaces nor members out of order.
    EXPECT_EQ(body, parsed.dump());
    // Pins the envelope to exactly four members; a fifth would pass the checks by name below.
    ASSERT_EQ(parsed.size(), 4u);
    EXPECT_EQ(parsed.at("gameId"), "stonewake");
    EXPECT_EQ(parsed.at("key"), "user_info");
    EXPECT_EQ(parsed.at("uid"), 42);
    // The save document travels as text inside the JSON, not as a nested object, so it needs a
    // parse of its own. ASSERT stops here because get<std::string> would throw on another type.
    ASSERT_TRUE(parsed.at("value").is_string());

    const std::string text = parsed.at("value").get<std::string>();
    const json document = json::parse(text);
    EXPECT_EQ(text, document.dump());

    // The complete list of member names. A member added to or dropped from the document has to be
    // changed here as well, since the comparison below fails in both directions.
    const std::set<std::string> expectedNames = {"heroLv",
                                                 "heroExp",
                                                 "heroXueping",
                                                 "heroJinbi",
                                                 "skill2_jihuo",
                                                 "skill3_jihuo",
                                                 "skill1_lv",
                                                 "skill2_lv",
                                                 "skill3_lv",
                                                 "weapon1_lv",
                                                 "weapon2_lv",
                                                 "weapon3_lv",
                                                 "weapon4_lv",
                                                 "weapon2_jihuo",
                                                 "weapon3_jihuo",
                                                 "weapon4_jihuo",
                                                 "passedLevel",
                                                 "bf_year",
                                                 "bf_month",
                                                 "bf_day",
                                                 "task1_need_guide",
                                                 "task2_need_guide",
                                                 "task3_need_guide",
                                                 "bing2_jihuo",
                                                 "bing4_jihuo",
                                                 "bing1_lv",
                                                 "bing2_lv",
                                                 "bing4_lv",
                                                 "taozhuang_up_type",
                                                 "taozhuang_down_type",
                                                 "taozhuang2_up_jihuo",
                                                 "taozhuang2_down_jihuo",
                                                 "taozhuang3_up_jihuo",
                                                 "taozhuang3_down_jihuo",
                                                 "taozhuang4_up_jihuo",
                                                 "taozhuang4_down_jihuo",
                                                 "taozhuang1_up_lv",
                                                 "taozhuang1_down_lv",
                                                 "taozhuang2_up_lv",
                                                 "taozhuang2_down_lv",
                                                 "taozhuang3_up_lv",
                                                 "taozhuang3_down_lv",
                                                 "taozhuang4_up_lv",
                                                 "taozhuang4_down_lv",
                                                 "daoju_jihuo",
                                                 "daoju_lv",
                                                 "daoju_active",
                                                 "suipian_count",
                                                 "taozhuang2_up_count",
                                                 "taozhuang3_up_count",
                                                 "taozhuang4_up_count",
                                                 "taozhuang2_down_count",
                                                 "taozhuang3_down_count",
                                                 "taozhuang4_down_count",
                                                 "last_login_date",
                                                 "logindays",
                                                 "ui_state",
                                                 "chengjiu",
                                                 "chengjiu_complete",
                                                 "hero_up_skin_jihuo",
                                                 "hero_down_skin_jihuo",
                                                 "fanpai"};
    std::set<std::string> names;
    for (const auto& [name, value] : document.items()) {
        names.insert(name);
    }
    EXPECT_EQ(names, expectedNames);

    // A sample of the defaults, not all of them. The arrays also fix the lengths: ten zeros for
    // chengjiu, 48 for fanpai, four entries for the daoju and skin arrays.
    const std::pair<const char*, json> expected[] = {
        {"taozhuang_up_type", 0},
        {"taozhuang_down_type", 0},
        {"daoju_active", 4},
        {"last_login_date", "19000101"},
        {"heroJinbi", 10000},
        {"heroLv", 1},
        {"heroExp", 0},
        {"heroXueping", 2},
        {"task1_need_guide", 1},
        {"bing4_lv", 1},
        {"taozhuang4_down_lv", 1},
        {"taozhuang2_up_jihuo", 0},
        {"daoju_lv", json::array({1, 1, 1, 1})},
        {"daoju_jihuo", json::array({0, 0, 0, 0})},
        {"hero_up_skin_jihuo", json::array({0, 0, 0, 0})},
        {"chengjiu", std::vector<int>(10, 0)},
        {"fanpai", std::vector<int>(48, 0)},
    };
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(document.at(name), value) << name;
    }
}

// Ties one store key to the array element that carries it.
struct ElementCase {
    const char* key;
    const char* member;
    // Counts from zero even where the key counts from one: DAOJU4_LV is element 3, while
    // CHENGJIU_GET_9 is element 9 and FANPAI07 element 7.
    size_t index;
};

// The numbering stored documents rely on.
const ElementCase kElements[] = {
    {"CHENGJIU_GET_0", "chengjiu", 0},
    {"CHENGJIU_GET_9", "chengjiu", 9},
    {"CHENGJIU_COMPLETE_0", "chengjiu_complete", 0},
    {"CHENGJIU_COMPLETE_5", "chengjiu_complete", 5},
    {"FANPAI00", "fanpai", 0},
    {"FANPAI07", "fanpai", 7},
    {"FANPAI10", "fanpai", 10},
    {"FANPAI47", "fanpai", 47},
    {"HERO_UP_SKIN1_JIHUO", "hero_up_skin_jihuo", 0},
    {"HERO_UP_SKIN3_JIHUO", "hero_up_skin_jihuo", 2},
    {"HERO_DOWN_SKIN1_JIHUO", "hero_down_skin_jihuo", 0},
    {"HERO_DOWN_SKIN4_JIHUO", "hero_down_skin_jihuo", 3},
    {"DAOJU1_COUNT", "daoju_jihuo", 0},
    {"DAOJU4_LV", "daoju_lv", 3},
    {"SUIPIAN2_COUNT", "suipian_count", 1},
};

// Checks each key in both directions, store to document and document to store, so a numbering that
// is shifted on one side only can't pass.
TEST_F(GameDataTest, ArrayElementsComeFromAndGoBackToTheirNumberedKeys) {
    for (const ElementCase& c : kElements) {
        SCOPED_TRACE(c.key);
        // 7 is none of the defaults, so finding it at the index proves that the element was read
        // from this very key.
        store().setInt(c.key, 7);
        const json document = storedDocument();
        EXPECT_EQ(document.at(c.member).at(c.index), 7);
        // With the key gone the next document holds the default again, and the 9 found later can
        // only have come from the restore.
        store().remove(c.key);

        GameData restored;
        json edited = storedDocument();
        edited[c.member][c.index] = 9;
        from_json(edited, restored);
        // from_json fills only the object; this call is what writes its members to the store.
        GameData::setServerData(&restored);
        EXPECT_EQ(store().getInt(c.key, -1), 9);
        // The restore wrote the whole document, so the store has to start empty again for the next
        // key.
        freshProcess();
    }
}

TEST_F(GameDataTest, EveryKeyADocumentRestoresIsLoadedUnderTheSameNameOrBelongsToAnotherScreen) {
    // A document with a different number in every integer, restored, then loaded.
    json document = storedDocument();
    // A running number makes each integer unique, so two keys swapped between restoring and
    // loading would show up as a mismatch. Starting at 100 keeps clear of small defaults such as
    // 0, 1 and 2.
    int number = 100;
    for (auto& [name, value] : document.items()) {
        // Text members match neither branch and keep their value, because from_json refuses a
        // number in their place.
        if (value.is_number()) {
            value = number++;
        } else if (value.is_array()) {
            for (json& element : value) {
                element = number++;
            }
        }
    }
    GameData restored;
    from_json(document, restored);
    GameData::setServerData(&restored);
    // Has to follow the restore: it loads the progress from the store, and forEachProgressValue
    // then reports what was loaded under each key.
    DataManager::loadingLocalData();
    std::map<std::string, int> loaded;
    DataManager::forEachProgressValue([&loaded](const std::string& key, int value) { loaded[key] = value; });

    // What the document carries beyond the progress: the daily login, the UI tutorial, the card
    // flips, and the unlock keys of its odd numbering that no progress value reads.
    const std::set<std::string> elsewhere = {"LOGINDAYS",           "UISTAGE",
                                             "CHENGJIU_GET_0",      "CHENGJIU_COMPLETE_0",
                                             "HERO_UP_SKIN1_JIHUO", "HERO_DOWN_SKIN1_JIHUO"};
    int checked = 0;
    for (const eng::KeyValueStore::Entry& entry : store().entries()) {
        // Skips entries that hold no integer, the keys listed above, and whatever starts with
        // FANPAI; rfind with position 0 matches only at the start of the key.
        if (!entry.intValue || elsewhere.count(entry.key) || entry.key.rfind("FANPAI", 0) == 0) {
            continue;
        }
        // Has to come before the lookup below, since operator[] would insert a 0 for a missing key
        // and hide the real cause.
        ASSERT_TRUE(loaded.count(entry.key)) << entry.key << " is restored but never loaded";
        EXPECT_EQ(loaded[entry.key], *entry.intValue) << entry.key;
        ++checked;
    }
    // Without this the test would pass on an empty store, where the loop checks nothing.
    EXPECT_GT(checked, 0);
}

TEST_F(GameDataTest, KeysOutsideTheDocumentNeverTravel) {
    // Taken before the writes, so one comparison at the end covers all the keys together.
    const json fresh = storedDocument();
    // Achievement 10, the card flips of scene 5 and of one-digit numbers, the stars, and the
    // progress keys the document leaves out.
    for (const char* key :
         {"CHENGJIU_GET_10", "CHENGJIU_COMPLETE_10", "FANPAI50", "FANPAI5", "FANPAI48", "GUANKASTAR000",
          "GETGUOGUANJIANGLI00", "HERO_ISVIP", "DOUBLE_DAOJU", "SKILL4_JIHUO", "BING3_JIHUO", "YONGBING3_LV",
          "YONGBING5_LV", "HERO_UP_SKIN1_COUNT", "HECHENG_DAOJU1_COUNT", "CHENGJIU_KILL_COUNT",
          "CAN_PLAYSOUND", "MYPOWER"}) {
        store().setInt(key, 7);
    }
    EXPECT_EQ(storedDocument(), fresh);
}

// One stored flag appears twice in the document: HERO_UP_SKIN3_JIHUO is both taozhuang3_up_jihuo
// and element 2 of hero_up_skin_jihuo. Only the array element counts on the way back.
TEST_F(GameDataTest, SuitUnlockMembersMirrorTheFlagsAndAreNotRestored) {
    store().setInt("HERO_UP_SKIN3_JIHUO", 1);
    store().setInt("HERO_DOWN_SKIN2_JIHUO", 1);
    const json document = storedDocument();
    EXPECT_EQ(document.at("taozhuang3_up_jihuo"), 1);
    EXPECT_EQ(document.at("taozhuang2_down_jihuo"), 1);
    EXPECT_EQ(document.at("taozhuang2_up_jihuo"), 0);

    // A restore takes the flags from the unlock arrays only.
    json edited = document;
    // Makes the two copies disagree: the mirror member says 1 for suit 4 while the array says 0,
    // and the 0 must win.
    edited["taozhuang4_up_jihuo"] = 1;
    edited["hero_up_skin_jihuo"] = json::array({0, 0, 0, 0});
    // Drops the flags set above. The 1 expected for HERO_DOWN_SKIN2_JIHUO must therefore come from
    // the document, whose hero_down_skin_jihuo was left as it was.
    freshProcess();
    GameData restored;
    from_json(edited, restored);
    GameData::setServerData(&restored);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store().getInt("HERO_UP_SKIN4_JIHUO", -1), 0);
    EXPECT_EQ(store().getInt("HERO_UP_SKIN3_JIHUO", -1), 0);
    EXPECT_EQ(store().getInt("HERO_DOWN_SKIN2_JIHUO", -1), 1);
}

// One array of the given length, with the two keys on either side of the point where writing has
// to stop.
struct LengthCase {
    const char* member;
    size_t length;
    const char* lastWritten; // nullptr: nothing of the array written
    // Gets a value before the restore and must still hold it afterwards.
    const char* firstUntouched;
};

// The number of keys written is the smaller of the array's length and its usual length: 3 card
// flips write FANPAI00 to FANPAI02, while 60 stop at FANPAI47.
TEST_F(GameDataTest, ShortArraysWriteFewerKeysAndLongOnesStopAtTheirUsualLength) {
    const LengthCase cases[] = {
        {"fanpai", 3, "FANPAI02", "FANPAI03"},
        {"fanpai", 0, nullptr, "FANPAI00"},
        {"fanpai", 60, "FANPAI47", "FANPAI48"},
        {"chengjiu", 11, "CHENGJIU_GET_9", "CHENGJIU_GET_10"},
        {"daoju_lv", 2, "DAOJU2_LV", "DAOJU3_LV"},
        {"daoju_lv", 5, "DAOJU4_LV", "DAOJU5_LV"},
        {"hero_down_skin_jihuo", 9, "HERO_DOWN_SKIN4_JIHUO", "HERO_DOWN_SKIN5_JIHUO"},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " of " + std::to_string(c.length));
        freshProcess();
        // 5 differs from the 3 that fills the array, so an overwritten key, a removed one and an
        // untouched one can all be told apart.
        store().setInt(c.firstUntouched, 5);
        json document = storedDocument();
        // Replaces the whole array, including any element that had just picked up the 5 from the
        // store.
        document[c.member] = std::vector<int>(c.length, 3);
        GameData data;
        from_json(document, data);
        GameData::setServerData(&data);
        if (c.lastWritten != nullptr) {
            EXPECT_EQ(store().getInt(c.lastWritten, -1), 3);
        }
        EXPECT_EQ(store().getInt(c.firstUntouched, -1), 5);
    }
    // Nothing beyond the usual length reaches the store, whatever the array's length.
    freshProcess();
    json document = storedDocument();
    document["fanpai"] = std::vector<int>(100000, 1);
    GameData data;
    from_json(document, data);
    // Parsing keeps the array at its full length; the limit is applied only when setServerData
    // writes the keys.
    EXPECT_EQ(data.fanpai.size(), 100000u);
    GameData::setServerData(&data);
    EXPECT_FALSE(store().contains("FANPAI48"));
    EXPECT_FALSE(store().contains("FANPAI100"));
    EXPECT_EQ(store().getInt("FANPAI47", -1), 1);
}

// Each row spoils a valid document in one way. from_json must throw and leave the target as it
// was, so a caller never ends up with a half-read document.
TEST_F(GameDataTest, DocumentsWithAMissingOrMistypedMemberAreRefusedWhole) {
    const json valid = storedDocument();
    // The number rows sit right at the edges: 2147483648 is one above the largest 32-bit integer
    // and -2147483649 one below the smallest. A float is refused even when it is whole, as 2.0 is.
    const std::pair<const char*, std::function<void(json&)>> cases[] = {
        {"missing member", [](json& d) { d.erase("heroLv"); }},
        {"missing array", [](json& d) { d.erase("fanpai"); }},
        {"missing text", [](json& d) { d.erase("last_login_date"); }},
        {"float", [](json& d) { d["heroLv"] = 1.5; }},
        {"whole float", [](json& d) { d["heroLv"] = 2.0; }},
        {"number as text", [](json& d) { d["heroJinbi"] = "99999"; }},
        {"boolean", [](json& d) { d["skill2_jihuo"] = true; }},
        {"null", [](json& d) { d["passedLevel"] = nullptr; }},
        {"above 32 bits", [](json& d) { d["heroJinbi"] = 2147483648LL; }},
        {"below 32 bits", [](json& d) { d["heroJinbi"] = -2147483649LL; }},
        {"huge unsigned", [](json& d) { d["heroJinbi"] = 18446744073709551615ULL; }},
        {"array as number", [](json& d) { d["fanpai"] = 0; }},
        {"array element float", [](json& d) { d["chengjiu"][3] = 0.5; }},
        {"array element text", [](json& d) { d["daoju_lv"][0] = "1"; }},
        {"array element nested", [](json& d) { d["daoju_lv"][0] = json::array({1}); }},
        {"text as number", [](json& d) { d["last_login_date"] = 19000101; }},
        {"mirror member as text", [](json& d) { d["taozhuang4_down_jihuo"] = "0"; }},
        {"not an object", [](json& d) { d = json::array({d}); }},
    };
    // Gives the target a level that is neither the default 1 nor the 30 put into the document, so
    // the check on heroLv shows which source won. The valid document was taken before this and
    // isn't affected.
    store().setInt("HEROLV", 12);
    for (const auto& [name, mutate] : cases) {
        SCOPED_TRACE(name);
        json document = valid;
        document["heroLv"] = 30; // a readable part that must not leak through
        // Runs after heroLv is set, so the rows that erase or replace heroLv itself have the last
        // word.
        mutate(document);
        GameData target;
        // The base class of the library's exceptions, so missing members, wrong types and values
        // out of range may each throw their own kind.
        EXPECT_THROW(from_json(document, target), json::exception);
        EXPECT_EQ(target.heroLv, 12);
        // Extends the check from heroLv to the whole object: a target that was partly filled
        // before the throw would differ from the store.
        EXPECT_EQ(documentOf(target), storedDocument());
    }
}

// The accepting side of the refusals above: both limits belong to the range, and a name the
// document doesn't know is no reason to refuse it.
TEST_F(GameDataTest, IntegersAtThe32BitLimitsAndUnknownMembersAreAccepted) {
    json document = storedDocument();
    document["heroJinbi"] = 2147483647;
    document["heroExp"] = -2147483648LL;
    document["someday"] = "a member of a later version";
    GameData data;
    from_json(document, data);
    EXPECT_EQ(data.heroJinbi, 2147483647);
    // Written as a subtraction because 2147483648 doesn't fit an int, so the literal with a minus
    // sign would have a wider type.
    EXPECT_EQ(data.heroExp, -2147483647 - 1);
}

// Counts the writes made outside a batch, and the outermost batches opened.
class BatchWatchingStore : public eng::MemoryStore {
public:
    // Each override does its counting and then forwards to MemoryStore, so the store still works
    // as usual while it is watched.
    void setInt(std::string_view key, int value) override;
    void setText(std::string_view key, const std::string& value) override;
    void remove(std::string_view key) override;
    void beginBatch() override;
    void commitBatch() override;

    int writesOutsideBatch = 0;
    int outermostBatches = 0;

private:
    // Called by the three changing methods before they forward; a removal counts as a write too.
    void write();
    // The number of batches open now; 0 means that a write stands alone.
    int depth_ = 0;
};

void BatchWatchingStore::setInt(std::string_view key, int value) {
    write();
    MemoryStore::setInt(key, value);
}

void BatchWatchingStore::setText(std::string_view key, const std::string& value) {
    write();
    MemoryStore::setText(key, value);
}

void BatchWatchingStore::remove(std::string_view key) {
    write();
    MemoryStore::remove(key);
}

void BatchWatchingStore::beginBatch() {
    // Only the step from 0 to 1 counts. A batch opened inside another raises the depth to 2 and is
    // no new transaction.
    if (depth_++ == 0) {
        ++outermostBatches;
    }
    MemoryStore::beginBatch();
}

void BatchWatchingStore::commitBatch() {
    // Relies on each commit having its own beginBatch; the depth is back at 0 only when the
    // outermost batch is committed.
    --depth_;
    MemoryStore::commitBatch();
}

void BatchWatchingStore::write() {
    if (depth_ == 0) {
        ++writesOutsideBatch;
    }
}

TEST_F(GameDataTest, RestoreAndClearAreEachOneTransaction) {
    auto watching = std::make_unique<BatchWatchingStore>();
    // Services takes ownership in the next statement, so this plain pointer is the test's way to
    // the counters. It is valid only as long as this store stays installed.
    BatchWatchingStore* watched = watching.get();
    eng::Services::setStore(std::move(watching));

    GameData data;
    GameData::setServerData(&data);
    EXPECT_EQ(watched->writesOutsideBatch, 0);
    EXPECT_EQ(watched->outermostBatches, 1);
    // Shows that the restore really wrote something; with no writes at all the zero above would
    // mean nothing.
    EXPECT_GT(storedKeys().size(), 100u);

    GameData::clearUserInfo();
    EXPECT_EQ(watched->writesOutsideBatch, 0);
    // The counters are never reset, so 2 is the one batch of the restore plus one for the
    // clearing.
    EXPECT_EQ(watched->outermostBatches, 2);
}

TEST_F(GameDataTest, ClearingRemovesTheAccountAndTheDocumentsKeysAndNothingElse) {
    GameData data;
    // Writes the document's keys with their defaults, so that clearing has something to remove.
    GameData::setServerData(&data);
    // The account key isn't part of the document and is left out of the list below, so it has to
    // be gone at the end.
    store().setInt("uid", 42);
    // Many of these are close neighbours of keys that are removed: CHENGJIU_GET_10 follows
    // CHENGJIU_GET_9, and HERO_UP_SKIN1_COUNT differs from HERO_UP_SKIN1_JIHUO only in its ending.
    // Clearing by prefix would take them along.
    const std::vector<std::string> outside = {
        "BING3_JIHUO",
        "CAN_PLAYSOUND",
        "CHENGJIU_COMPLETE_10",
        "CHENGJIU_GET_10",
        "FANPAI50",
        "FANPAI57",
        "GUANKASTAR000",
        "GUANKASTAR572",
        "HERO_ISVIP",
        "HERO_UP_SKIN1_COUNT",
        "MYRANKING",
        "PHNAME3",
        "SKILL4_JIHUO",
        "YONGBING5_LV",
        "CHENGJIU_KILL_COUNT",
        "DOUBLE_DAOJU",
        "HECHENG_DAOJU2_COUNT",
    };
    for (const std::string& key : outside) {
        store().setInt(key, 1);
    }
    GameData::clearUserInfo();
    std::vector<std::string> expected = outside;
    // The comparison of the two vectors depends on order, and the list above isn't fully sorted.
    std::sort(expected.begin(), expected.end());
    // Equality works both ways: a document key left behind fails the test just as a lost outside
    // key does.
    EXPECT_EQ(storedKeys(), expected);
}

} // namespace

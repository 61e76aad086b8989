/*
 * Moves the player's progress between the store's keys, a GameData object and a JSON document. One
 * table, kMembers, ties each document member to its field and its key or run of keys, and the
 * loops over that table do the reading, writing, clearing and converting. On the way out, the
 * constructor fills an object from the store and getUploadBody wraps it as text; on the way in,
 * from_json checks a document and setServerData writes it to the store. The progress variables in
 * memory are not touched here, so a caller reloads them after a change, as DataManager does with
 * loadingLocalData.
 */
#include "game/data/GameData.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/ProgressKeys.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// Says which field pointer of a row is set and how the loops treat it. Mirror behaves like Int
// when the store is read and the document is built or parsed, but is skipped when the store is
// written or cleared.
enum class Kind { Int, Array, Text, Mirror };

// One member of the document and the key (or run of keys) it is built from: a row of the key
// table, with its number for one member of a family. An array's element i is the family's
// member with the number i + firstNumber, or for "fanpai" the two digits of i.
struct Member {
    // The member's name in the JSON document. from_json demands each one, so a renamed member
    // makes documents stored under the former name unreadable.
    const char* name;
    Kind kind;
    // Of the three field pointers only the one that fits the kind is set: intField for Int and
    // Mirror, arrayField for Array, textField for Text. The other two are null and must not be
    // followed.
    int GameData::*intField;
    std::vector<int> GameData::*arrayField;
    std::string GameData::*textField;
    const ProgressKey* key;
    // Used by keyOf alone; 0 for arrays, whose keys come from elementKey, and for keys outside a
    // numbered family.
    int number;
    // How many elements are read and cleared, and the most that are written. It is fixed by the
    // table, whatever length a document's array has; 0 for rows that are not arrays.
    int usualSize;
    int firstNumber;
    bool twoDigits;
    // Clearing names each of these keys in the log.
    bool logDelete;
};

// The values are matched to Member's fields by position, here and in the other builders, so a
// field added to or moved within Member has to be followed in all four.
constexpr Member intMember(const char* name, int GameData::*field, const ProgressKey& key, int number = 0) {
    return {name, Kind::Int, field, nullptr, nullptr, &key, number, 0, 0, false, false};
}

// Sent for the reader's sake, read from the unlock flag it names; never restored or cleared
// on its own (the unlock arrays own those keys).
constexpr Member mirrorMember(const char* name, int GameData::*field, const ProgressKey& key, int number) {
    return {name, Kind::Mirror, field, nullptr, nullptr, &key, number, 0, 0, false, false};
}

// The two flags arrive as logDelete, twoDigits, but Member declares twoDigits first, so the list
// below swaps them. Both are bool, and a mix-up would compile silently.
constexpr Member arrayMember(const char* name, std::vector<int> GameData::*field, const ProgressKey& key,
                             int usualSize, int firstNumber, bool logDelete = false, bool twoDigits = false) {
    return {name, Kind::Array, nullptr,     field,     nullptr,  &key,
            0,    usualSize,   firstNumber, twoDigits, logDelete};
}

constexpr Member textMember(const char* name, std::string GameData::*field, const ProgressKey& key) {
    return {name, Kind::Text, nullptr, nullptr, field, &key, 0, 0, 0, false, false};
}

// The document, member by member, in the order the store is read, written and cleared.
// Stored documents rely on the odd numbering of some arrays: "chengjiu" and
// "chengjiu_complete" count from suffix 0, the suit-unlock arrays start at suit number 1
// (which the progress never sets), and "fanpai" element i is the two-digit key of i.
const Member kMembers[] = {
    intMember("heroLv", &GameData::heroLv, Key::HEROLV),
    intMember("heroExp", &GameData::heroExp, Key::HEROEXP),
    intMember("heroXueping", &GameData::heroXueping, Key::HEROXUEPING),
    intMember("heroJinbi", &GameData::heroJinbi, Key::HEROJINBI),
    intMember("skill2_jihuo", &GameData::skill2_jihuo, Key::SKILL_JIHUO, 2),
    intMember("skill3_jihuo", &GameData::skill3_jihuo, Key::SKILL_JIHUO, 3),
    intMember("skill1_lv", &GameData::skill1_lv, Key::SKILL_LV, 1),
    intMember("skill2_lv", &GameData::skill2_lv, Key::SKILL_LV, 2),
    intMember("skill3_lv", &GameData::skill3_lv, Key::SKILL_LV, 3),
    intMember("weapon1_lv", &GameData::weapon1_lv, Key::WEAPON_LV, 1),
    intMember("weapon2_lv", &GameData::weapon2_lv, Key::WEAPON_LV, 2),
    intMember("weapon3_lv", &GameData::weapon3_lv, Key::WEAPON_LV, 3),
    intMember("weapon4_lv", &GameData::weapon4_lv, Key::WEAPON_LV, 4),
    intMember("weapon2_jihuo", &GameData::weapon2_jihuo, Key::WEAPON_JIHUO, 2),
    intMember("weapon3_jihuo", &GameData::weapon3_jihuo, Key::WEAPON_JIHUO, 3),
    intMember("weapon4_jihuo", &GameData::weapon4_jihuo, Key::WEAPON_JIHUO, 4),
    intMember("passedLevel", &GameData::passedLevel, Key::PASSED_LEVEL),
    intMember("bf_year", &GameData::bf_year, Key::BFYEAR),
    intMember("bf_month", &GameData::bf_month, Key::BFMONTH),
    intMember("bf_day", &GameData::bf_day, Key::BFDAY),
    intMember("task1_need_guide", &GameData::task1_need_guide, Key::TASK_NEED_GUIDE, 1),
    intMember("task2_need_guide", &GameData::task2_need_guide, Key::TASK_NEED_GUIDE, 2),
    intMember("task3_need_guide", &GameData::task3_need_guide, Key::TASK_NEED_GUIDE, 3),
    intMember("bing2_jihuo", &GameData::bing2_jihuo, Key::BING2_JIHUO),
    intMember("bing4_jihuo", &GameData::bing4_jihuo, Key::BING4_JIHUO),
    intMember("bing1_lv", &GameData::bing1_lv, Key::YONGBING_LV, 1),
    intMember("bing2_lv", &GameData::bing2_lv, Key::YONGBING_LV, 2),
    intMember("bing4_lv", &GameData::bing4_lv, Key::YONGBING_LV, 4),
    intMember("taozhuang_up_type", &GameData::taozhuang_up_type, Key::HERO_UP_SKIN_TYPE),
    intMember("taozhuang_down_type", &GameData::taozhuang_down_type, Key::HERO_DOWN_SKIN_TYPE),
    mirrorMember("taozhuang2_up_jihuo", &GameData::taozhuang2_up_jihuo, Key::HERO_UP_SKIN_JIHUO, 2),
    mirrorMember("taozhuang2_down_jihuo", &GameData::taozhuang2_down_jihuo, Key::HERO_DOWN_SKIN_JIHUO, 2),
    mirrorMember("taozhuang3_up_jihuo", &GameData::taozhuang3_up_jihuo, Key::HERO_UP_SKIN_JIHUO, 3),
    mirrorMember("taozhuang3_down_jihuo", &GameData::taozhuang3_down_jihuo, Key::HERO_DOWN_SKIN_JIHUO, 3),
    mirrorMember("taozhuang4_up_jihuo", &GameData::taozhuang4_up_jihuo, Key::HERO_UP_SKIN_JIHUO, 4),
    mirrorMember("taozhuang4_down_jihuo", &GameData::taozhuang4_down_jihuo, Key::HERO_DOWN_SKIN_JIHUO, 4),
    intMember("taozhuang1_up_lv", &GameData::taozhuang1_up_lv, Key::HERO_UP_SKIN_LV, 1),
    intMember("taozhuang1_down_lv", &GameData::taozhuang1_down_lv, Key::HERO_DOWN_SKIN_LV, 1),
    intMember("taozhuang2_up_lv", &GameData::taozhuang2_up_lv, Key::HERO_UP_SKIN_LV, 2),
    intMember("taozhuang2_down_lv", &GameData::taozhuang2_down_lv, Key::HERO_DOWN_SKIN_LV, 2),
    intMember("taozhuang3_up_lv", &GameData::taozhuang3_up_lv, Key::HERO_UP_SKIN_LV, 3),
    intMember("taozhuang3_down_lv", &GameData::taozhuang3_down_lv, Key::HERO_DOWN_SKIN_LV, 3),
    intMember("taozhuang4_up_lv", &GameData::taozhuang4_up_lv, Key::HERO_UP_SKIN_LV, 4),
    intMember("taozhuang4_down_lv", &GameData::taozhuang4_down_lv, Key::HERO_DOWN_SKIN_LV, 4),
    arrayMember("daoju_jihuo", &GameData::daoju_jihuo, Key::DAOJU_COUNT, 4, 1),
    arrayMember("daoju_lv", &GameData::daoju_lv, Key::DAOJU_LV, 4, 1),
    intMember("daoju_active", &GameData::daoju_active, Key::DAOJU_ACTIVE),
    arrayMember("suipian_count", &GameData::suipian_count, Key::SUIPIAN_COUNT, 4, 1, true),
    intMember("taozhuang2_up_count", &GameData::taozhuang2_up_count, Key::HERO_UP_SKIN_COUNT, 2),
    intMember("taozhuang3_up_count", &GameData::taozhuang3_up_count, Key::HERO_UP_SKIN_COUNT, 3),
    intMember("taozhuang4_up_count", &GameData::taozhuang4_up_count, Key::HERO_UP_SKIN_COUNT, 4),
    intMember("taozhuang2_down_count", &GameData::taozhuang2_down_count, Key::HERO_DOWN_SKIN_COUNT, 2),
    intMember("taozhuang3_down_count", &GameData::taozhuang3_down_count, Key::HERO_DOWN_SKIN_COUNT, 3),
    intMember("taozhuang4_down_count", &GameData::taozhuang4_down_count, Key::HERO_DOWN_SKIN_COUNT, 4),
    textMember("last_login_date", &GameData::last_login_date, Key::LOGINDATE),
    intMember("logindays", &GameData::logindays, Key::LOGINDAYS),
    intMember("ui_state", &GameData::ui_state, Key::UISTAGE),
    arrayMember("chengjiu", &GameData::chengjiu, Key::CHENGJIU_GET, 10, 0, true),
    arrayMember("chengjiu_complete", &GameData::chengjiu_complete, Key::CHENGJIU_COMPLETE, 10, 0),
    arrayMember("hero_up_skin_jihuo", &GameData::hero_up_skin_jihuo, Key::HERO_UP_SKIN_JIHUO, 4, 1),
    arrayMember("hero_down_skin_jihuo", &GameData::hero_down_skin_jihuo, Key::HERO_DOWN_SKIN_JIHUO, 4, 1),
    arrayMember("fanpai", &GameData::fanpai, Key::FANPAI, 48, 0, true, true),
};

// Stops the build when a row is added or lost by accident. Adding one on purpose also tightens
// from_json: a document without the new member is then refused whole.
static_assert(std::size(kMembers) == 62);

// The key of an Int, Text or Mirror row. For an Array row it would ask for number 0 whatever the
// element, so those go through elementKey.
std::string keyOf(const Member& member) {
    return member.key->at(member.number).str();
}

// Maps an array index to its key. Element 0 of "daoju_lv" (firstNumber 1) takes number 1, element
// 0 of "chengjiu" (firstNumber 0) takes number 0, and element 17 of "fanpai" takes the digits 1
// and 7. With 48 elements the last "fanpai" pair is 4 and 7, so the first part stays a single
// digit.
std::string elementKey(const Member& member, int index) {
    if (member.twoDigits) {
        return member.key->at(index / 10, index % 10).str();
    }
    return member.key->at(index + member.firstNumber).str();
}

// Documents come from the network: only integers that fit in 32 bits are accepted, never a
// float, a boolean or text that looks like a number.
int toInt32(const json& value, const char* name) {
    // Unsigned has to be tested first, because the library also counts an unsigned number as an
    // integer. Read as a signed 64-bit value, 18446744073709551615 would turn into -1 and pass the
    // range check. Here 2147483648 already fails the inner test and falls through to the throw.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)) {
            return static_cast<int>(value.get<std::uint64_t>());
        }
    } else if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        if (number >= INT_MIN && number <= INT_MAX) {
            return static_cast<int>(number);
        }
    }
    // A type_error is a json::exception, so applyDocument catches it together with the
    // out_of_range that at() throws for a missing member.
    throw json::type_error::create(302, std::string("\"") + name + "\" is not a 32-bit integer", &value);
}

} // namespace

// A new object is already a snapshot of the store, so the store service must be available before
// one is created. The object applyDocument parses into therefore starts with local values, which a
// successful from_json replaces row by row.
GameData::GameData() {
    initWithLocalData();
}

void GameData::initWithLocalData() {
    eng::KeyValueStore& store = eng::Services::store();
    for (const Member& member : kMembers) {
        switch (member.kind) {
        case Kind::Int:
        case Kind::Mirror:
            // The row's default stands in for an absent key, so a fresh install still gives a
            // complete document.
            this->*member.intField = store.getInt(keyOf(member), member.key->defaultValue);
            break;
        case Kind::Array: {
            std::vector<int>& array = this->*member.arrayField;
            // Sets the length before the loop indexes into the array, and drops whatever an
            // earlier fill or a parsed document left there.
            array.assign(static_cast<size_t>(member.usualSize), member.key->defaultValue);
            for (int i = 0; i < member.usualSize; ++i) {
                array[static_cast<size_t>(i)] = store.getInt(elementKey(member, i), member.key->defaultValue);
            }
            break;
        }
        case Kind::Text:
            this->*member.textField = store.getText(keyOf(member), member.key->defaultText);
            break;
        }
    }
}

// The document is serialized twice: first to text of its own, then as the string "value" inside
// the body. A document {"heroLv":3} thus travels as "{\"heroLv\":3}", with its quotes escaped, and
// the receiver has to parse that string again. The -1 keeps both on one line without indentation.
std::string GameData::getUploadBody(const GameData& document, int uid) {
    // nlohmann's objects keep their members sorted by name, which is the order the service
    // expects; invalid UTF-8 from the store is replaced rather than thrown on.
    const json body = {
        {"gameId", kCloudGameId},
        {"key", kCloudDocumentKey},
        {"uid", uid},
        {"value", json(document).dump(-1, ' ', false, json::error_handler_t::replace)},
    };
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Writes a document's values over the store's keys; null changes nothing. It expects a document
// that from_json has accepted in full, since nothing is checked again here except array lengths.
void GameData::setServerData(const GameData* document) {
    if (document == nullptr) {
        return;
    }
    eng::KeyValueStore& store = eng::Services::store();
    // Lives until the function returns, so every write below falls within one batch.
    eng::StoreBatch batch(store);
    for (const Member& member : kMembers) {
        switch (member.kind) {
        case Kind::Int:
            store.setInt(keyOf(member), document->*member.intField);
            break;
        case Kind::Array: {
            // A shorter array writes fewer keys; a longer one stops at the usual length, so
            // a document cannot reach keys outside itself ("CHENGJIU_GET_10", "FANPAI48").
            const std::vector<int>& array = document->*member.arrayField;
            // from_json accepts any array length, so the limit is applied here. A "fanpai" of 50
            // elements writes 48 keys; a "chengjiu" of 3 writes 3, and the other seven keys keep
            // what the store held.
            const int count = std::min(static_cast<int>(array.size()), member.usualSize);
            for (int i = 0; i < count; ++i) {
                store.setInt(elementKey(member, i), array[static_cast<size_t>(i)]);
            }
            break;
        }
        case Kind::Text:
            store.setText(keyOf(member), document->*member.textField);
            break;
        // The key is written by the unlock array instead: "taozhuang2_up_jihuo" names the same key
        // as element 1 of "hero_up_skin_jihuo" (1 + firstNumber 1 = 2). If a document's two values
        // differ, the array's counts.
        case Kind::Mirror:
            break;
        }
    }
}

// Removes the account id and the keys the table names, so that later reads fall back to the
// defaults. Keys without a row stay. Values already loaded in memory are unaffected.
void GameData::clearUserInfo() {
    eng::KeyValueStore& store = eng::Services::store();
    eng::StoreBatch batch(store);
    // The id is no member of the document, so no row of the table would remove it.
    store.remove(Key::UID.name);
    for (const Member& member : kMembers) {
        switch (member.kind) {
        case Kind::Int:
        case Kind::Text:
            store.remove(keyOf(member));
            break;
        case Kind::Array:
            // Runs over the usual size, as there is no object here to ask for a length;
            // setServerData never writes an element beyond it.
            for (int i = 0; i < member.usualSize; ++i) {
                const std::string key = elementKey(member, i);
                if (member.logDelete) {
                    ENG_LOG_DEBUG("delete pai:%s", key.c_str());
                }
                store.remove(key);
            }
            break;
        case Kind::Mirror:
            break;
        }
    }
}

std::string GameData::IntToStr(int value) {
    return std::to_string(value);
}

// Called by the library when getUploadBody converts the document with json(document). Mirrors are
// included, because from_json requires them as well.
void to_json(nlohmann::json& j, const GameData& document) {
    j = json::object();
    for (const Member& member : kMembers) {
        switch (member.kind) {
        case Kind::Int:
        case Kind::Mirror:
            j[member.name] = document.*member.intField;
            break;
        case Kind::Array:
            j[member.name] = document.*member.arrayField;
            break;
        case Kind::Text:
            j[member.name] = document.*member.textField;
            break;
        }
    }
}

// Strict about what the table names and indifferent to the rest: a missing member or a wrong type
// throws, while members without a row are ignored.
void from_json(const nlohmann::json& j, GameData& document) {
    // Also catches text that was not JSON at all: applyDocument parses without exceptions, which
    // yields a discarded value, and that is not an object.
    if (!j.is_object()) {
        throw json::type_error::create(302, "the document is not an object", &j);
    }
    // Read into a copy, so that a document that fails half-way leaves nothing behind.
    GameData read = document;
    for (const Member& member : kMembers) {
        const json& value = j.at(member.name);
        switch (member.kind) {
        case Kind::Int:
        case Kind::Mirror:
            // A mirror must be present and valid like any other member, even though setServerData
            // never writes it.
            read.*member.intField = toInt32(value, member.name);
            break;
        case Kind::Array: {
            if (!value.is_array()) {
                throw json::type_error::create(302, std::string("\"") + member.name + "\" is not an array",
                                               &value);
            }
            std::vector<int>& array = read.*member.arrayField;
            // The copy still holds the elements it was made with. Without this, four local values
            // followed by four from the document would make eight, and setServerData would write
            // back the first four, the local ones.
            array.clear();
            array.reserve(value.size());
            for (const json& element : value) {
                array.push_back(toInt32(element, member.name));
            }
            break;
        }
        case Kind::Text:
            if (!value.is_string()) {
                throw json::type_error::create(302, std::string("\"") + member.name + "\" is not text",
                                               &value);
            }
            read.*member.textField = value.get<std::string>();
            break;
        }
    }
    // Reached only once every row has been read, so the caller's object changes completely or not
    // at all.
    document = std::move(read);
}

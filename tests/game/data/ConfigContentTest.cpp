// Checks the shipped configuration against the rules the game relies on: every table and key the loaders
// read, task counts and dialogue lengths inside the tables' room, waves that only send units with a record,
// main and sub-tasks that can actually be fulfilled, and texts the dialogue typing can cut safely.
#include "engine/core/Log.h"
#include "engine/io/Plist.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// These limits are stated here because only engine headers are included; a change to the game's
// table sizes has to be repeated by hand.
constexpr int kScenes = 6;
constexpr int kTasksPerScene = 8;
// Upper limit for a talk record's MAX, so a dialogue has one to eight lines.
constexpr int kDialogueRoom = 8;
// Serves twice: as the ceiling for the level of the fifth star and as the exact parameter of
// CHENGJIU8.
constexpr int kTopLevel = 90;

// Int asks for a value stored as an integer; Text asks for a string that is also not empty.
enum class Kind { Int, Text };
struct Field {
    std::string key;
    Kind kind;
};
using Layout = std::vector<Field>;

// Keeps the keys in the order given. That order matters for kDrops, whose values are compared one
// with the next.
Layout ints(std::initializer_list<const char*> keys) {
    Layout out;
    for (const char* k : keys) {
        out.push_back({k, Kind::Int});
    }
    return out;
}

Layout texts(std::initializer_list<const char*> keys) {
    Layout out;
    for (const char* k : keys) {
        out.push_back({k, Kind::Text});
    }
    return out;
}

// A numbered key family: prefix + from ... prefix + to.
Layout numbered(const std::string& prefix, int from, int to, Kind kind) {
    // Both ends are included: numbered("NPC", 1, 14, Kind::Int) yields NPC1 to NPC14. A from above
    // to yields an empty layout.
    Layout out;
    for (int i = from; i <= to; ++i) {
        out.push_back({prefix + std::to_string(i), kind});
    }
    return out;
}

// Takes the left side by value, so the copy grows and the shared layout constants stay as they
// are. Repeated keys are not merged.
Layout operator+(Layout a, const Layout& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The layouts are built at start-up in the order they are written, so each one must stand below
// the layouts it is added from.
const Layout kUnitHead = ints({"ID"}) + texts({"NAME", "INTRO"}) + ints({"TYPE", "HP", "ATTACK", "DEFENCE"});
// The order is part of the rule: the armature and drop test walks these keys as rising bounds, so
// sorting or regrouping them changes what it checks.
const Layout kDrops =
    ints({"GAILV_JINTIAO", "GAILV_MANTOU", "GAILV_SKIN_WEIHU_SHANG", "GAILV_SKIN_TEZHAN_SHANG",
          "GAILV_SKIN_ZHANSHEN_XIA", "GAILV_SUIPIAN_WANGYUANJING", "GAILV_SUIPIAN_DUN",
          "GAILV_SUIPIAN_BISHOU", "GAILV_SUIPIAN_CHUI"});
// Used as it stands for kinds 1 to 5, which have no drops; kEnemy adds the drops for kinds 11 to
// 15 and 21 to 25.
const Layout kTroop = kUnitHead + ints({"DISTANCE", "EXP", "HP_LV", "ATTACK_LV", "DEFENCE_LV"});
const Layout kEnemy = kTroop + kDrops;
// Lists the tail of kTroop again with four skill keys among it, instead of building on kTroop, so
// a key added to kTroop does not reach the bosses by itself.
const Layout kBoss = kUnitHead +
                     ints({"DISTANCE", "SKILLS", "SKILLG", "SKILLTIME", "EXP", "HP_LV", "ATTACK_LV",
                           "DEFENCE_LV", "SKILLS_LV"}) +
                     kDrops;
// Holds the fixed keys only. The ENEMY1, ENEMY2 and later wave keys depend on the record's own
// WAVE value, so the task test checks them.
const Layout kTask = ints({"SCENE", "TASK", "TASKMAX"}) + texts({"INTRO"}) +
                     ints({"GAMETYPE", "WAVEINTERVAL", "WAVE", "MAPTYPE", "2GAI3"}) +
                     texts({"ROADMAP", "BIAOTI", "BIAOTISHUOMING"}) + ints({"ZHURENWU", "CANSHU"}) +
                     texts({"SHUOMING"}) + ints({"ZIRENWU1", "ZIRENWU2", "CANSHU1", "CANSHU2"}) +
                     texts({"SHUOMING1", "SHUOMING2"});
const Layout kNamed = ints({"ID"}) + texts({"NAME", "INTRO"});
// The upgrade and star keys that both skin tables and the DAOJU records end with.
const Layout kSuitTail = ints({"JINBISHENGJI", "JINBISHENGJI_DIZENG", "BASE_STAR"});

// Unit armatures the loading screen registers; a unit whose NAME is none of them cannot be built.
const std::set<std::string> kRegisteredUnitArmatures = {
    "ani_bing11", "ani_bing12", "ani_bing13", "ani_bing14", "ani_bing15", "ani_bing16",
    "ani_bing17", "ani_bing20", "ani_bing21", "ani_boss1",  "ani_boss2",  "ani_boss3"};
// The troops screen registers these itself before it builds its display units of kinds 1, 2 and 4.
const std::set<std::string> kTroopScreenArmatures = {"ani_bing15", "ani_bing16", "ani_bing17"};

bool isBoss(int kind) {
    return kind >= 51 && kind <= 53;
}
bool isBig(int kind) {
    return kind >= 21 && kind <= 25;
}
// Overlaps isBig: a unit of kind 25 counts towards a main task of kind 2 as well as one of kind 5.
bool isGateRunner(int kind) {
    return kind == 15 || kind == 25;
}
// Accepts 11 to 15, 21 to 25 and 51 to 53. Kinds 1 to 5 have records in the same enemy file but
// are refused here, so no wave may send them.
bool isEnemySide(int kind) {
    return (kind >= 11 && kind <= 15) || isBig(kind) || isBoss(kind);
}

// Nests for two-part names: key(key("TASK", 2), 5) gives TASK25. The two numbers have no
// separator, so the names stay distinct only while scene and task are single digits.
std::string key(const std::string& prefix, int n) {
    return prefix + std::to_string(n);
}

// The dialogue is typed three bytes at a time, so every character must be exactly three bytes long.
bool allThreeByteCharacters(const std::string& text) {
    // Empty text is refused as well, and the length check keeps text[i + 2] inside the string in
    // the loop below.
    if (text.empty() || text.size() % 3 != 0) {
        return false;
    }
    for (size_t i = 0; i < text.size(); i += 3) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        const auto b2 = static_cast<unsigned char>(text[i + 2]);
        // The masks ask for the UTF-8 pattern 1110xxxx 10xxxxxx 10xxxxxx. The bytes E4 BD A0 pass;
        // "abc" has a fitting length but fails, since 0x61 & 0xF0 is 0x60.
        if ((lead & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) {
            return false;
        }
    }
    return true;
}

// Each number comes from two digits, so both range from 0 to 99; a count of 0 parses and has to be
// refused by the caller.
struct Group {
    int kind;
    int count;
};

// Cuts a wave or road text into its four-digit groups; false when it holds anything but whole groups of
// digits (the loader would turn other characters into code arithmetic).
bool parseGroups(const std::string& text, std::vector<Group>& out) {
    // Cleared before the checks, so a caller that ignores a false result finds an empty list and
    // not the groups of the previous text. unitsOf depends on this.
    out.clear();
    if (text.empty() || text.size() % 4 != 0 || !std::all_of(text.begin(), text.end(), ::isdigit)) {
        return false;
    }
    for (size_t i = 0; i < text.size(); i += 4) {
        // The first two digits are the kind, the last two the count: "11051502" becomes {11, 5}
        // and {15, 2}. Leading zeros are harmless because stoi reads base ten by default.
        out.push_back({std::stoi(text.substr(i, 2)), std::stoi(text.substr(i + 2, 2))});
    }
    return true;
}

// Counts error messages for as long as it lives. The log keeps a pointer to this very object, so
// it must not be copied or moved, and the destructor withdraws the sink before the object goes. It
// passes null and not an earlier sink, so two counters must not be nested.
class LogErrorCounter {
public:
    LogErrorCounter() { eng::setLogSink(&LogErrorCounter::sink, this); }
    ~LogErrorCounter() { eng::setLogSink(nullptr, nullptr); }
    int errors() const { return errors_; }

private:
    static void sink(eng::LogLevel level, const char*, void* user) {
        if (level == eng::LogLevel::Error) {
            ++static_cast<LogErrorCounter*>(user)->errors_;
        }
    }
    int errors_ = 0;
};

// Parses the files once for the whole suite and lets the tests share the result. They only read it
// through file() and task(), so no test depends on another having run first.
class ConfigContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must be created before the loop, so that errors logged while reading are counted.
        LogErrorCounter counter;
        for (const char* name : {"hero", "enemy", "task", "talk", "weapon", "skill", "skin", "daojusuipian",
                                 "chengjiu", "paihang", "guide", "misc", "ui_guide"}) {
            // A name has to be in this list before a test can ask file() for it.
            files()[name] = eng::Value(
                eng::readPlistFile(std::string(STONEWAKE_TEST_ASSETS) + "/config/" + name + ".xml"));
        }
        // Copied out because the counter ends with this function, while the tests look at the
        // number later.
        readErrors() = counter.errors();
    }

    static std::map<std::string, eng::Value>& files() {
        static std::map<std::string, eng::Value> loaded;
        return loaded;
    }
    static int& readErrors() {
        static int errors = 0;
        return errors;
    }
    // at() throws for a name that was never loaded, so a misspelt file name cannot quietly add an
    // empty entry as operator[] would.
    static const eng::Value& file(const std::string& name) { return files().at(name); }
    // Scene and task count from 1, as in the file's keys: task(3, 8) reads TASK38.
    static const eng::Value& task(int s, int t) { return file("task")[key(key("TASK", s), t)]; }

    // Every unit a task's waves send, in wave order.
    static std::vector<int> unitsOf(const eng::Value& rec) {
        std::vector<int> units;
        std::vector<Group> groups;
        for (int w = 1; w <= rec["WAVE"].asInt(); ++w) {
            // The result is not checked: a wave text that cannot be cut leaves groups empty and
            // adds no units. The task test is the one that reports such a text.
            parseGroups(rec[key("ENEMY", w)].asString(), groups);
            for (const Group& g : groups) {
                // Adds one entry per unit, not per group: the text "1103" adds 11 three times. The
                // size of the result is therefore the number of units the task sends.
                units.insert(units.end(), g.count, g.kind);
            }
        }
        return units;
    }
};

// Gathers every record with its layout first and checks them in one loop at the end, so a new key
// or record needs only a new entry in the list.
TEST_F(ConfigContent, EveryFileHoldsEveryDictionaryWithEveryKeyOfItsRecord) {
    EXPECT_EQ(readErrors(), 0) << "a configuration file is missing or malformed";

    // file can be a bare pointer because each entry passes a literal or a literal's address; dict
    // owns its text because key() returns a temporary string.
    struct Table {
        const char* file;
        std::string dict;
        Layout layout;
    };
    std::vector<Table> tables = {
        {"hero", "HERO1",
         ints({"ID"}) + texts({"NAME"}) +
             ints({"TYPE",
                   "HP",
                   "ATTACK",
                   "DEFENCE",
                   "BIGHITG",
                   "LV1",
                   "SPEED",
                   "INTERVAL",
                   "RELIFETIME",
                   "RELIFEHP",
                   "BING_CD",
                   "HP_LV",
                   "ATTACK_LV",
                   "DEFENCE_LV",
                   "BIGHITG_LV",
                   "ZHAN_ATTACK_SCALE",
                   "HP_UP_SCALE",
                   "CHENGMEN_WO_SCALE",
                   "CHENGMEN_DI_SCALE",
                   "ZHANLI_HP_SCALE",
                   "ZHANLI_ATTACK_SCALE",
                   "ZHANLI_DEFENCE_SCALE",
                   "BASE_STAR"})},
        {"chengjiu", "PAIHANG", numbered("NPC", 1, 14, Kind::Int)},
        {"paihang", "SCORE", numbered("score", 1, 14, Kind::Int)},
        {"paihang", "NAME", numbered("Name", 0, 30, Kind::Text)},
        {"guide", "GUIDE_TEXT",
         texts({"TEXT_JINTIAO_GET", "TEXT_MANTOU_GET", "TEXT_SUIPIAN_GET", "TEXT_TASK1_HERO_MOVE",
                "TEXT_TASK1_HERO_ATTACK", "TEXT_TASK1_HERO_SKILL1", "TEXT_TASK1_HERO_SKILL2",
                "TEXT_TASK1_HERO_SKILL3", "TEXT_TASK1_HERO_ZHAN", "TEXT_TASK1_ZHAN_HUADONG", "TEXT_CLICK_OK",
                "TEXT_TASK3_WEAPON3_KEYCODE", "TEXT_TASK3_WEAPON3_CENTER", "TEXT_TASK3_BING2_KEYCODE",
                "TEXT_TASK3_BING2_CENTER", "TEXT_TASK2_GUIDE", "TEXT_TASK3_GUIDE", "TEXT_TASK2_WEAPON3",
                "TEXT_TASK3_BING2"})},
        {"guide", "GUIDE_TALK", texts({"GUIDE_TASK1_TALK_1", "GUIDE_TASK1_TALK_2", "GUIDE_TASK1_TALK_3"})},
        {"misc", "DATA",
         ints({"ENEMY_THINK", "ENEMY_HIT_INTERVAL", "JINDAI_GAILV", "TAOZI_GAILV", "JINDAI_ZENGJIA",
               "TAOZI_ZENGJIA", "STAR_JINBI_BASE", "STAR_JINBI_LV"})},
        {"misc", "MESSAGE", texts({"MESSAGE1", "MESSAGE2"})},
        {"misc", "STAR", ints({"STAR1", "STAR2", "STAR3", "STAR4", "STAR5"})},
        {"misc", "DAOJUZHUANSU", texts({"M0", "M1", "M2", "M3"})},
        {"misc", "ENEMY_POWER", ints({"ZHANLI_HP_SCALE", "ZHANLI_ATTACK_SCALE", "ZHANLI_DEFENCE_SCALE"})},
        {"misc", "MISC_STRING", texts({"DI", "CENG"})},
        {"misc", "LOADING", numbered("TIP", 1, 12, Kind::Text)},
        {"ui_guide", "GUIDE_TEXT", texts({"guide_1", "guide_2", "guide_3", "guide_4"})},
    };
    // One pass adds YONGBING n and three enemy records: n = 3 covers ENEMY3, ENEMY13 and ENEMY23.
    for (int n = 1; n <= 5; ++n) {
        tables.push_back({"enemy", key("YONGBING", n),
                          ints({"JINBISHENGJI_BASE", "JINBISHENGJI_DIZENG", "CD", "BASE_STAR"})});
        tables.push_back({"enemy", key("ENEMY", n), kTroop});
        tables.push_back({"enemy", key("ENEMY", 10 + n), kEnemy});
        tables.push_back({"enemy", key("ENEMY", 20 + n), kEnemy});
    }
    for (int n = 51; n <= 53; ++n) {
        tables.push_back({"enemy", key("ENEMY", n), kBoss});
    }
    // For a dialogue only MAX is required here. How many TEXT and ROLE keys must follow depends on
    // its value, which the dialogue test handles.
    for (int s = 1; s <= kScenes; ++s) {
        for (int t = 1; t <= kTasksPerScene; ++t) {
            tables.push_back({"task", key(key("TASK", s), t), kTask});
            tables.push_back({"talk", key(key("TALK0", s), t), ints({"MAX"})});
        }
    }
    for (int n = 1; n <= 4; ++n) {
        tables.push_back({"weapon", key("WEAPON", n),
                          kNamed + ints({"TYPE", "ATTACK", "ATTACK_LV", "BASE_STAR", "JINBI_ATTACK_XIAOHAO",
                                         "JINBI_ATTACK_XIAOHAO_LV"})});
        tables.push_back({"skin", key("HERO_UPSKIN", n), kNamed + ints({"HP", "HP_LV"}) + kSuitTail});
        tables.push_back(
            {"skin", key("HERO_DOWNSKIN", n), kNamed + ints({"DEFENCE", "DEFENCE_LV"}) + kSuitTail});
        tables.push_back({"daojusuipian", key("DAOJU", n),
                          kNamed +
                              ints({"HP", "HP_LV", "ATTACK", "ATTACK_LV", "DEFENCE", "DEFENCE_LV", "BAOJI",
                                    "ZHUANSHU_HP", "ZHUANSHU_HP_LV", "ZHUANSHU_ATTACK", "ZHUANSHU_ATTACK_LV",
                                    "ZHUANSHU_DEFENCE", "ZHUANSHU_DEFENCE_LV", "ZHUANSHU_BAOJI"}) +
                              kSuitTail});
        tables.push_back({"daojusuipian", key("SUIPIAN", n), kNamed + ints({"EXCHANGE_COUNT"})});
    }
    for (int n = 1; n <= 3; ++n) {
        tables.push_back(
            {"skill", key("SKILL", n),
             kNamed + ints({"ATTACK", "CD", "JINBISHENGJI", "JINBISHENGJI_DIZENG", "BASE_STAR"})});
    }
    for (int n = 1; n <= 10; ++n) {
        tables.push_back({"chengjiu", key("CHENGJIU", n),
                          ints({"ID"}) + texts({"INTRO"}) +
                              ints({"CHENGJIU_TYPE", "CHENGJIU_PARAM", "JIANGLI_TYPE", "JIANGLI_PARAM"})});
    }
    for (const Table& table : tables) {
        const eng::Value& dict = file(table.file)[table.dict];
        // Ends the test at the first missing dictionary, since a check of its keys would only
        // repeat that failure. The key checks below go on after a failure and so list all the bad
        // keys up to that point.
        ASSERT_EQ(dict.type(), eng::Value::Type::Dict) << table.file << ".xml lacks " << table.dict;
        for (const Field& f : table.layout) {
            const eng::Value& v = dict[f.key];
            if (f.kind == Kind::Int) {
                // Looks at the stored type and not at asInt(), so a number written as a string in
                // the file is caught.
                EXPECT_EQ(v.type(), eng::Value::Type::Integer) << table.dict << "." << f.key;
            } else {
                EXPECT_EQ(v.type(), eng::Value::Type::String) << table.dict << "." << f.key;
                EXPECT_FALSE(v.asString().empty()) << table.dict << "." << f.key;
            }
        }
    }
}

// Checks the numbering of each record, then walks its waves. The groups vector is reused, and each
// parse replaces what the last one left.
TEST_F(ConfigContent, EveryTaskFitsTheTablesAndSendsOnlyUnitsWithARecord) {
    const eng::Value& enemy = file("enemy");
    std::vector<Group> groups;
    for (int s = 1; s <= kScenes; ++s) {
        for (int t = 1; t <= kTasksPerScene; ++t) {
            SCOPED_TRACE(key(key("TASK", s), t));
            const eng::Value& rec = task(s, t);
            EXPECT_EQ(rec["TASKMAX"].asInt(), kTasksPerScene);
            EXPECT_EQ(rec["SCENE"].asInt(), s);
            EXPECT_EQ(rec["TASK"].asInt(), t);
            EXPECT_GE(rec["MAPTYPE"].asInt(), 1);
            EXPECT_LE(rec["MAPTYPE"].asInt(), kScenes);
            // Only the shape of the road text is checked; its groups are overwritten by the first
            // wave.
            EXPECT_TRUE(parseGroups(rec["ROADMAP"].asString(), groups)) << rec["ROADMAP"].asString();

            const int waves = rec["WAVE"].asInt();
            EXPECT_GE(waves, 1);
            for (int w = 1; w <= waves; ++w) {
                const std::string text = rec[key("ENEMY", w)].asString();
                // Stops the whole test, because the groups of a text that cannot be cut say
                // nothing about the units.
                ASSERT_TRUE(parseGroups(text, groups)) << "wave " << w << " reads \"" << text << "\"";
                for (const Group& g : groups) {
                    // Two separate rules: the kind must belong to the enemy side, and the enemy
                    // file must hold a record for it. Kind 3 would pass the second and fail the
                    // first.
                    EXPECT_TRUE(isEnemySide(g.kind)) << "wave " << w << " sends kind " << g.kind;
                    EXPECT_EQ(enemy[key("ENEMY", g.kind)].type(), eng::Value::Type::Dict)
                        << "no record for kind " << g.kind;
                    EXPECT_GE(g.count, 1) << "wave " << w;
                }
            }
            // Ties WAVE to the wave keys: with WAVE at 5, ENEMY6 must be absent. Adding a wave
            // therefore means raising WAVE too.
            EXPECT_TRUE(rec[key("ENEMY", waves + 1)].isNone()) << "a wave beyond WAVE is never sent";
        }
    }
}

// Compares what a main task asks for with the units its own waves send, so a change to a wave text
// can break a task whose parameter was not touched.
TEST_F(ConfigContent, EveryMainTaskCanBeFulfilledAndEveryChapterEndsWithABoss) {
    for (int s = 1; s <= kScenes; ++s) {
        for (int t = 1; t <= kTasksPerScene; ++t) {
            SCOPED_TRACE(key(key("TASK", s), t));
            const eng::Value& rec = task(s, t);
            const std::vector<int> units = unitsOf(rec);
            // Takes a plain function pointer, so the kind predicates above can be handed in by
            // name.
            const auto count = [&](bool (*pred)(int)) {
                return std::count_if(units.begin(), units.end(), pred);
            };
            const int main = rec["ZHURENWU"].asInt();
            const int param = rec["CANSHU"].asInt();
            switch (main) {
            case 1: // bosses to finish
                EXPECT_GE(param, 1);
                // A parameter of 2 needs at least two units of kinds 51 to 53 over all waves
                // together, not in one wave.
                EXPECT_GE(count(isBoss), param);
                break;
            case 2: // elites to finish
                EXPECT_GE(param, 1);
                EXPECT_GE(count(isBig), param);
                break;
            case 4: // seconds to hold the gate
                EXPECT_GE(param, 1);
                break;
            case 5: // gate runners to finish
                EXPECT_GE(param, 1);
                EXPECT_GE(count(isGateRunner), param);
                break;
            case 6: // agents to bring through
                EXPECT_GE(param, 1);
                break;
            // These two kinds are accepted with no condition on CANSHU.
            case 3:
            case 7:
                break;
            default:
                ADD_FAILURE() << "main task kind " << main << " can never pass";
            }
            // Together with case 1 above, this makes sure that the eighth task's waves really send
            // a boss.
            if (t == kTasksPerScene) {
                EXPECT_EQ(main, 1) << "a chapter ends with its boss";
            }
        }
    }
}

TEST_F(ConfigContent, EverySubTaskCanBeEarned) {
    for (int s = 1; s <= kScenes; ++s) {
        for (int t = 1; t <= kTasksPerScene; ++t) {
            SCOPED_TRACE(key(key("TASK", s), t));
            const eng::Value& rec = task(s, t);
            // The total over all waves is the most kills a player can make, so with 40 units sent
            // a kill target of 41 fails below.
            const int units = static_cast<int>(unitsOf(rec).size());
            const int kinds[2] = {rec["ZIRENWU1"].asInt(), rec["ZIRENWU2"].asInt()};
            const int params[2] = {rec["CANSHU1"].asInt(), rec["CANSHU2"].asInt()};
            EXPECT_NE(kinds[0], kinds[1]) << "two sub-tasks of one kind earn the same star twice";
            for (int n = 0; n < 2; ++n) {
                const int kind = kinds[n];
                const int p = params[n];
                switch (kind) {
                case 1: // hero falls allowed
                    // Zero is a valid parameter here, meaning that no fall is allowed; the other
                    // kinds need at least 1.
                    EXPECT_GE(p, 0);
                    break;
                case 2: // kills
                    EXPECT_GE(p, 1);
                    EXPECT_LE(p, units) << "more kills asked than the waves send";
                    break;
                case 7: // hit points left, in percent
                    EXPECT_GE(p, 1);
                    EXPECT_LE(p, 100);
                    break;
                case 8: // seconds: the battle runs one countdown, and a timed main task takes it
                    EXPECT_GE(p, 1);
                    EXPECT_NE(rec["ZHURENWU"].asInt(), 4)
                        << "a held gate leaves no countdown for this sub-task";
                    // 1 - n is the index of the other sub-task: 1 for n = 0, and 0 for n = 1.
                    EXPECT_NE(kinds[1 - n], 8);
                    break;
                case 3:
                case 4:
                case 5:
                case 6:
                case 10:
                case 11:
                case 12: // troop summons and skill uses
                    // There is no upper limit because these count what the player does, which the
                    // number of units sent does not bound.
                    EXPECT_GE(p, 1);
                    break;
                // Kind 9 lies between the listed kinds but is not one of them, so it ends up here
                // along with 0 and anything above 12.
                default:
                    ADD_FAILURE() << "sub-task kind " << kind << " can never be earned";
                }
            }
        }
    }
}

TEST_F(ConfigContent, EveryTaskHasADialogueTheTypingCanCut) {
    for (int s = 1; s <= kScenes; ++s) {
        for (int t = 1; t <= kTasksPerScene; ++t) {
            SCOPED_TRACE(key(key("TALK0", s), t));
            // The prefix ends in a zero, so scene 2, task 5 reads TALK025.
            const eng::Value& talk = file("talk")[key(key("TALK0", s), t)];
            const int lines = talk["MAX"].asInt();
            EXPECT_GE(lines, 1) << "a battle without lines never starts its fight";
            EXPECT_LE(lines, kDialogueRoom);
            for (int i = 1; i <= lines; ++i) {
                EXPECT_TRUE(allThreeByteCharacters(talk[key("TEXT", i)].asString())) << "TEXT" << i;
                EXPECT_EQ(talk[key("ROLE", i)].type(), eng::Value::Type::Integer) << "ROLE" << i;
                const int side = talk[key("ROLE", i) + "SIDE"].asInt();
                EXPECT_TRUE(side == 0 || side == 1) << "ROLE" << i << "SIDE";
            }
            // The counterpart of the wave check: with MAX at 4, TEXT5 must be absent, so adding a
            // line means raising MAX as well.
            EXPECT_TRUE(talk[key("TEXT", lines + 1)].isNone()) << "a line beyond MAX is never shown";
        }
    }
    // The guide's lines have no MAX; their number is fixed at three, matching the GUIDE_TALK
    // layout in the table test.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(
            allThreeByteCharacters(file("guide")["GUIDE_TALK"][key("GUIDE_TASK1_TALK_", i)].asString()))
            << "GUIDE_TASK1_TALK_" << i;
    }
}

TEST_F(ConfigContent, UnitsAreBuiltFromRegisteredArmaturesAndDropInAscendingBands) {
    const eng::Value& enemy = file("enemy");
    // The same kinds the table test asks for. A new unit kind has to be added in both places.
    std::vector<int> records = {1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 51, 52, 53};
    for (int n : records) {
        SCOPED_TRACE(key("ENEMY", n));
        const std::string name = enemy[key("ENEMY", n)]["NAME"].asString();
        EXPECT_EQ(kRegisteredUnitArmatures.count(name), 1u) << name;
        // These troops must pass a second, narrower check, as their display units are built from
        // the armatures that the troops screen registers itself.
        if (n == 1 || n == 2 || n == 4) {
            EXPECT_EQ(kTroopScreenArmatures.count(name), 1u) << name << " is not loaded by the troops screen";
        }
        EXPECT_GE(enemy[key("ENEMY", n)]["HP"].asInt(), 1);
        // Kinds 1 to 5 use kTroop, which has no drop keys, so there are no bounds to compare.
        if (n > 10) {
            int previous = 0;
            for (const Field& f : kDrops) {
                const int bound = enemy[key("ENEMY", n)][f.key].asInt();
                // Each value is an upper bound that continues from the one before. Bounds of 10,
                // 10 and 25 pass, the second band being empty; 10, 25 and 20 fail at the third.
                // Starting from 0 also rules out a negative first bound.
                EXPECT_GE(bound, previous) << f.key;
                EXPECT_LE(bound, 100) << f.key;
                previous = bound;
            }
        }
    }
}

TEST_F(ConfigContent, HeroGatesRegenerationAndTunablesStayInTheirSafeRange) {
    const eng::Value& hero = file("hero")["HERO1"];
    EXPECT_GT(hero["CHENGMEN_WO_SCALE"].asInt(), 0);
    EXPECT_GT(hero["CHENGMEN_DI_SCALE"].asInt(), 0);
    EXPECT_GE(hero["RELIFETIME"].asInt(), 17) << "shorter periods round down to zero frames";
    EXPECT_GE(hero["HP"].asInt(), 1);
    EXPECT_GT(hero["HP_UP_SCALE"].asInt(), 0);

    const eng::Value& misc = file("misc");
    EXPECT_GE(misc["DATA"]["ENEMY_HIT_INTERVAL"].asInt(), 17)
        << "an enemy needs at least one frame between blows";
    EXPECT_GT(misc["DATA"]["JINDAI_ZENGJIA"].asInt(), 0);
    // Starting at 0 forces STAR1 to be at least 1, and the strict comparison forces five different
    // levels: 10, 20, 20 fails at STAR3.
    int previous = 0;
    for (int i = 1; i <= 5; ++i) {
        const int level = misc["STAR"][key("STAR", i)].asInt();
        EXPECT_GT(level, previous) << "STAR" << i;
        previous = level;
    }
    // After the loop previous holds the level of STAR5, the highest of the five, so this one check
    // bounds them all.
    EXPECT_LE(previous, kTopLevel) << "the fifth star must be reachable";
    for (int n = 1; n <= 4; ++n) {
        EXPECT_GE(file("daojusuipian")[key("SUIPIAN", n)]["EXCHANGE_COUNT"].asInt(), 1) << "SUIPIAN" << n;
    }
    for (int n = 1; n <= 3; ++n) {
        EXPECT_GE(file("skill")[key("SKILL", n)]["CD"].asInt(), 1) << "SKILL" << n;
    }
    for (int n = 1; n <= 4; ++n) {
        EXPECT_GE(file("enemy")[key("YONGBING", n)]["CD"].asInt(), 1) << "YONGBING" << n;
    }
}

// Holds the tables to what the screens show as fixed text, so a value changed in the file may need
// a change on the screen too.
TEST_F(ConfigContent, AchievementsAndRankingMatchTheScreensFixedTexts) {
    const eng::Value& cj = file("chengjiu");
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(key("CHENGJIU", k));
        EXPECT_EQ(cj[key("CHENGJIU", k)]["ID"].asInt(), k);
        // With ID and type both equal to k, the record number, the ID and the kind can stand for
        // one another; reordering the records breaks this.
        EXPECT_EQ(cj[key("CHENGJIU", k)]["CHENGJIU_TYPE"].asInt(), k)
            << "record k is the achievement of kind k";
        EXPECT_GE(cj[key("CHENGJIU", k)]["CHENGJIU_PARAM"].asInt(), 1);
    }
    // This and the next two are exact values, not minimums.
    EXPECT_EQ(cj["CHENGJIU2"]["CHENGJIU_PARAM"].asInt(), 150) << "the screen shows 150/150 when it is done";
    EXPECT_EQ(cj["CHENGJIU9"]["CHENGJIU_PARAM"].asInt(), 1) << "the screen shows 0/1 and 1/1";
    EXPECT_EQ(cj["CHENGJIU8"]["CHENGJIU_PARAM"].asInt(), kTopLevel) << "completed by the top-level button";

    const eng::Value& names = file("paihang")["NAME"];
    std::set<std::string> shown;
    for (int i = 0; i <= 14; ++i) {
        // A set drops repeats, so Name0 to Name14 give 15 entries only if all differ; one shared
        // name leaves 14. Name15 to Name30 are not compared and need only be non-empty.
        shown.insert(names[key("Name", i)].asString());
    }
    EXPECT_EQ(shown.size(), 15u) << "the player and the fourteen rivals need names of their own";
    // Starts at 1, unlike the names: the scores cover the fourteen rivals, and the player's entry
    // 0 has none in this table.
    for (int i = 1; i <= 14; ++i) {
        EXPECT_GE(file("paihang")["SCORE"][key("score", i)].asInt(), 1) << "score" << i;
    }
}

} // namespace

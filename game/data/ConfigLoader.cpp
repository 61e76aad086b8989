/*
 * Turns the property-list files of config/ into the global tables by way of field lists. A list
 * pairs each key with a pointer to member, and readFields walks it, converting by the member's
 * type. Numbered dictionaries go through readFamily or readUnits, while tasks, talk and the misc
 * values have code of their own. Each loader parses its file into a temporary tree and copies the
 * values out before the tree is gone. loadingTaskData has to run before loadingTalkData, which
 * takes its loop bounds from TaskData. A missing dictionary or a count out of range is logged, and
 * loading goes on.
 */
#include "game/data/ConfigLoader.h"

#include "engine/core/Log.h"
#include "engine/io/Plist.h"
#include "game/battle/BattleGlobals.h"
#include "game/data/DataGlobals.h"

#include <span>
#include <type_traits>
#include <variant>

namespace {

// One field of a record: its key and where it goes. A float member is read as a scale.
template <class R>
struct Field {
    const char* key;
    // The alternative held here picks the conversion in readFields. A member of another type, such
    // as bool or long, needs a new alternative here and a new branch there.
    std::variant<int R::*, float R::*, std::string R::*> member;
};

// type_identity_t keeps the list out of template deduction, so R comes from the record alone.
// Without it, the fixed-size spans the callers pass would not match this span of dynamic size. A
// member that no list names keeps its value, which is how progress fields get through a load.
template <class R>
void readFields(const eng::Value& dict, R& record, std::span<const Field<std::type_identity_t<R>>> fields) {
    for (const Field<R>& field : fields) {
        const eng::Value& value = dict[field.key];
        if (auto* i = std::get_if<int R::*>(&field.member)) {
            record.*(*i) = value.asInt();
        } else if (auto* f = std::get_if<float R::*>(&field.member)) {
            record.*(*f) = ConfigLoader::toScale(value);
        } else {
            // Only the text alternative is left at this point, so std::get cannot throw.
            record.*std::get<std::string R::*>(field.member) = value.asString();
        }
    }
}

// Returns the tree by value. A reference obtained through dictionary() must not outlive it, so a
// loader that makes several lookups keeps the tree in a local.
eng::Value readFile(const char* path) {
    return eng::Value(eng::readPlistFile(path));
}

// A named dictionary of a file. A missing one is an error of the content, but loading goes
// on: its records read as zeros and empty texts. A file that could not be read at all has
// been reported by the reader already, once.
const eng::Value& dictionary(const eng::Value& root, const std::string& key, const char* path) {
    const eng::Value& dict = root[key];
    // The test is on the type, so a key that holds a number or a text is reported as missing too.
    // The value found is returned either way.
    if (dict.type() != eng::Value::Type::Dict && !root.asDict().empty()) {
        ENG_LOG_ERROR("%s: dictionary %s is missing", path, key.c_str());
    }
    return dict;
}

// Numbers are not padded: "TIP" with 1 gives "TIP1", with 12 "TIP12".
std::string key(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// The tables have fixed room; a count beyond it from the file is cut to fit.
int clampCount(int value, int max, const char* path, const std::string& where) {
    // With a max of 8, a 9 becomes 8 and a -1 becomes 0. A plain 0 is in range and passes without
    // a message, so callers must cope with an empty table.
    if (value < 0 || value > max) {
        int clamped = value < 0 ? 0 : max;
        ENG_LOG_ERROR("%s: %s is %d, outside 0..%d; using %d", path, where.c_str(), value, max, clamped);
        return clamped;
    }
    return value;
}

using H = HeroRecord;
// Whether a value is taken as it is or divided by 100 depends on the member's declared type in
// HeroRecord, not on the key's name. Changing a member between int and float therefore changes how
// the same file value is read.
const Field<H> kHeroFields[] = {
    {"ID", &H::ID},
    {"NAME", &H::NAME},
    {"TYPE", &H::TYPE},
    {"HP", &H::HP},
    {"ATTACK", &H::ATTACK},
    {"DEFENCE", &H::DEFENCE},
    {"BIGHITG", &H::BIGHITG},
    {"LV1", &H::LV1},
    {"SPEED", &H::SPEED},
    {"INTERVAL", &H::INTERVAL},
    {"RELIFETIME", &H::RELIFETIME},
    {"RELIFEHP", &H::RELIFEHP},
    {"BING_CD", &H::BING_CD},
    {"HP_LV", &H::HP_LV},
    {"ATTACK_LV", &H::ATTACK_LV},
    {"DEFENCE_LV", &H::DEFENCE_LV},
    {"BIGHITG_LV", &H::BIGHITG_LV},
    {"ZHAN_ATTACK_SCALE", &H::ZHAN_ATTACK_SCALE},
    {"HP_UP_SCALE", &H::HP_UP_SCALE},
    {"CHENGMEN_WO_SCALE", &H::CHENGMEN_WO_SCALE},
    {"CHENGMEN_DI_SCALE", &H::CHENGMEN_DI_SCALE},
    {"ZHANLI_HP_SCALE", &H::ZHANLI_HP_SCALE},
    {"ZHANLI_ATTACK_SCALE", &H::ZHANLI_ATTACK_SCALE},
    {"ZHANLI_DEFENCE_SCALE", &H::ZHANLI_DEFENCE_SCALE},
    {"BASE_STAR", &H::BASE_STAR},
};

using Y = YongBingRecord;
// These come from the YONGBING dictionaries of config/enemy.xml. The dictionaries ENEMY1 to ENEMY5
// of the same file fill FriendData instead.
const Field<Y> kYongBingFields[] = {
    {"JINBISHENGJI_BASE", &Y::JINBISHENGJI_BASE},
    {"JINBISHENGJI_DIZENG", &Y::JINBISHENGJI_DIZENG},
    {"CD", &Y::CD},
    {"BASE_STAR", &Y::BASE_STAR},
};

using U = UnitRecord;
// Serves bosses as well, since BossRecord derives from UnitRecord. The nested stats and drops need
// lists of their own, because a pointer to member reaches only direct members of its struct.
const Field<U> kUnitFields[] = {
    {"ID", &U::ID},
    {"NAME", &U::NAME},
    {"INTRO", &U::INTRO},
    {"TYPE", &U::TYPE},
};

using St = UnitStats;
// In the file these keys lie flat beside ID and NAME, although the values end up in the nested
// unit.stats.
const Field<St> kStatsFields[] = {
    {"HP", &St::HP},
    {"ATTACK", &St::ATTACK},
    {"DEFENCE", &St::DEFENCE},
    {"DISTANCE", &St::DISTANCE},
    {"EXP", &St::EXP},
    {"HP_LV", &St::HP_LV},
    {"ATTACK_LV", &St::ATTACK_LV},
    {"DEFENCE_LV", &St::DEFENCE_LV},
};

using Dr = DropChances;
const Field<Dr> kDropFields[] = {
    {"GAILV_JINTIAO", &Dr::GAILV_JINTIAO},
    {"GAILV_MANTOU", &Dr::GAILV_MANTOU},
    {"GAILV_SKIN_WEIHU_SHANG", &Dr::GAILV_SKIN_WEIHU_SHANG},
    {"GAILV_SKIN_TEZHAN_SHANG", &Dr::GAILV_SKIN_TEZHAN_SHANG},
    {"GAILV_SKIN_ZHANSHEN_XIA", &Dr::GAILV_SKIN_ZHANSHEN_XIA},
    {"GAILV_SUIPIAN_WANGYUANJING", &Dr::GAILV_SUIPIAN_WANGYUANJING},
    {"GAILV_SUIPIAN_DUN", &Dr::GAILV_SUIPIAN_DUN},
    {"GAILV_SUIPIAN_BISHOU", &Dr::GAILV_SUIPIAN_BISHOU},
    {"GAILV_SUIPIAN_CHUI", &Dr::GAILV_SUIPIAN_CHUI},
};

using B = BossRecord;
// Names only what BossRecord adds; the inherited members are filled by readUnit.
const Field<B> kBossSkillFields[] = {
    {"SKILLS", &B::SKILLS},
    {"SKILLG", &B::SKILLG},
    {"SKILLTIME", &B::SKILLTIME},
    {"SKILLS_LV", &B::SKILLS_LV},
};

using W = WeaponRecord;
const Field<W> kWeaponFields[] = {
    {"ID", &W::ID},
    {"NAME", &W::NAME},
    {"INTRO", &W::INTRO},
    {"TYPE", &W::TYPE},
    {"ATTACK", &W::ATTACK},
    {"ATTACK_LV", &W::ATTACK_LV},
    {"BASE_STAR", &W::BASE_STAR},
    {"JINBI_ATTACK_XIAOHAO", &W::JINBI_ATTACK_XIAOHAO},
    {"JINBI_ATTACK_XIAOHAO_LV", &W::JINBI_ATTACK_XIAOHAO_LV},
};

using S = SkillRecord;
const Field<S> kSkillFields[] = {
    {"ID", &S::ID},
    {"NAME", &S::NAME},
    {"INTRO", &S::INTRO},
    {"ATTACK", &S::ATTACK},
    {"CD", &S::CD},
    {"JINBISHENGJI", &S::JINBISHENGJI},
    {"JINBISHENGJI_DIZENG", &S::JINBISHENGJI_DIZENG},
    {"BASE_STAR", &S::BASE_STAR},
};

using K = SkinRecord;
// HP and HP_LV land in stat and statLv, the members that DEFENCE and DEFENCE_LV fill in the list
// for lower suits. A SkinRecord does not say which of the two it holds, so its reader must know
// the table it came from.
const Field<K> kUpSkinFields[] = {
    {"ID", &K::ID},
    {"NAME", &K::NAME},
    {"INTRO", &K::INTRO},
    {"HP", &K::stat},
    {"HP_LV", &K::statLv},
    {"JINBISHENGJI", &K::JINBISHENGJI},
    {"JINBISHENGJI_DIZENG", &K::JINBISHENGJI_DIZENG},
    {"BASE_STAR", &K::BASE_STAR},
};
const Field<K> kDownSkinFields[] = {
    {"ID", &K::ID},
    {"NAME", &K::NAME},
    {"INTRO", &K::INTRO},
    {"DEFENCE", &K::stat},
    {"DEFENCE_LV", &K::statLv},
    {"JINBISHENGJI", &K::JINBISHENGJI},
    {"JINBISHENGJI_DIZENG", &K::JINBISHENGJI_DIZENG},
    {"BASE_STAR", &K::BASE_STAR},
};

using D = DaoJuRecord;
// count and level are not listed, so loading this table leaves the owned items as they are.
const Field<D> kDaoJuFields[] = {
    {"ID", &D::ID},
    {"NAME", &D::NAME},
    {"INTRO", &D::INTRO},
    {"HP", &D::HP},
    {"HP_LV", &D::HP_LV},
    {"ATTACK", &D::ATTACK},
    {"ATTACK_LV", &D::ATTACK_LV},
    {"DEFENCE", &D::DEFENCE},
    {"DEFENCE_LV", &D::DEFENCE_LV},
    {"BAOJI", &D::BAOJI},
    {"ZHUANSHU_HP", &D::ZHUANSHU_HP},
    {"ZHUANSHU_HP_LV", &D::ZHUANSHU_HP_LV},
    {"ZHUANSHU_ATTACK", &D::ZHUANSHU_ATTACK},
    {"ZHUANSHU_ATTACK_LV", &D::ZHUANSHU_ATTACK_LV},
    {"ZHUANSHU_DEFENCE", &D::ZHUANSHU_DEFENCE},
    {"ZHUANSHU_DEFENCE_LV", &D::ZHUANSHU_DEFENCE_LV},
    {"ZHUANSHU_BAOJI", &D::ZHUANSHU_BAOJI},
    {"JINBISHENGJI", &D::JINBISHENGJI},
    {"JINBISHENGJI_DIZENG", &D::JINBISHENGJI_DIZENG},
    {"BASE_STAR", &D::BASE_STAR},
};

using P = SuiPianRecord;
const Field<P> kSuiPianFields[] = {
    {"ID", &P::ID},
    {"NAME", &P::NAME},
    {"INTRO", &P::INTRO},
    {"EXCHANGE_COUNT", &P::EXCHANGE_COUNT},
};

using C = ChengJiuRecord;
// complete and giftTaken are not listed; loading does not touch an achievement's progress.
const Field<C> kChengJiuFields[] = {
    {"ID", &C::ID},
    {"INTRO", &C::INTRO},
    {"CHENGJIU_TYPE", &C::CHENGJIU_TYPE},
    {"CHENGJIU_PARAM", &C::CHENGJIU_PARAM},
    {"JIANGLI_TYPE", &C::JIANGLI_TYPE},
    {"JIANGLI_PARAM", &C::JIANGLI_PARAM},
};

using G = GuideRecord;
const Field<G> kGuideTextFields[] = {
    {"TEXT_JINTIAO_GET", &G::TEXT_JINTIAO_GET},
    {"TEXT_MANTOU_GET", &G::TEXT_MANTOU_GET},
    {"TEXT_SUIPIAN_GET", &G::TEXT_SUIPIAN_GET},
    {"TEXT_TASK1_HERO_MOVE", &G::TEXT_TASK1_HERO_MOVE},
    {"TEXT_TASK1_HERO_ATTACK", &G::TEXT_TASK1_HERO_ATTACK},
    {"TEXT_TASK1_HERO_SKILL1", &G::TEXT_TASK1_HERO_SKILL1},
    {"TEXT_TASK1_HERO_SKILL2", &G::TEXT_TASK1_HERO_SKILL2},
    {"TEXT_TASK1_HERO_SKILL3", &G::TEXT_TASK1_HERO_SKILL3},
    {"TEXT_TASK1_HERO_ZHAN", &G::TEXT_TASK1_HERO_ZHAN},
    {"TEXT_TASK1_ZHAN_HUADONG", &G::TEXT_TASK1_ZHAN_HUADONG},
    {"TEXT_CLICK_OK", &G::TEXT_CLICK_OK},
    {"TEXT_TASK3_WEAPON3_KEYCODE", &G::TEXT_TASK3_WEAPON3_KEYCODE},
    {"TEXT_TASK3_WEAPON3_CENTER", &G::TEXT_TASK3_WEAPON3_CENTER},
    {"TEXT_TASK3_BING2_KEYCODE", &G::TEXT_TASK3_BING2_KEYCODE},
    {"TEXT_TASK3_BING2_CENTER", &G::TEXT_TASK3_BING2_CENTER},
    {"TEXT_TASK2_GUIDE", &G::TEXT_TASK2_GUIDE},
    {"TEXT_TASK3_GUIDE", &G::TEXT_TASK3_GUIDE},
    {"TEXT_TASK2_WEAPON3", &G::TEXT_TASK2_WEAPON3},
    {"TEXT_TASK3_BING2", &G::TEXT_TASK3_BING2},
};

using T = TaskRecord;
// The plain fields of a task; the count, the waves and the road are read apart.
const Field<T> kTaskFields[] = {
    {"SCENE", &T::SCENE},
    {"TASK", &T::TASK},
    {"INTRO", &T::INTRO},
    {"GAMETYPE", &T::GAMETYPE},
    {"WAVEINTERVAL", &T::WAVEINTERVAL},
    {"MAPTYPE", &T::MAPTYPE},
    {"2GAI3", &T::_2GAI3},
    {"BIAOTI", &T::BIAOTI},
    {"BIAOTISHUOMING", &T::BIAOTISHUOMING},
    {"ZHURENWU", &T::ZHURENWU},
    {"CANSHU", &T::CANSHU},
    {"SHUOMING", &T::SHUOMING},
    {"ZIRENWU1", &T::ZIRENWU1},
    {"ZIRENWU2", &T::ZIRENWU2},
    {"CANSHU1", &T::CANSHU1},
    {"CANSHU2", &T::CANSHU2},
    {"SHUOMING1", &T::SHUOMING1},
    {"SHUOMING2", &T::SHUOMING2},
};

// Loads the records prefix + first ... of one family from a file's root dictionary.
template <class R>
void readFamily(const eng::Value& root, const char* path, const char* prefix, int first, R* records,
                int count, std::span<const Field<std::type_identity_t<R>>> fields) {
    // first + i is the number in the file and i the index in the table: with first 1, WEAPON1 goes
    // to records[0]. records is a bare pointer, so count must not exceed the room behind it.
    for (int i = 0; i < count; ++i) {
        readFields(dictionary(root, key(prefix, first + i), path), records[i], fields);
    }
}

// Every family of config/enemy.xml is read by this one path; troops leave nothing, so their
// drop chances stay 0 whatever the file says.
void readUnit(const eng::Value& dict, UnitRecord& unit, bool drops) {
    // One dictionary feeds up to three structs: the unit itself, its stats and its drops.
    readFields(dict, unit, std::span(kUnitFields));
    readFields(dict, unit.stats, std::span(kStatsFields));
    if (drops) {
        readFields(dict, unit.drops, std::span(kDropFields));
    }
}

// A family of units, prefix "ENEMY" + first ...; extra names the fields a family adds.
template <class R>
void readUnits(const eng::Value& root, const char* path, int first, R* records, int count, bool drops,
               std::span<const Field<std::type_identity_t<R>>> extra = {}) {
    // With first 11 and count 5, ENEMY11 to ENEMY15 go to records[0] to records[4]. The array is
    // stepped through as R, not as UnitRecord, because a BossRecord is larger and the elements
    // after the first would otherwise be misplaced.
    for (int i = 0; i < count; ++i) {
        const eng::Value& dict = dictionary(root, key("ENEMY", first + i), path);
        readUnit(dict, records[i], drops);
        // For bosses this fills the members of the derived struct. For the other families extra is
        // empty and the call does nothing.
        readFields(dict, records[i], extra);
    }
}

// Fills one task: the shared count, the plain fields, the waves and the road. Afterwards the four
// wave vectors all have WAVE elements, and waveLengths[w] is the size of both waveUnits[w] and
// waveCounts[w].
void readTask(const eng::Value& dict, TaskRecord& task, int taskCount, const char* path,
              const std::string& name) {
    // Every task of a scene carries the scene's count, so that no reader can go past the
    // room of the tables whatever a later task's own key says.
    task.TASKMAX = taskCount;
    // TASKMAX is not in this list, so the task's own key cannot replace the count set above.
    readFields(dict, task, std::span(kTaskFields));
    task.WAVE = dict["WAVE"].asInt();
    // Must come before the resizes: a negative count would turn into a huge unsigned size there
    // and throw.
    if (task.WAVE < 0) {
        ENG_LOG_ERROR("%s: %s WAVE is %d; using 0", path, name.c_str(), task.WAVE);
        task.WAVE = 0;
    }
    task.waveTexts.resize(task.WAVE);
    task.waveUnits.resize(task.WAVE);
    task.waveCounts.resize(task.WAVE);
    task.waveLengths.resize(task.WAVE);
    // The file counts waves from 1, so w = 0 reads ENEMY1. These are texts inside the task's
    // dictionary, unrelated to the unit dictionaries of the same name in config/enemy.xml.
    for (int w = 0; w < task.WAVE; ++w) {
        task.waveTexts[w] = dict[key("ENEMY", w + 1)].asString();
    }
    for (int w = 0; w < task.WAVE; ++w) {
        // The text "01051103" gives the units 1 and 11 with the counts 5 and 3, and so a wave
        // length of 2.
        ConfigLoader::parsePairs(task.waveTexts[w], task.waveUnits[w], task.waveCounts[w]);
        task.waveLengths[w] = static_cast<int>(task.waveUnits[w].size());
    }
    task.ROADMAP = dict["ROADMAP"].asString();
    // The road is written in the same groups of four: "03100520" gives roadFirst 3, 5 and
    // roadSecond 10, 20.
    ConfigLoader::parsePairs(task.ROADMAP, task.roadFirst, task.roadSecond);
    task.roadLength = static_cast<int>(task.roadFirst.size());
}

} // namespace

// Dividing by 100.0 rather than 100 keeps the fraction: 75 gives 0.75, where integer division
// would give 0. The value passes through an int first, so the finest step is one hundredth.
float ConfigLoader::toScale(const eng::Value& value) {
    return static_cast<float>(value.asInt() / 100.0);
}

// Replaces whatever both vectors held and leaves them equally long; a text of fewer than four
// characters empties both. The two must be different vectors, or the second numbers would
// overwrite the first.
void ConfigLoader::parsePairs(const std::string& text, std::vector<int>& first, std::vector<int>& second) {
    // Ten characters give two groups; the last two characters are dropped.
    size_t groups = text.size() / 4;
    first.resize(groups);
    second.resize(groups);
    // Bytes are taken unsigned so that the result does not depend on the platform's char.
    auto digit = [&](size_t i) { return static_cast<int>(static_cast<unsigned char>(text[i])) - '0'; };
    for (size_t g = 0; g < groups; ++g) {
        // "1205" gives 1 * 10 + 2 = 12 and 0 * 10 + 5 = 5. Groups must follow each other without
        // separators: a space would count as the digit -16 and shift all that comes after it.
        first[g] = digit(4 * g) * 10 + digit(4 * g + 1);
        second[g] = digit(4 * g + 2) * 10 + digit(4 * g + 3);
    }
}

void ConfigLoader::loadingGuideData() {
    const char* path = "config/guide.xml";
    eng::Value root = readFile(path);
    readFields(dictionary(root, "GUIDE_TEXT", path), GuideData, std::span(kGuideTextFields));
    const eng::Value& talk = dictionary(root, "GUIDE_TALK", path);
    // The size of the table, not the file, decides how many lines are read; the keys count from 1.
    for (size_t i = 0; i < GuideData.GUIDE_TASK1_TALK.size(); ++i) {
        GuideData.GUIDE_TASK1_TALK[i] = talk[key("GUIDE_TASK1_TALK_", static_cast<int>(i) + 1)].asString();
    }
}

void ConfigLoader::loadingHeroData() {
    const char* path = "config/hero.xml";
    // The single hero is read as a family of one, from the dictionary HERO1. The temporary tree
    // lasts until the call ends, which is enough because readFields copies the values out.
    readFamily(readFile(path), path, "HERO", 1, &HeroData, 1, std::span(kHeroFields));
}

void ConfigLoader::loadingTaskData() {
    ENG_LOG_INFO("loadingTaskData  start");
    const char* path = "config/task.xml";
    eng::Value root = readFile(path);
    // Every slot is emptied first, so slots beyond a scene's count hold a blank record and not
    // leftovers of an earlier load.
    for (auto& scene : TaskData) {
        for (TaskRecord& task : scene) {
            task = TaskRecord{};
        }
    }
    for (int s = 1; s <= kSceneCount; ++s) {
        // The scene digit comes first, then the task digit: TASK23 is scene 2, task 3. This is
        // unambiguous only while both numbers stay below 10; TASK111 could be read two ways.
        std::string firstName = "TASK" + std::to_string(s) + "1";
        // The scene's count is taken from its first task alone. A 12 there is cut to 8, the room
        // of a row in TaskData.
        int count = clampCount(dictionary(root, firstName, path)["TASKMAX"].asInt(), kTasksPerScene, path,
                               firstName + " TASKMAX");
        // With a count of 0 the loop below does not run, and this is the only place that stores
        // the count. loadingTalkData reads it from this first slot.
        TaskData[s - 1][0].TASKMAX = count;
        for (int t = 1; t <= count; ++t) {
            std::string name = "TASK" + std::to_string(s) + std::to_string(t);
            readTask(dictionary(root, name, path), TaskData[s - 1][t - 1], count, path, name);
        }
    }
    ENG_LOG_INFO("loadingTaskData  end");
}

void ConfigLoader::loadingEnemyData() {
    const char* path = "config/enemy.xml";
    eng::Value root = readFile(path);
    readFamily(root, path, "YONGBING", 1, YongBingData, kTroopCount, std::span(kYongBingFields));
    // The number after ENEMY is the unit's kind, and each family starts at its own: 1, 11, 21 and
    // 51. Troops pass false and so keep their drop chances at the start value.
    readUnits(root, path, 1, FriendData, kUnitKinds, false);
    readUnits(root, path, 11, EnemyData, kUnitKinds, true);
    readUnits(root, path, 21, BigEnemyData, kUnitKinds, true);
    // ENEMY51 goes to BossData[0]. Only the first kBossesLoaded of the kBossSlots slots are
    // filled; the rest stay as they were.
    readUnits(root, path, 51, BossData, kBossesLoaded, true, std::span(kBossSkillFields));
}

void ConfigLoader::loadingWeaponData() {
    const char* path = "config/weapon.xml";
    readFamily(readFile(path), path, "WEAPON", 1, WeaponData, kWeaponCount, std::span(kWeaponFields));
    // A side effect beyond the table: weapon is not part of DataGlobals, and running this loader
    // sets it back to 0.
    weapon = 0;
}

void ConfigLoader::loadingSkillData() {
    const char* path = "config/skill.xml";
    readFamily(readFile(path), path, "SKILL", 1, SkillData, kSkillCount, std::span(kSkillFields));
}

void ConfigLoader::loadingTalkData() {
    const char* path = "config/talk.xml";
    eng::Value root = readFile(path);
    for (int s = 1; s <= kSceneCount; ++s) {
        // The count was limited to kTasksPerScene when the tasks were loaded, so t - 1 stays
        // inside the row of TalkData, which has the same size.
        for (int t = 1; t <= TaskData[s - 1][0].TASKMAX; ++t) {
            // The 0 is a fixed part of the name: scene 2, task 3 reads TALK023.
            std::string name = "TALK0" + std::to_string(s) + std::to_string(t);
            const eng::Value& dict = dictionary(root, name, path);
            TalkRecord& talk = TalkData[s - 1][t - 1];
            // Limits the line count to the room of the record's arrays. Entries from MAX on are
            // not cleared, so a reader has to stop at talk.MAX.
            talk.MAX = clampCount(dict["MAX"].asInt(), TalkRecord::kMaxLines, path, name + " MAX");
            for (int i = 1; i <= talk.MAX; ++i) {
                std::string role = key("ROLE", i);
                talk.roles[i - 1] = dict[role].asInt();
                // The side's key is the role's key with a suffix: the third line uses ROLE3 and
                // ROLE3SIDE.
                talk.sides[i - 1] = dict[role + "SIDE"].asInt();
                talk.texts[i - 1] = dict[key("TEXT", i)].asString();
            }
        }
    }
}

void ConfigLoader::loadingMiscData() {
    const char* path = "config/misc.xml";
    eng::Value root = readFile(path);

    const eng::Value& data = dictionary(root, "DATA", path);
    enemyThink = data["ENEMY_THINK"].asInt();
    enemyHitInterval = data["ENEMY_HIT_INTERVAL"].asInt();
    // Both chances come first, then both increases, so entries i and i + 2 belong to the same
    // item.
    diaoLuoDaoJuData[0] = data["JINDAI_GAILV"].asInt();
    diaoLuoDaoJuData[1] = data["TAOZI_GAILV"].asInt();
    diaoLuoDaoJuData[2] = data["JINDAI_ZENGJIA"].asInt();
    diaoLuoDaoJuData[3] = data["TAOZI_ZENGJIA"].asInt();
    guanka_jinbi_base = data["STAR_JINBI_BASE"].asInt();
    guanka_jinbi_lv = data["STAR_JINBI_LV"].asInt();

    const eng::Value& message = dictionary(root, "MESSAGE", path);
    for (int i = 0; i < 2; ++i) {
        msgData[i] = message[key("MESSAGE", i + 1)].asString();
    }
    const eng::Value& star = dictionary(root, "STAR", path);
    for (int i = 0; i < kStarLevels; ++i) {
        starData[i] = star[key("STAR", i + 1)].asInt();
    }
    const eng::Value& zs = dictionary(root, "DAOJUZHUANSU", path);
    // These keys count from 0, unlike the other numbered keys of this loader: M0 to M3 match the
    // index into zsData directly.
    for (int i = 0; i < kDaoJuCount; ++i) {
        zsData[i] = zs[key("M", i)].asString();
    }
    const eng::Value& power = dictionary(root, "ENEMY_POWER", path);
    // These are single values and not members of a record, so readFields does not convert them.
    // The percentage has to be turned into a factor here: 80 becomes 0.8.
    enemyZhanLiHpScale = toScale(power["ZHANLI_HP_SCALE"]);
    enemyZhanLiAttackScale = toScale(power["ZHANLI_ATTACK_SCALE"]);
    enemyZhanLiDefenceScale = toScale(power["ZHANLI_DEFENCE_SCALE"]);
    const eng::Value& words = dictionary(root, "MISC_STRING", path);
    strMiscDi = words["DI"].asString();
    strMiscCeng = words["CENG"].asString();
    const eng::Value& loading = dictionary(root, "LOADING", path);
    for (int i = 0; i < kTipCount; ++i) {
        TipsData[i] = loading[key("TIP", i + 1)].asString();
    }
}

void ConfigLoader::loadingSkinData() {
    const char* path = "config/skin.xml";
    eng::Value root = readFile(path);
    // Both suit tables come from one parsed file and differ in prefix and field list; HERO_UPSKIN1
    // and HERO_DOWNSKIN1 go to index 0 of their tables.
    readFamily(root, path, "HERO_UPSKIN", 1, HeroUpSkinData, kSkinCount, std::span(kUpSkinFields));
    readFamily(root, path, "HERO_DOWNSKIN", 1, HeroDownSkinData, kSkinCount, std::span(kDownSkinFields));
}

void ConfigLoader::loadingDaoJuSuiPianData() {
    const char* path = "config/daojusuipian.xml";
    eng::Value root = readFile(path);
    // DAOJU1 fills DaoJuData[0], the item whose exclusive-bonus text loadingMiscData takes from
    // M0.
    readFamily(root, path, "DAOJU", 1, DaoJuData, kDaoJuCount, std::span(kDaoJuFields));
    readFamily(root, path, "SUIPIAN", 1, SuiPianData, kSuiPianCount, std::span(kSuiPianFields));
}

void ConfigLoader::loadingChengJiuData() {
    const char* path = "config/chengjiu.xml";
    eng::Value root = readFile(path);
    readFamily(root, path, "CHENGJIU", 1, ChengJiuData, kChengJiuCount, std::span(kChengJiuFields));
    // These values go to paihang and are not the list's scores: phScore is filled by
    // loadingPaiHangData from another file.
    const eng::Value& rivals = dictionary(root, "PAIHANG", path);
    for (int i = 0; i < kPaiHangCount; ++i) {
        paihang[i] = rivals[key("NPC", i + 1)].asInt();
    }
}

void ConfigLoader::loadingPaiHangData() {
    const char* path = "config/paihang.xml";
    eng::Value root = readFile(path);
    const eng::Value& scores = dictionary(root, "SCORE", path);
    for (int i = 0; i < kPaiHangCount; ++i) {
        // The key is spelled in lower case here, while the names below use a capital letter;
        // scores count from 1, names from 0.
        phScore[i] = scores[key("score", i + 1)].asInt();
    }
    const eng::Value& names = dictionary(root, "NAME", path);
    // Name0 to Name30 are read, more names than there are scores, so an index into phName is not
    // in general valid for phScore.
    for (int i = 0; i < kPhNameCount; ++i) {
        phName[i] = names[key("Name", i)].asString();
    }
}

// loadingTalkData has to stay after loadingTaskData. The other loaders read nothing that a loader
// before them has filled, so their order does not affect the tables.
void ConfigLoader::loadAll() {
    loadingGuideData();
    loadingHeroData();
    loadingTaskData();
    loadingEnemyData();
    loadingWeaponData();
    loadingSkillData();
    loadingTalkData();
    loadingMiscData();
    loadingSkinData();
    loadingDaoJuSuiPianData();
    loadingChengJiuData();
    loadingPaiHangData();
}

std::string ConfigLoader::uiGuideText(int stage) {
    const char* path = "config/ui_guide.xml";
    eng::Value root = readFile(path);
    // Stage 3 reads guide_3. The text is returned as a string of its own because the tree is gone
    // once the function returns. Only a missing GUIDE_TEXT dictionary is logged, not an unknown
    // stage.
    return dictionary(root, "GUIDE_TEXT", path)[key("guide_", stage)].asString();
}

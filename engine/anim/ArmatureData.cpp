/*
 * Turns the JSON text of an animation file into an ArmatureData. Bones are read first, because
 * each movement refers to them by index and limits its display numbers by what each bone owns. The
 * small readers at the top replace a missing or mistyped value with a fallback, so a damaged entry
 * costs that entry or value and not the whole file. Only text that is no JSON object, or that
 * lacks an armature, gives null. The lookups at the end serve both the parser and later users of
 * the finished data.
 */
#include "engine/anim/ArmatureData.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

using nlohmann::json;

// Guards against files that would make an armature unreasonably costly to build or step.
constexpr int kMaxBones = 1024;
// Well inside the whole numbers a float holds exactly (up to 16,777,216), which matters because
// integer() reads through num().
constexpr int kMaxDuration = 100000;
// Also keeps every point index within the uint16_t that the triangulation of polygon displays
// uses.
constexpr size_t kMaxPolygonPoints = 4096;

// The type is checked before get(), so a string or null under the key yields the fallback instead
// of an exception.
float num(const json& j, const char* key, float fallback) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) {
        return fallback;
    }
    const double v = it->get<double>();
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

// Fractions are cut toward zero, so 2.9 becomes 2. The clamp to a billion either way keeps the
// cast inside the range of int, as converting a larger float would be undefined.
int integer(const json& j, const char* key, int fallback) {
    const float v = num(j, key, static_cast<float>(fallback));
    return static_cast<int>(std::clamp(v, -1e9f, 1e9f));
}

bool flag(const json& j, const char* key, bool fallback) {
    const auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string text(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Gives a shared null value for a missing key, so callers can test is_array() or is_object()
// straight away. Otherwise the reference points into j, which must outlive it.
const json& member(const json& j, const char* key) {
    static const json none;
    const auto it = j.find(key);
    return it == j.end() ? none : *it;
}

// Needs at least three entries, else the default colour stands. With exactly three, alpha keeps
// its default. An entry that is not a number leaves its channel alone, and values are limited
// before the cast, so 300 gives 255 and 127.9 gives 127.
Color4B colour(const json& j) {
    Color4B c;
    const json& arr = member(j, "color");
    if (!arr.is_array() || arr.size() < 3) {
        return c;
    }
    uint8_t* channels[4] = {&c.r, &c.g, &c.b, &c.a};
    for (size_t i = 0; i < 4 && i < arr.size(); ++i) {
        if (arr[i].is_number()) {
            *channels[i] = static_cast<uint8_t>(std::clamp(arr[i].get<double>(), 0.0, 255.0));
        }
    }
    return c;
}

// Fills d and returns true, or logs and returns false, in which case the caller drops the display.
// The text in where is used for the log alone.
bool readDisplay(const json& j, DisplayData& d, const std::string& where) {
    const std::string type = text(j, "type");
    if (type == "frame") {
        d.type = DisplayData::Type::Frame;
    } else if (type == "rect") {
        d.type = DisplayData::Type::Rect;
    } else if (type == "ellipse") {
        d.type = DisplayData::Type::Ellipse;
    } else if (type == "polygon") {
        d.type = DisplayData::Type::Polygon;
    } else {
        ENG_LOG_ERROR("armature %s: unknown display type \"%s\"", where.c_str(), type.c_str());
        return false;
    }
    d.frame = text(j, "frame");
    d.x = num(j, "x", 0);
    d.y = num(j, "y", 0);
    d.rotation = num(j, "rotation", 0);
    d.scaleX = num(j, "scaleX", 1);
    d.scaleY = num(j, "scaleY", 1);
    // Negative sizes become 0, whereas scales may stay negative and so mirror the display.
    d.width = std::max(0.0f, num(j, "width", 0));
    d.height = std::max(0.0f, num(j, "height", 0));
    d.anchorX = num(j, "anchorX", 0.5f);
    d.anchorY = num(j, "anchorY", 0.5f);
    d.color = colour(j);
    const json& pts = member(j, "points");
    if (pts.is_array()) {
        for (const json& p : pts) {
            if (d.points.size() >= kMaxPolygonPoints) {
                break;
            }
            if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number()) {
                d.points.push_back({p[0].get<float>(), p[1].get<float>()});
            }
        }
    }
    // Tested after the loop because malformed points were skipped there: four listed points with
    // two unusable ones leave 2 and are refused.
    if (d.type == DisplayData::Type::Polygon && d.points.size() < 3) {
        ENG_LOG_ERROR("armature %s: a polygon needs at least 3 points", where.c_str());
        return false;
    }
    return true;
}

// Any other name, including none at all, means Linear.
MovementData::Ease ease(const std::string& name) {
    if (name == "in") {
        return MovementData::Ease::In;
    }
    if (name == "out") {
        return MovementData::Ease::Out;
    }
    if (name == "inOut") {
        return MovementData::Ease::InOut;
    }
    return MovementData::Ease::Linear;
}

// Appends the bones in file order. Each parent is looked up among the bones already stored, so a
// parent's index is always lower than its child's, and one pass from first to last meets every
// parent before its children.
void readBones(const json& arr, ArmatureData& data, const std::string& file) {
    for (const json& jb : arr) {
        if (!jb.is_object()) {
            continue;
        }
        if (static_cast<int>(data.bones.size()) >= kMaxBones) {
            ENG_LOG_ERROR("armature %s: more than %d bones, the rest are left out", file.c_str(), kMaxBones);
            break;
        }
        BoneData b;
        b.name = text(jb, "name");
        const std::string parent = text(jb, "parent");
        if (!parent.empty()) {
            b.parent = data.boneIndex(parent);
            // The failed lookup leaves -1, which is also the mark of a root, so the bone is kept
            // and hangs directly from the armature.
            if (b.parent < 0) {
                // Parents come first; anything else would make the hierarchy circular.
                ENG_LOG_ERROR("armature %s: bone %s names parent %s, which is not listed before it",
                              file.c_str(), b.name.c_str(), parent.c_str());
            }
        }
        b.x = num(jb, "x", 0);
        b.y = num(jb, "y", 0);
        b.rotation = num(jb, "rotation", 0);
        b.scaleX = num(jb, "scaleX", 1);
        b.scaleY = num(jb, "scaleY", 1);
        b.z = integer(jb, "z", 0);
        const json& displays = member(jb, "displays");
        if (displays.is_array()) {
            for (const json& jd : displays) {
                DisplayData d;
                if (jd.is_object() && readDisplay(jd, d, file + " bone " + b.name)) {
                    b.displays.push_back(std::move(d));
                }
            }
        }
        // The upper limit is the last display: with two displays, 5 becomes 1. A bone without
        // displays has the range -1 to -1, so even the default 0 turns into -1, meaning none
        // shown.
        b.display = std::clamp(integer(jb, "display", 0), -1, static_cast<int>(b.displays.size()) - 1);
        // Stored only now, after the parent lookup, so a bone cannot find itself as its own
        // parent.
        data.bones.push_back(std::move(b));
    }
}

// Ids are positions in eventNames, so names may only be appended; reordering or removing one would
// change the meaning of ids already stored in events. Movements that use the same name share one
// id.
int internEvent(ArmatureData& data, const std::string& name) {
    const int id = data.eventId(name);
    if (id >= 0) {
        return id;
    }
    data.eventNames.push_back(name);
    return static_cast<int>(data.eventNames.size()) - 1;
}

// Requires data.bones to be complete, since the keyframe lists are matched to bones by index. It
// also adds to data.eventNames as it meets new event names.
MovementData readMovement(const json& jm, ArmatureData& data, const std::string& file) {
    MovementData m;
    m.name = text(jm, "name");
    // At least 1, so that the range 0 to duration - 1 used for events below is never empty.
    m.duration = std::clamp(integer(jm, "duration", 1), 1, kMaxDuration);
    m.loop = flag(jm, "loop", false);
    m.blendFrames = std::clamp(integer(jm, "blendFrames", 0), 0, kMaxDuration);
    // One list per bone, in bone order. Bones that the movement doesn't mention keep an empty
    // list.
    m.boneFrames.resize(data.bones.size());
    const json& bones = member(jm, "bones");
    if (bones.is_object()) {
        for (const auto& [boneName, frames] : bones.items()) {
            const int bi = data.boneIndex(boneName);
            if (bi < 0 || !frames.is_array()) {
                ENG_LOG_WARN("armature %s movement %s: keyframes for unknown bone %s", file.c_str(),
                             m.name.c_str(), boneName.c_str());
                continue;
            }
            const BoneData& bone = data.bones[static_cast<size_t>(bi)];
            auto& list = m.boneFrames[static_cast<size_t>(bi)];
            for (const json& jk : frames) {
                if (!jk.is_object()) {
                    continue;
                }
                MovementData::Keyframe k;
                // A keyframe may sit on the end frame itself: with duration 10 the range is 0 to
                // 10, while events stop at 9.
                k.frame = std::clamp(integer(jk, "frame", 0), 0, m.duration);
                k.x = num(jk, "x", 0);
                k.y = num(jk, "y", 0);
                k.rotation = num(jk, "rotation", 0);
                k.scaleX = num(jk, "scaleX", 1);
                k.scaleY = num(jk, "scaleY", 1);
                k.opacity = std::clamp(num(jk, "opacity", 255), 0.0f, 255.0f);
                // Without its own display number a keyframe takes the bone's rest display. The
                // limits match those in readBones, so the number is -1 or a valid index into the
                // authored displays.
                k.display = std::clamp(integer(jk, "display", bone.display), -1,
                                       static_cast<int>(bone.displays.size()) - 1);
                k.tween = flag(jk, "tween", true);
                k.ease = ease(text(jk, "ease"));
                // Records whether z was written at all, since the value alone cannot tell an
                // authored z from the rest z used as fallback.
                k.hasZ = jk.contains("z");
                k.z = integer(jk, "z", bone.z);
                list.push_back(k);
            }
            // Puts the keyframes in time order whatever the file's order; stable, so keyframes on
            // the same frame stay as listed.
            std::stable_sort(list.begin(), list.end(),
                             [](const auto& a, const auto& b) { return a.frame < b.frame; });
        }
    }
    const json& events = member(jm, "events");
    if (events.is_array()) {
        for (const json& je : events) {
            if (!je.is_object()) {
                continue;
            }
            MovementData::FrameEvent e;
            const int frame = integer(je, "frame", 0);
            // The last whole frame is duration - 1, so in a movement of 10 frames an event at 10
            // moves to 9 and is logged.
            e.frame = std::clamp(frame, 0, m.duration - 1);
            if (e.frame != frame) {
                ENG_LOG_WARN("armature %s movement %s: event at frame %d moved to %d", file.c_str(),
                             m.name.c_str(), frame, e.frame);
            }
            e.id = internEvent(data, text(je, "name"));
            const std::string bone = text(je, "bone");
            // -1 stands both for an event that names no bone and for one whose bone is unknown.
            // Only the second is logged, and the event is kept either way.
            e.bone = bone.empty() ? -1 : data.boneIndex(bone);
            if (!bone.empty() && e.bone < 0) {
                ENG_LOG_WARN("armature %s movement %s: event %s names unknown bone %s", file.c_str(),
                             m.name.c_str(), data.eventNames[static_cast<size_t>(e.id)].c_str(),
                             bone.c_str());
            }
            m.events.push_back(e);
        }
        // Events that share a frame keep their order in the file.
        std::stable_sort(m.events.begin(), m.events.end(),
                         [](const auto& a, const auto& b) { return a.frame < b.frame; });
    }
    return m;
}

} // namespace

// Searches from the front, so the first of several bones with the same name wins. The parser
// relies on -1 for a miss.
int ArmatureData::boneIndex(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ArmatureData::movementIndex(std::string_view movementName) const {
    for (size_t i = 0; i < movements.size(); ++i) {
        if (movements[i].name == movementName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ArmatureData::eventId(std::string_view eventName) const {
    for (size_t i = 0; i < eventNames.size(); ++i) {
        if (eventNames[i] == eventName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Accepts any int, including the -1 that eventId() returns for a miss. The fallback is static so
// that the returned reference stays valid.
const std::string& ArmatureData::eventName(int id) const {
    static const std::string none;
    return id >= 0 && static_cast<size_t>(id) < eventNames.size() ? eventNames[static_cast<size_t>(id)]
                                                                  : none;
}

std::shared_ptr<ArmatureData> ArmatureData::parse(const std::string& jsonText, const std::string& file) {
    // The false turns exceptions off: a syntax error gives a discarded value, which the next line
    // tests.
    const json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        ENG_LOG_ERROR("armature %s: not a JSON object", file.c_str());
        return nullptr;
    }
    auto data = std::make_shared<ArmatureData>();
    const float rate = num(root, "frameRate", 24);
    // Zero and negative rates fall back to 24, and rates above 1000 are cut to 1000, so the rate
    // is always positive.
    data->frameRate = rate > 0 ? std::min(rate, 1000.0f) : 24.0f;
    const json& textures = member(root, "textures");
    if (textures.is_array()) {
        for (const json& t : textures) {
            if (t.is_string()) {
                data->textures.push_back(t.get<std::string>());
            }
        }
    }
    const json& armatures = member(root, "armatures");
    // Only the first armature of the list is read.
    if (!armatures.is_array() || armatures.empty() || !armatures[0].is_object()) {
        ENG_LOG_ERROR("armature %s: no armature in the file", file.c_str());
        return nullptr;
    }
    data->name = text(armatures[0], "name");
    const json& bones = member(armatures[0], "bones");
    // Must run before the movements are read, or their bone names would find nothing.
    if (bones.is_array()) {
        readBones(bones, *data, file);
    }
    const json& movements = member(root, "movements");
    if (movements.is_array()) {
        for (const json& jm : movements) {
            if (jm.is_object()) {
                data->movements.push_back(readMovement(jm, *data, file));
            }
        }
    }
    return data;
}

} // namespace eng

/*
 * Lists the values in which two JSON states differ, each with its path and both sides as text.
 * Walk descends into both trees together as long as both sides are objects or both are arrays, and
 * records a single difference where they stop matching. A null pointer stands for a value that one
 * side lacks.
 */
#include "game/app/StateDiff.h"

namespace {

using nlohmann::ordered_json;

constexpr const char* kNone = "(none)";
// A whole object or list missing on one side is named, not printed in full.
constexpr size_t kLongestValue = 80;

std::string text(const ordered_json* value) {
    if (!value) {
        return kNone;
    }
    std::string out = value->dump();
    if (out.size() > kLongestValue) {
        // A 200-byte text keeps its first 77 bytes, and the dots bring it to 80.
        out.resize(kLongestValue - 3);
        out += "...";
    }
    return out;
}

class Walk {
public:
    Walk(std::vector<StateDifference>& out, size_t limit) : out_(out), limit_(limit) {}

    void compare(const std::string& path, const ordered_json* a, const ordered_json* b) {
        // Tested on every call, since a call adds at most one entry itself; the list thus never
        // grows past limit_.
        if (out_.size() >= limit_) {
            return;
        }
        if (a && b && a->is_object() && b->is_object()) {
            for (auto it = a->begin(); it != a->end(); ++it) {
                const auto other = b->find(it.key());
                compare(join(path, it.key()), &it.value(), other == b->end() ? nullptr : &*other);
            }
            for (auto it = b->begin(); it != b->end(); ++it) {
                if (!a->contains(it.key())) {
                    compare(join(path, it.key()), nullptr, &it.value());
                }
            }
            return;
        }
        if (a && b && a->is_array() && b->is_array()) {
            // Elements pair up by index: [1,2] against [2] gives [0] as 1 and 2, then [1] as 2 and
            // (none).
            const size_t n = std::max(a->size(), b->size());
            for (size_t i = 0; i < n; ++i) {
                compare(path + "[" + std::to_string(i) + "]", i < a->size() ? &(*a)[i] : nullptr,
                        i < b->size() ? &(*b)[i] : nullptr);
            }
            return;
        }
        if (a && b && *a == *b) {
            return;
        }
        out_.push_back({path, text(a), text(b)});
    }

private:
    static std::string join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    std::vector<StateDifference>& out_;
    size_t limit_;
};

} // namespace

std::vector<StateDifference> stateDifferences(const ordered_json& recorded, const ordered_json& replayed,
                                              size_t limit) {
    ordered_json a = recorded;
    ordered_json b = replayed;
    for (ordered_json* side : {&a, &b}) {
        if (side->is_object()) {
            // Only at the top level; a key of that name deeper down is still compared.
            side->erase("hash");
        }
    }
    std::vector<StateDifference> out;
    Walk(out, limit).compare("", &a, &b);
    return out;
}

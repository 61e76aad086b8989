/*
 * Keeps integers and texts in one ordered map whose variant value records which of the two a key
 * holds. Writes go straight to that map even inside a batch; what makes a batch reversible is the
 * copy of the whole map taken at the outermost begin. Commit and rollback meet in endBatch(),
 * which counts the nesting down and decides at depth zero whether the copy comes back.
 */
#include "engine/io/MemoryStore.h"

#include "engine/core/Log.h"

namespace eng {

int MemoryStore::getInt(std::string_view key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    if (const auto* i = std::get_if<int>(&it->second)) {
        return *i;
    }
    ENG_LOG_WARN("store: \"%.*s\" holds a text where a number belongs: read as %d",
                 static_cast<int>(key.size()), key.data(), defaultValue);
    return defaultValue;
}

std::string MemoryStore::getText(std::string_view key, const std::string& defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    if (const auto* i = std::get_if<int>(&it->second)) {
        return std::to_string(*i);
    }
    return std::get<std::string>(it->second);
}

void MemoryStore::setInt(std::string_view key, int value) {
    // Only a key new to the store makes its copy.
    if (auto it = values_.find(key); it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
}

void MemoryStore::setText(std::string_view key, const std::string& value) {
    if (auto it = values_.find(key); it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
}

void MemoryStore::remove(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
}

bool MemoryStore::contains(std::string_view key) {
    return values_.find(key) != values_.end();
}

void MemoryStore::beginBatch() {
    // Only the step from depth 0 to 1 copies the map: a nested begin that copied again would
    // overwrite the state a rollback must return to.
    if (batchDepth_++ == 0) {
        snapshot_ = values_;
        batchDoomed_ = false;
    }
}

void MemoryStore::commitBatch() {
    endBatch(false);
}

void MemoryStore::rollbackBatch() {
    endBatch(true);
}

void MemoryStore::endBatch(bool rollback) {
    if (batchDepth_ == 0) {
        ENG_LOG_WARN("store: batch end without an open batch, ignored");
        return;
    }
    // The doom sticks across nesting: begin, begin, rollback, commit takes the depth through 1, 2,
    // 1, 0, and the final commit still restores the snapshot because the inner end set the flag.
    batchDoomed_ = batchDoomed_ || rollback;
    if (--batchDepth_ > 0) {
        return;
    }
    if (batchDoomed_) {
        values_ = std::move(snapshot_);
    }
    snapshot_.clear();
    batchDoomed_ = false;
}

std::vector<KeyValueStore::Entry> MemoryStore::entries() {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, stored] : values_) {
        Entry e;
        e.key = key;
        if (const auto* i = std::get_if<int>(&stored)) {
            e.intValue = *i;
        } else {
            e.textValue = std::get<std::string>(stored);
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::unique_ptr<KeyValueStore> makeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

} // namespace eng

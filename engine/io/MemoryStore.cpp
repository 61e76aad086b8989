#include "engine/io/MemoryStore.h"

#include "engine/core/Log.h"

namespace eng {

int MemoryStore::getInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    if (const auto* i = std::get_if<int>(&it->second)) {
        return *i;
    }
    ENG_LOG_WARN("store: \"%s\" holds a text where a number belongs: read as %d", key.c_str(), defaultValue);
    return defaultValue;
}

std::string MemoryStore::getText(const std::string& key, const std::string& defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    if (const auto* i = std::get_if<int>(&it->second)) {
        return std::to_string(*i);
    }
    return std::get<std::string>(it->second);
}

void MemoryStore::setInt(const std::string& key, int value) {
    values_[key] = value;
}

void MemoryStore::setText(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void MemoryStore::remove(const std::string& key) {
    values_.erase(key);
}

bool MemoryStore::contains(const std::string& key) {
    return values_.count(key) != 0;
}

void MemoryStore::beginBatch() {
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

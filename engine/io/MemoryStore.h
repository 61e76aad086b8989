// The in-memory key-value store: the null form the services fall back to, and the store of
// tests that need no disk. Same semantics as the SQLite store, batches included.
#pragma once

#include "engine/io/KeyValueStore.h"

#include <map>
#include <variant>

namespace eng {

class MemoryStore : public KeyValueStore {
public:
    int getInt(const std::string& key, int defaultValue) override;
    std::string getText(const std::string& key, const std::string& defaultValue) override;
    void setInt(const std::string& key, int value) override;
    void setText(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    bool contains(const std::string& key) override;
    void beginBatch() override;
    void commitBatch() override;
    void rollbackBatch() override;
    std::vector<Entry> entries() override;

private:
    using Stored = std::variant<int, std::string>;

    void endBatch(bool rollback);

    std::map<std::string, Stored> values_;
    // The values as they were at the outermost beginBatch(), restored by a rollback.
    std::map<std::string, Stored> snapshot_;
    int batchDepth_ = 0;
    bool batchDoomed_ = false;
};

} // namespace eng

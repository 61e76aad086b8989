// The in-memory key-value store: the null form the services fall back to, and the store of
// tests that need no disk. Same semantics as the SQLite store, batches included.
#pragma once

#include "engine/io/KeyValueStore.h"

#include <map>
#include <variant>

namespace eng {

class MemoryStore : public KeyValueStore {
public:
    int getInt(std::string_view key, int defaultValue) override;
    std::string getText(std::string_view key, const std::string& defaultValue) override;
    void setInt(std::string_view key, int value) override;
    void setText(std::string_view key, const std::string& value) override;
    void remove(std::string_view key) override;
    bool contains(std::string_view key) override;
    void beginBatch() override;
    void commitBatch() override;
    void rollbackBatch() override;
    std::vector<Entry> entries() override;

private:
    using Stored = std::variant<int, std::string>;

    void endBatch(bool rollback);

    // Transparent: a key given as a view is looked up without a copy of it.
    std::map<std::string, Stored, std::less<>> values_;
    // The values as they were at the outermost beginBatch(), restored by a rollback.
    std::map<std::string, Stored, std::less<>> snapshot_;
    int batchDepth_ = 0;
    bool batchDoomed_ = false;
};

} // namespace eng

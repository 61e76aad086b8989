// The persistent key-value store the game keeps its progress in: integers and texts under
// text keys. Every set is durable when it returns; a batch groups many writes into one
// atomic commit. Backends: SQLite on disk, and an in-memory one for tests.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class KeyValueStore {
public:
    struct Entry {
        std::string key;
        std::optional<int> intValue;
        std::optional<std::string> textValue;
    };

    virtual ~KeyValueStore() = default;

    /// Keys are taken as views, so that a key named in a buffer of the caller's costs no copy.
    /// A key holds one value: setting an integer replaces a text under the key and the other
    /// way round. getInt of a text gives the default (and logs it: an integer key never holds a
    /// text the game wrote); getText of an integer gives its decimal text; a missing key gives
    /// the default.
    virtual int getInt(std::string_view key, int defaultValue) = 0;
    virtual std::string getText(std::string_view key, const std::string& defaultValue) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setText(std::string_view key, const std::string& value) = 0;
    virtual void remove(std::string_view key) = 0;
    virtual bool contains(std::string_view key) = 0;

    /// Groups the writes until commitBatch() into one transaction. Nested calls nest: only the
    /// outermost commit writes. A commit or rollback without an open batch is logged and ignored.
    virtual void beginBatch() = 0;
    virtual void commitBatch() = 0;
    /// Drops every write since the outermost beginBatch(). Called inside a nested batch, it
    /// dooms the whole batch: the batch stays open until the outermost end, which then drops
    /// every write of it, so a batch is all or nothing.
    virtual void rollbackBatch() = 0;

    /// Every key with its value, sorted by key (for --dump-store and tests).
    virtual std::vector<Entry> entries() = 0;
};

/// Opens (or creates) the SQLite store at path. A file that SQLite calls no database or damaged
/// (or that fails its integrity check) is logged, renamed aside (never deleted) and replaced by
/// a fresh store. Any other failure (a lock another process holds past a short wait, no
/// permission, an I/O error, a full disk) leaves the file exactly as it is and gives an
/// in-memory store for this run, with one logged line; no empty file is ever left behind.
std::unique_ptr<KeyValueStore> openSqliteStore(const std::string& path);
/// Opens the SQLite store at path for reading only, changing nothing on disk (for inspection).
/// Null, with the reason in error, when the file is missing, unreadable or not a sound store.
std::unique_ptr<KeyValueStore> openSqliteStoreReadOnly(const std::string& path, std::string& error);
std::unique_ptr<KeyValueStore> makeMemoryStore();

/// RAII batch: commits on scope exit unless rollback() was called.
class StoreBatch {
public:
    explicit StoreBatch(KeyValueStore& store) : store_(store) { store_.beginBatch(); }
    ~StoreBatch();
    void rollback();
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    KeyValueStore& store_;
    bool done_ = false;
};

} // namespace eng

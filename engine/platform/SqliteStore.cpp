// The key-value store on disk: one SQLite database in WAL mode. Each write outside a batch is
// its own transaction. synchronous=NORMAL: in WAL mode a commit is in the journal file (the
// kernel's page cache) when the setter returns, so it survives a killed process, and the file
// is never corrupted even by a power cut, which can at worst undo the last moments of writes.
// FULL would also sync every commit to the medium, several times the budget of a setter on the
// frame loop, and far more on a TV box's flash.
#include "engine/io/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/io/MemoryStore.h"
#include "engine/io/Value.h"

#include <climits>
#include <filesystem>
#include <sqlite3.h>
#include <utility>

namespace eng {

namespace {

namespace fs = std::filesystem;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    return Statement(stmt, &sqlite3_finalize);
}

int resetStatement(sqlite3_stmt* stmt) {
    sqlite3_clear_bindings(stmt);
    return sqlite3_reset(stmt);
}

// Resets a kept statement (and drops its bindings) when the call that used it ends, whatever
// way it ends.
using Use = std::unique_ptr<sqlite3_stmt, decltype(&resetStatement)>;

Use use(const Statement& s) {
    return Use(s.get(), &resetStatement);
}

int clampToInt(sqlite3_int64 v) {
    if (v > INT_MAX) {
        return INT_MAX;
    }
    if (v < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

class SqliteStore : public KeyValueStore {
public:
    ~SqliteStore() override;

    /// Opens the database and makes it ready; false (with the reason logged) when the file is
    /// not a sound store of ours.
    bool open(const std::string& path);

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
    bool exec(const char* sql);
    bool quickCheckPasses();
    /// Looks the key up with the select statement; true when a non-null value row is current.
    bool selectRow(const Use& u, const std::string& key);
    /// Runs a write statement whose values are bound; logs a failure.
    void runWrite(const Use& u, const std::string& key);
    void endBatch(bool rollback);
    void close();

    std::string path_;
    sqlite3* db_ = nullptr;
    Statement select_{nullptr, &sqlite3_finalize};
    Statement upsert_{nullptr, &sqlite3_finalize};
    Statement delete_{nullptr, &sqlite3_finalize};
    Statement all_{nullptr, &sqlite3_finalize};
    Statement begin_{nullptr, &sqlite3_finalize};
    Statement commit_{nullptr, &sqlite3_finalize};
    Statement rollback_{nullptr, &sqlite3_finalize};
    int batchDepth_ = 0;
    bool batchDoomed_ = false;
};

SqliteStore::~SqliteStore() {
    if (batchDepth_ > 0) {
        ENG_LOG_WARN("store %s: closed inside a batch, its writes are dropped", path_.c_str());
        sqlite3_step(rollback_.get());
    }
    close();
}

void SqliteStore::close() {
    // Statements must go before the connection or sqlite3_close refuses.
    for (Statement* s : {&select_, &upsert_, &delete_, &all_, &begin_, &commit_, &rollback_}) {
        s->reset();
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteStore::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        ENG_LOG_ERROR("store %s: \"%s\" failed: %s", path_.c_str(), sql, error ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool SqliteStore::quickCheckPasses() {
    Statement check = prepare(db_, "PRAGMA quick_check");
    if (!check) {
        ENG_LOG_ERROR("store %s: cannot be checked: %s", path_.c_str(), sqlite3_errmsg(db_));
        return false;
    }
    bool ok = false;
    int rc;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        std::string line = columnText(check.get(), 0);
        if (line == "ok") {
            ok = true;
        } else {
            ENG_LOG_ERROR("store %s: check: %s", path_.c_str(), line.c_str());
            ok = false;
            break;
        }
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        ENG_LOG_ERROR("store %s: check failed: %s", path_.c_str(), sqlite3_errmsg(db_));
        return false;
    }
    return ok;
}

bool SqliteStore::open(const std::string& path) {
    path_ = path;
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        ENG_LOG_ERROR("store %s: cannot be opened: %s", path.c_str(),
                      db_ ? sqlite3_errmsg(db_) : "no memory");
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another process (--dump-store) may read while the game writes.
    sqlite3_busy_timeout(db_, 2000);
    // The check comes first: it reads the whole file (and so also finds one that is no database
    // at all) before anything is written to it, so a file set aside is set aside unchanged.
    if (!quickCheckPasses()) {
        return false;
    }
    // The value column has no declared type, so SQLite keeps each value's own kind: an integer
    // stays an integer and a text (even "12") stays a text.
    if (!exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")) {
        return false;
    }
    const std::pair<Statement*, const char*> statements[] = {
        {&select_, "SELECT value FROM kv WHERE key = ?1"},
        {&upsert_, "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&delete_, "DELETE FROM kv WHERE key = ?1"},
        {&all_, "SELECT key, value FROM kv ORDER BY key"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& [statement, sql] : statements) {
        *statement = prepare(db_, sql);
        if (!*statement) {
            ENG_LOG_ERROR("store %s: not a store of ours: %s", path.c_str(), sqlite3_errmsg(db_));
            return false;
        }
    }
    return exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL");
}

bool SqliteStore::selectRow(const Use& u, const std::string& key) {
    sqlite3_bind_text(u.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(u.get());
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) {
            ENG_LOG_ERROR("store %s: reading \"%s\" failed: %s", path_.c_str(), key.c_str(),
                          sqlite3_errmsg(db_));
        }
        return false;
    }
    return sqlite3_column_type(u.get(), 0) != SQLITE_NULL;
}

int SqliteStore::getInt(const std::string& key, int defaultValue) {
    Use u = use(select_);
    if (!selectRow(u, key)) {
        return defaultValue;
    }
    if (sqlite3_column_type(u.get(), 0) == SQLITE_INTEGER) {
        return clampToInt(sqlite3_column_int64(u.get(), 0));
    }
    return Value(columnText(u.get(), 0)).asInt();
}

std::string SqliteStore::getText(const std::string& key, const std::string& defaultValue) {
    Use u = use(select_);
    return selectRow(u, key) ? columnText(u.get(), 0) : defaultValue;
}

void SqliteStore::runWrite(const Use& u, const std::string& key) {
    if (sqlite3_step(u.get()) != SQLITE_DONE) {
        ENG_LOG_ERROR("store %s: writing \"%s\" failed: %s", path_.c_str(), key.c_str(), sqlite3_errmsg(db_));
    }
}

void SqliteStore::setInt(const std::string& key, int value) {
    Use u = use(upsert_);
    sqlite3_bind_text(u.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(u.get(), 2, value);
    runWrite(u, key);
}

void SqliteStore::setText(const std::string& key, const std::string& value) {
    Use u = use(upsert_);
    sqlite3_bind_text(u.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(u.get(), 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    runWrite(u, key);
}

void SqliteStore::remove(const std::string& key) {
    Use u = use(delete_);
    sqlite3_bind_text(u.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    runWrite(u, key);
}

bool SqliteStore::contains(const std::string& key) {
    Use u = use(select_);
    sqlite3_bind_text(u.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return sqlite3_step(u.get()) == SQLITE_ROW && sqlite3_column_type(u.get(), 0) != SQLITE_NULL;
}

void SqliteStore::beginBatch() {
    if (batchDepth_++ > 0) {
        return;
    }
    batchDoomed_ = false;
    Use u = use(begin_);
    if (sqlite3_step(u.get()) != SQLITE_DONE) {
        // The writes then go one by one; each is still atomic on its own.
        ENG_LOG_ERROR("store %s: cannot begin a batch: %s", path_.c_str(), sqlite3_errmsg(db_));
    }
}

void SqliteStore::commitBatch() {
    endBatch(false);
}

void SqliteStore::rollbackBatch() {
    endBatch(true);
}

void SqliteStore::endBatch(bool rollback) {
    if (batchDepth_ == 0) {
        ENG_LOG_WARN("store %s: batch end without an open batch, ignored", path_.c_str());
        return;
    }
    batchDoomed_ = batchDoomed_ || rollback;
    if (--batchDepth_ > 0) {
        return;
    }
    if (sqlite3_get_autocommit(db_)) {
        return; // the batch never began (logged there)
    }
    if (!batchDoomed_) {
        Use u = use(commit_);
        if (sqlite3_step(u.get()) == SQLITE_DONE) {
            return;
        }
        ENG_LOG_ERROR("store %s: batch commit failed, its writes are dropped: %s", path_.c_str(),
                      sqlite3_errmsg(db_));
    }
    Use u = use(rollback_);
    sqlite3_step(u.get());
}

std::vector<KeyValueStore::Entry> SqliteStore::entries() {
    std::vector<Entry> out;
    Use u = use(all_);
    int rc;
    while ((rc = sqlite3_step(u.get())) == SQLITE_ROW) {
        Entry e;
        e.key = columnText(u.get(), 0);
        switch (sqlite3_column_type(u.get(), 1)) {
        case SQLITE_INTEGER:
            e.intValue = clampToInt(sqlite3_column_int64(u.get(), 1));
            break;
        case SQLITE_NULL:
            continue;
        default:
            e.textValue = columnText(u.get(), 1);
            break;
        }
        out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) {
        ENG_LOG_ERROR("store %s: listing failed: %s", path_.c_str(), sqlite3_errmsg(db_));
    }
    return out;
}

// Moves the database and its journal files to the first free "<path>.corrupt-<n>", keeping
// them together so the copy can still be opened and examined.
bool setAside(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return true;
    }
    for (int n = 1; n < 10000; ++n) {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        if (fs::exists(aside, ec)) {
            continue;
        }
        fs::rename(path, aside, ec);
        if (ec) {
            ENG_LOG_ERROR("store %s: cannot be set aside: %s", path.c_str(), ec.message().c_str());
            return false;
        }
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            if (fs::exists(path + suffix, ec)) {
                fs::rename(path + suffix, aside + suffix, ec);
            }
        }
        ENG_LOG_ERROR("store %s: set aside as %s, starting a fresh store", path.c_str(), aside.c_str());
        return true;
    }
    return false;
}

} // namespace

std::unique_ptr<KeyValueStore> openSqliteStore(const std::string& path) {
    auto store = std::make_unique<SqliteStore>();
    if (store->open(path)) {
        return store;
    }
    store.reset();
    if (setAside(path)) {
        store = std::make_unique<SqliteStore>();
        if (store->open(path)) {
            return store;
        }
    }
    ENG_LOG_ERROR("store %s: no store on disk, progress is kept in memory only", path.c_str());
    return makeMemoryStore();
}

} // namespace eng

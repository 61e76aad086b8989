// The key-value store on disk: one SQLite database in WAL mode. Each write outside a batch is
// its own transaction. synchronous=NORMAL: in WAL mode a commit is in the journal file (the
// kernel's page cache) when the setter returns, so it survives a killed process, and the file
// is never corrupted even by a power cut, which can at worst undo the last moments of writes.
// FULL would also sync every commit to the medium, several times the budget of a setter on the
// frame loop, and far more on a TV box's flash.
#include "engine/io/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/io/MemoryStore.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <utility>

namespace eng {

namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 2000;

// The file as an SQLite URI; immutable tells SQLite that nobody changes the file, so it takes no
// locks and makes no journal files at all.
std::string uriOf(const std::string& path, bool immutable) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return immutable ? uri + "?immutable=1" : uri;
}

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

// What opening a file showed. Only a file that SQLite itself calls no database or damaged (or
// that holds tables that are not ours) is Corrupt; every other failure (a lock held by another
// process, permissions, an I/O error, a full disk) says nothing about the progress inside, so
// the file is Unusable for now and must be left exactly as it is.
enum class Verdict { Usable, Corrupt, Unusable };

bool saysCorrupt(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

class SqliteStore : public KeyValueStore {
public:
    ~SqliteStore() override;

    /// Opens the database and makes it ready for reading and writing (creating the file when
    /// create is set). Anything but Usable comes with the reason in why; nothing is logged.
    Verdict open(const std::string& path, bool create, std::string& why);
    /// Opens an existing database for reading only: no write, no journal change, no table made.
    Verdict openReadOnly(const std::string& path, std::string& why);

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
    Verdict connect(const std::string& uri, int flags, std::string& why);
    /// Runs sql; on failure the verdict its error code calls for, with the reason in why.
    Verdict exec(const char* sql, std::string& why);
    Verdict failure(int rc, const char* doing, std::string& why);
    Verdict quickCheck(std::string& why);
    Verdict prepareStatements(std::string& why);
    /// Looks the key up with the select statement; true when a non-null value row is current.
    bool selectRow(const Use& u, std::string_view key);
    /// Runs a write statement whose values are bound; logs a failure.
    void runWrite(const Use& u, std::string_view key);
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
    bool removeIndexOnClose_ = false;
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
    if (removeIndexOnClose_) {
        std::error_code ec;
        fs::remove(path_ + "-shm", ec);
        removeIndexOnClose_ = false;
    }
}

Verdict SqliteStore::failure(int rc, const char* doing, std::string& why) {
    why = std::string(doing) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return saysCorrupt(rc) ? Verdict::Corrupt : Verdict::Unusable;
}

Verdict SqliteStore::exec(const char* sql, std::string& why) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Verdict::Usable : failure(rc, sql, why);
}

Verdict SqliteStore::quickCheck(std::string& why) {
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &raw, nullptr);
    Statement check(raw, &sqlite3_finalize);
    if (prepared != SQLITE_OK) {
        return failure(prepared, "check", why);
    }
    int rc;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        std::string line = columnText(check.get(), 0);
        if (line != "ok") {
            // The check's findings come in lines; the log gets them as one.
            std::replace(line.begin(), line.end(), '\n', ' ');
            why = "check: " + line;
            return Verdict::Corrupt;
        }
    }
    return rc == SQLITE_DONE ? Verdict::Usable : failure(rc, "check", why);
}

Verdict SqliteStore::connect(const std::string& uri, int flags, std::string& why) {
    const int rc = sqlite3_open_v2(uri.c_str(), &db_, flags | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        return failure(rc, "open", why);
    }
    sqlite3_extended_result_codes(db_, 1);
    // A lock another process holds (a --dump-store, a second game) is waited for this long.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // The check comes first: it reads the whole file (and so also finds one that is no database
    // at all) before anything is written to it, so a file set aside is set aside unchanged.
    return quickCheck(why);
}

Verdict SqliteStore::prepareStatements(std::string& why) {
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
            const int rc = sqlite3_errcode(db_);
            // Tables that are not ours are as useless to the game as a damaged file.
            Verdict v = failure(rc, "not a store of ours", why);
            return (rc & 0xff) == SQLITE_ERROR ? Verdict::Corrupt : v;
        }
    }
    return Verdict::Usable;
}

Verdict SqliteStore::open(const std::string& path, bool create, std::string& why) {
    path_ = path;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (Verdict v = connect(uriOf(path, false), flags, why); v != Verdict::Usable) {
        return v;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file cannot be written";
        return Verdict::Unusable;
    }
    // The value column has no declared type, so SQLite keeps each value's own kind: an integer
    // stays an integer and a text (even "12") stays a text.
    if (Verdict v =
            exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", why);
        v != Verdict::Usable) {
        return v;
    }
    // Tables that are not ours are found before the journal mode is written into the file.
    if (Verdict v = prepareStatements(why); v != Verdict::Usable) {
        return v;
    }
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        if (Verdict v = exec(sql, why); v != Verdict::Usable) {
            return v;
        }
    }
    return Verdict::Usable;
}

Verdict SqliteStore::openReadOnly(const std::string& path, std::string& why) {
    path_ = path;
    // A database whose journal files are gone is read as it stands, without even the lock files.
    // A journal left without its index (the game was killed) is read through an index SQLite
    // makes for the purpose, and that index goes again once the reading is done.
    std::error_code ec;
    const bool wal = fs::exists(path + "-wal", ec);
    const bool shm = fs::exists(path + "-shm", ec);
    removeIndexOnClose_ = wal && !shm;
    if (Verdict v = connect(uriOf(path, !wal && !shm), SQLITE_OPEN_READONLY, why); v != Verdict::Usable) {
        return v;
    }
    return prepareStatements(why);
}

bool SqliteStore::selectRow(const Use& u, std::string_view key) {
    sqlite3_bind_text(u.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(u.get());
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) {
            ENG_LOG_ERROR("store %s: reading \"%.*s\" failed: %s", path_.c_str(),
                          static_cast<int>(key.size()), key.data(), sqlite3_errmsg(db_));
        }
        return false;
    }
    return sqlite3_column_type(u.get(), 0) != SQLITE_NULL;
}

int SqliteStore::getInt(std::string_view key, int defaultValue) {
    Use u = use(select_);
    if (!selectRow(u, key)) {
        return defaultValue;
    }
    if (sqlite3_column_type(u.get(), 0) == SQLITE_INTEGER) {
        return clampToInt(sqlite3_column_int64(u.get(), 0));
    }
    ENG_LOG_WARN("store %s: \"%.*s\" holds a text where a number belongs: read as %d", path_.c_str(),
                 static_cast<int>(key.size()), key.data(), defaultValue);
    return defaultValue;
}

std::string SqliteStore::getText(std::string_view key, const std::string& defaultValue) {
    Use u = use(select_);
    return selectRow(u, key) ? columnText(u.get(), 0) : defaultValue;
}

void SqliteStore::runWrite(const Use& u, std::string_view key) {
    if (sqlite3_step(u.get()) != SQLITE_DONE) {
        ENG_LOG_ERROR("store %s: writing \"%.*s\" failed: %s", path_.c_str(), static_cast<int>(key.size()),
                      key.data(), sqlite3_errmsg(db_));
    }
}

void SqliteStore::setInt(std::string_view key, int value) {
    Use u = use(upsert_);
    sqlite3_bind_text(u.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(u.get(), 2, value);
    runWrite(u, key);
}

void SqliteStore::setText(std::string_view key, const std::string& value) {
    Use u = use(upsert_);
    sqlite3_bind_text(u.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(u.get(), 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    runWrite(u, key);
}

void SqliteStore::remove(std::string_view key) {
    Use u = use(delete_);
    sqlite3_bind_text(u.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    runWrite(u, key);
}

bool SqliteStore::contains(std::string_view key) {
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
// them together so the copy can still be opened and examined. Gives the new name, or empty
// (logged) when the file could not be moved.
std::string setAside(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        if (fs::exists(aside, ec)) {
            continue;
        }
        fs::rename(path, aside, ec);
        if (ec) {
            ENG_LOG_ERROR("store %s: cannot be set aside: %s", path.c_str(), ec.message().c_str());
            return {};
        }
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            if (fs::exists(path + suffix, ec)) {
                fs::rename(path + suffix, aside + suffix, ec);
            }
        }
        return aside;
    }
    return {};
}

// Removes a store this process created and could not make ready, so that no empty file is
// left for the next start to take for a store.
void removeCreated(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::remove(path + suffix, ec);
    }
}

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Whether a non-empty write-ahead journal starts with a header SQLite accepts: its magic, its
// format version and the header's own checksum. SQLite silently drops a journal without one.
bool walHeaderIsSound(const std::string& walPath) {
    unsigned char h[32];
    FILE* f = std::fopen(walPath.c_str(), "rb");
    if (!f) {
        return true; // nothing to judge; SQLite reports what it cannot read
    }
    const size_t got = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    if (got == 0) {
        return true;
    }
    if (got < sizeof h) {
        return false;
    }
    const uint32_t magic = bigEndian32(h);
    if ((magic & ~1u) != 0x377f0682u || bigEndian32(h + 4) != 3007000u) {
        return false;
    }
    // The checksum words are read big-endian when the magic's low bit is set, else little-endian.
    const bool big = (magic & 1u) != 0;
    auto word = [&](int i) {
        const unsigned char* p = h + 4 * i;
        return big ? bigEndian32(p)
                   : (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    };
    uint32_t s0 = 0, s1 = 0;
    for (int i = 0; i < 6; i += 2) {
        s0 += word(i) + s1;
        s1 += word(i + 1) + s0;
    }
    return s0 == bigEndian32(h + 24) && s1 == bigEndian32(h + 28);
}

// Says what is odd about a store file that SQLite would open without a word.
void noteQuietOddities(const std::string& path) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec) {
        ENG_LOG_WARN("store %s: the file is empty (0 bytes): starting a fresh store in it", path.c_str());
    }
    const std::string wal = path + "-wal";
    if (fs::exists(wal, ec) && !walHeaderIsSound(wal)) {
        ENG_LOG_WARN("store %s: its journal %s has no valid header and is dropped, with any writes it held",
                     path.c_str(), wal.c_str());
    }
}

} // namespace

std::unique_ptr<KeyValueStore> openSqliteStore(const std::string& path) {
    std::error_code ec;
    const bool existed = fs::exists(fs::symlink_status(path, ec));
    if (existed) {
        noteQuietOddities(path);
    }
    auto store = std::make_unique<SqliteStore>();
    std::string why;
    Verdict verdict = store->open(path, !existed, why);
    if (verdict == Verdict::Usable) {
        return store;
    }
    store.reset();
    if (!existed) {
        removeCreated(path);
        ENG_LOG_ERROR("store %s: cannot be created (%s): progress is kept in memory for this run",
                      path.c_str(), why.c_str());
        return makeMemoryStore();
    }
    if (verdict == Verdict::Unusable) {
        ENG_LOG_ERROR("store %s: cannot be used now (%s): the file is left as it is and progress is kept in "
                      "memory for this run",
                      path.c_str(), why.c_str());
        return makeMemoryStore();
    }
    const std::string aside = setAside(path);
    if (aside.empty()) {
        ENG_LOG_ERROR(
            "store %s: is damaged (%s) and cannot be moved: progress is kept in memory for this run",
            path.c_str(), why.c_str());
        return makeMemoryStore();
    }
    ENG_LOG_ERROR("store %s: is damaged (%s): set aside as %s, starting a fresh store", path.c_str(),
                  why.c_str(), aside.c_str());
    store = std::make_unique<SqliteStore>();
    if (store->open(path, true, why) == Verdict::Usable) {
        return store;
    }
    store.reset();
    removeCreated(path);
    ENG_LOG_ERROR("store %s: cannot be created (%s): progress is kept in memory for this run", path.c_str(),
                  why.c_str());
    return makeMemoryStore();
}

std::unique_ptr<KeyValueStore> openSqliteStoreReadOnly(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        error = "no such file";
        return nullptr;
    }
    if (!fs::is_regular_file(path, ec)) {
        error = "not a file";
        return nullptr;
    }
    if (fs::file_size(path, ec) == 0 && !ec) {
        return makeMemoryStore(); // an empty file is an empty store
    }
    auto store = std::make_unique<SqliteStore>();
    const Verdict verdict = store->openReadOnly(path, error);
    if (verdict == Verdict::Usable) {
        return store;
    }
    if (verdict == Verdict::Corrupt) {
        error = "not a sound store: " + error;
    }
    return nullptr;
}

} // namespace eng

// The SQLite store on disk: persistence, and what becomes of a file that is no sound store.
#include "engine/core/Log.h"
#include "engine/io/KeyValueStore.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <optional>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that is missing or can't be opened reads as an empty string, so callers can't tell it
// from an empty file.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces any earlier content. The stream is closed on return, so the bytes can be read back at
// once.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs one statement on the file with the raw library and gives its first column of row one.
std::string rawQuery(const std::string& path, const char* sql) {
    // Opened read-only, so a query never creates a missing file. A failed open, a bad statement,
    // no row and a NULL value all give an empty string.
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied into out before
            // sqlite3_finalize() releases it.
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(stmt);
    }
    // Needed even when the open failed, since SQLite usually hands out a handle in that case too.
    // Closing a null handle does nothing.
    sqlite3_close(db);
    return out;
}

class SqliteStore : public GameTest {
protected:
    int errorsAbout(const std::string& path) const { return countLogged(eng::LogLevel::Error, path); }
    testing_support::TempDir dir;
};

TEST_F(SqliteStore, ValuesSurviveReopenInWalMode) {
    const std::string path = dir.file("progress.db");
    {
        auto store = eng::openSqliteStore(path);
        store->setInt("GOLD", 1200);
        store->setText("NAME", "勇者");
        store->setInt("gone", 1);
        store->remove("gone");
        // Declared after the store, so the batch ends first at the closing brace and LEVEL is
        // written while the store is still open.
        eng::StoreBatch batch(*store);
        store->setInt("LEVEL", 9);
    }
    // WAL mode is recorded in the database file itself, so a separate connection can see it after
    // the store has been closed.
    EXPECT_EQ(rawQuery(path, "PRAGMA journal_mode"), "wal");
    auto store = eng::openSqliteStore(path);
    EXPECT_EQ(store->getInt("GOLD", 0), 1200);
    EXPECT_EQ(store->getText("NAME", ""), "勇者");
    EXPECT_EQ(store->getInt("LEVEL", 0), 9);
    EXPECT_FALSE(store->contains("gone"));
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

TEST_F(SqliteStore, WriteIsInTheFileWhileTheStoreIsOpen) {
    const std::string path = dir.file("progress.db");
    auto store = eng::openSqliteStore(path);
    store->setInt("k", 5);
    // A second connection sees the write at once: it is committed, not held in the process.
    EXPECT_EQ(rawQuery(path, "SELECT value FROM kv WHERE key = 'k'"), "5");
    // Inside the batch the new value is not committed: the second connection still reads 5 and
    // gets 6 only after commitBatch().
    store->beginBatch();
    store->setInt("k", 6);
    EXPECT_EQ(rawQuery(path, "SELECT value FROM kv WHERE key = 'k'"), "5");
    store->commitBatch();
    EXPECT_EQ(rawQuery(path, "SELECT value FROM kv WHERE key = 'k'"), "6");
}

// A store of ours with enough rows to span many pages, then closed (checkpointed).
void makeStoreFile(const std::string& path) {
    // 3000 values of 40 bytes are 120000 bytes before any overhead, about 29 pages of 4096. The
    // batch makes this one commit instead of 3000.
    auto store = eng::openSqliteStore(path);
    eng::StoreBatch batch(*store);
    for (int i = 0; i < 3000; ++i) {
        store->setText("key" + std::to_string(i), std::string(40, 'v'));
    }
}

// One way to produce an unusable file. The name also becomes part of the test's name, so it may
// hold only letters, digits and underscores.
struct BadFile {
    const char* name;
    // Puts the bad file at path (a fresh folder around it).
    std::function<void(const std::string& path)> make;
};

class SqliteBadFile : public GameTest, public testing::WithParamInterface<BadFile> {};

TEST_P(SqliteBadFile, IsSetAsideAndReplacedByAFreshStore) {
    testing_support::TempDir dir;
    const std::string path = dir.file("progress.db");
    GetParam().make(path);
    // Taken before the store is opened, to prove later that the file set aside is the same byte
    // for byte.
    const std::string before = readAll(path);
    {
        // The block closes the store, so the reopening below reads what reached the file. key1
        // exists in the damaged_page file, and its absence shows that nothing is carried over from
        // a bad file.
        auto store = eng::openSqliteStore(path);
        EXPECT_FALSE(store->contains("key1"));
        store->setInt("fresh", 1);
    }
    EXPECT_EQ(countLogged(eng::LogLevel::Error, "set aside as " + path + ".corrupt-1"), 1);
    ASSERT_TRUE(fs::exists(path + ".corrupt-1"));
    // Compared as a whole: the bytes themselves would flood the report.
    EXPECT_TRUE(readAll(path + ".corrupt-1") == before);
    // Opening again must find a sound store: the value is there and no second file is set aside.
    auto reopened = eng::openSqliteStore(path);
    EXPECT_EQ(reopened->getInt("fresh", 0), 1);
    EXPECT_FALSE(fs::exists(path + ".corrupt-2"));
    EXPECT_EQ(rawQuery(path, "PRAGMA integrity_check"), "ok");
}

// The truncated header is 18 bytes: 15 characters, a zero, one more byte and the literal's own
// terminator.
INSTANTIATE_TEST_SUITE_P(
    Files, SqliteBadFile,
    testing::Values(
        BadFile{"garbage",
                [](const std::string& p) { writeAll(p, std::string(5000, '\x5a') + "not a database"); }},
        BadFile{"truncated_header",
                [](const std::string& p) { writeAll(p, std::string("SQLite format 3\0\x10", 18)); }},
        BadFile{"damaged_page",
                [](const std::string& p) {
                    makeStoreFile(p);
                    std::string bytes = readAll(p);
                    // Keeps the loop below inside the string: it writes up to byte 24575, and the
                    // file must be longer than 32768.
                    ASSERT_GT(bytes.size(), 4096u * 8);
                    // Scrambles the tree pages after the schema page; the header stays sound, so
                    // only the check finds the damage.
                    for (size_t i = 4096 * 2; i < 4096 * 6; ++i) {
                        // The cast keeps the low eight bits, so the pattern changes from byte to
                        // byte.
                        bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
                    }
                    writeAll(p, bytes);
                }},
        BadFile{"foreign_schema",
                [](const std::string& p) {
                    sqlite3* db = nullptr;
                    sqlite3_open(p.c_str(), &db);
                    // A valid database, but its kv table lacks the key and value columns the store
                    // uses, so it counts as a bad file too.
                    sqlite3_exec(db, "CREATE TABLE kv (a, b)", nullptr, nullptr, nullptr);
                    sqlite3_close(db);
                }}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(SqliteStore, JournalOfABadFileNeverReachesTheFreshStore) {
    const std::string path = dir.file("progress.db");
    {
        // Copies taken while the store is open: recent writes are still only in the journal.
        auto store = eng::openSqliteStore(dir.file("live.db"));
        store->setInt("recent", 1);
        std::string db = readAll(dir.file("live.db"));
        ASSERT_TRUE(fs::exists(dir.file("live.db-wal")));
        // The replacement is 16 characters long, as is the part it replaces, so the rest of the
        // file keeps its offsets.
        db.replace(0, 16, "damaged header!!");
        writeAll(path, db);
        // SQLite looks for the journal under the database's name plus "-wal". Left there, it would
        // be taken for the fresh store's own journal.
        fs::copy_file(dir.file("live.db-wal"), path + "-wal");
    }
    auto store = eng::openSqliteStore(path);
    EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
    // "recent" was only in the copied journal, so finding it here would mean the old journal had
    // been read into the new file.
    EXPECT_FALSE(store->contains("recent"));
    store->setInt("a", 1);
    EXPECT_EQ(eng::openSqliteStore(path)->getInt("a", 0), 1);
}

TEST_F(SqliteStore, EachBadFileGetsItsOwnName) {
    const std::string path = dir.file("progress.db");
    for (const char* bytes : {"first bad", "second bad"}) {
        writeAll(path, std::string(bytes) + std::string(4096, '#'));
        // The temporary store is closed at the end of this statement, before the next round
        // overwrites the file.
        eng::openSqliteStore(path)->setInt("x", 1);
    }
    // The first file must still hold its own bytes, so the second one took the next free number
    // instead of replacing it.
    EXPECT_EQ(readAll(path + ".corrupt-1").substr(0, 9), "first bad");
    EXPECT_EQ(readAll(path + ".corrupt-2").substr(0, 10), "second bad");
}

TEST_F(SqliteStore, UnusableFolderFallsBackToMemory) {
    // The parent is a file, so nothing can be created or set aside there.
    writeAll(dir.file("file"), "x");
    const std::string path = dir.file("file") + "/progress.db";
    auto store = eng::openSqliteStore(path);
    ASSERT_NE(store, nullptr);
    store->setInt("a", 2);
    EXPECT_EQ(store->getInt("a", 0), 2);
    // One error for the whole run: the write that follows the failed open adds none.
    EXPECT_EQ(errorsAbout(path), 1);
}

// ---- Sound files that cannot be used right now ----

// A store of ours with the player's values in it, closed.
void makeSoundStore(const std::string& path) {
    auto store = eng::openSqliteStore(path);
    store->setInt("uid", 42);
    store->setInt("HEROLV", 9);
}

// Holds the database's lock the way another process writing in exclusive mode does.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        // Each value is set to itself, which makes this a real write without changing what the
        // store holds. The transaction stays open, and with it the lock, until release().
        sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value = value;",
                     nullptr, nullptr, nullptr);
    }
    ~LockHolder() { release(); }
    void release() {
        // release() may be called by a test and again by the destructor. The null pointer turns
        // the second call into a no-op.
        if (db_) {
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }

private:
    sqlite3* db_ = nullptr;
};

// Lets no file grow by a single byte, as a full disk does.
class NoRoom {
public:
    NoRoom() {
        // Going over the file size limit raises SIGXFSZ, which ends the process by default. With
        // the signal ignored, the write fails with an error that SQLite can report.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit none = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without privileges. The limit holds for the whole process.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoom() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

// Root passes every file-mode check through its file-access capabilities; lowering them from
// the effective set (they stay permitted, so they come back) lets a mode bind root too.
class ModesBindRoot {
public:
    ModesBindRoot() {
        // File modes already bind any other user, so there is nothing to lower and nothing to
        // restore.
        if (geteuid() != 0) {
            active_ = true;
            return;
        }
        // This version passes the capability sets as two 32-bit halves, hence the arrays of two.
        // The header's pid stays 0, which means the calling thread.
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // Both capabilities have numbers below 32, so their bits are in the first half.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active_ = syscall(SYS_capset, &header_, lowered) == 0;
        lowered_ = active_;
    }
    ~ModesBindRoot() {
        if (lowered_) {
            // Allowed because the permitted set was left alone: a thread may raise again what it
            // is still permitted.
            syscall(SYS_capset, &header_, saved_);
        }
    }
    // A copy would restore the capabilities in its own destructor while the first object still
    // counts on them being lowered.
    ModesBindRoot(const ModesBindRoot&) = delete;
    ModesBindRoot& operator=(const ModesBindRoot&) = delete;
    bool active() const { return active_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
    // Kept apart from active_, which is also true for an ordinary user, for whom the destructor
    // must not call capset.
    bool lowered_ = false;
};

// One situation in which a sound store can't be used for now. The function that make returns also
// owns whatever upholds the situation, such as the lock.
struct KeptCase {
    const char* name;
    bool needsPermissions; // the case relies on the file's mode binding the test's user
    // Puts the sound store at path in the situation; what it returns ends the situation.
    std::function<std::function<void()>(const std::string& path)> make;
};

class SqliteKeptFile : public GameTest, public testing::WithParamInterface<KeptCase> {};

TEST_P(SqliteKeptFile, IsLeftAsItIsAndTheRunGoesOnInMemory) {
    // Declared outside the if so that the lowered capabilities last for the whole test, not just
    // for the block.
    std::optional<ModesBindRoot> modes;
    if (GetParam().needsPermissions) {
        modes.emplace();
        if (!modes->active()) {
            GTEST_SKIP() << "file modes cannot be made to bind this user";
        }
    }
    testing_support::TempDir dir;
    const std::string path = dir.file("progress.db");
    makeSoundStore(path);
    const std::string before = readAll(path);
    // Comes after the store is made and its bytes are read, since the situation may prevent both.
    std::function<void()> lift = GetParam().make(path);
    {
        auto store = eng::openSqliteStore(path);
        EXPECT_FALSE(store->contains("HEROLV"));
        store->setInt("HEROLV", 1);
        EXPECT_EQ(store->getInt("HEROLV", 0), 1) << "the run goes on in memory";
    }
    // Lifted only after the store is closed, and before the file is read below: an unreadable file
    // would come back from readAll() as empty.
    lift();
    // The path and the phrase must each appear in one error, so the fallback is reported once.
    EXPECT_EQ(countLogged(eng::LogLevel::Error, path), 1);
    EXPECT_EQ(countLogged(eng::LogLevel::Error, "the file is left as it is"), 1);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    EXPECT_TRUE(readAll(path) == before);
    auto later = eng::openSqliteStore(path);
    // Still 9, so the 1 written during the run stayed in memory and never reached the file.
    EXPECT_EQ(later->getInt("HEROLV", 0), 9);
    EXPECT_EQ(later->getInt("uid", 0), 42);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteKeptFile,
    testing::Values(KeptCase{"locked_by_another_writer", false,
                             [](const std::string& p) -> std::function<void()> {
                                 // std::function needs a copyable callable, so the lock is shared.
                                 // The returned function keeps it alive after make has ended.
                                 auto lock = std::make_shared<LockHolder>(p);
                                 return [lock] { lock->release(); };
                             }},
                    KeptCase{"no_room_on_the_disk", false,
                             [](const std::string&) -> std::function<void()> {
                                 // The limit applies from here on. The optional lets the returned
                                 // function end it at the call, not just when the function object
                                 // is destroyed.
                                 auto full = std::make_shared<std::optional<NoRoom>>(std::in_place);
                                 return [full] { full->reset(); };
                             }},
                    KeptCase{"unreadable", true,
                             [](const std::string& p) -> std::function<void()> {
                                 fs::permissions(p, fs::perms::none);
                                 return [p] {
                                     fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
                                 };
                             }},
                    KeptCase{"read_only", true,
                             [](const std::string& p) -> std::function<void()> {
                                 // The store can be read but not written, and that is enough to
                                 // send the run to memory.
                                 fs::permissions(p, fs::perms::owner_read);
                                 return [p] {
                                     fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
                                 };
                             }}),
    [](const testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

TEST_F(SqliteStore, AFolderInTheWayIsNeitherMovedNorReplaced) {
    const std::string path = dir.file("progress.db");
    // The inner folder makes the path a non-empty directory, so its survival shows that nothing
    // was moved or deleted.
    fs::create_directories(path + "/inner");
    auto store = eng::openSqliteStore(path);
    store->setInt("a", 1);
    EXPECT_EQ(store->getInt("a", 0), 1);
    EXPECT_TRUE(fs::is_directory(path + "/inner"));
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    EXPECT_EQ(errorsAbout(path), 1);
}

TEST_F(SqliteStore, ALockReleasedWithinTheWaitIsWaitedFor) {
    const std::string path = dir.file("progress.db");
    makeSoundStore(path);
    LockHolder lock(path);
    // The lock is already held when the thread starts, and opening has to wait about 300 ms for it
    // instead of falling back to memory.
    std::thread releaser([&lock] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lock.release();
    });
    auto store = eng::openSqliteStore(path);
    // Joined before the test goes on, so release() has finished before the lock's destructor looks
    // at the same handle.
    releaser.join();
    EXPECT_EQ(store->getInt("HEROLV", 0), 9);
    store->setInt("HEROLV", 10);
    EXPECT_EQ(eng::openSqliteStore(path)->getInt("HEROLV", 0), 10) << "a store on disk, not in memory";
    EXPECT_EQ(errorsAbout(path), 0);
}

TEST_F(SqliteStore, AStoreThatCannotBeCreatedLeavesNoFileBehind) {
    const std::string path = dir.file("progress.db");
    {
        // Declared before the store, so it is destroyed after it: the store is also closed while
        // nothing can be written.
        NoRoom full;
        auto store = eng::openSqliteStore(path);
        store->setInt("a", 1);
        EXPECT_EQ(store->getInt("a", 0), 1);
    }
    EXPECT_FALSE(fs::exists(path)) << "the next start would take an empty file for a store";
    EXPECT_EQ(errorsAbout(path), 1);
    // With room again a new store is created. It gives the default 0, because the 1 was only in
    // memory.
    EXPECT_EQ(eng::openSqliteStore(path)->getInt("a", 0), 0);
}

// ---- Files SQLite opens without a word ----

struct QuietCase {
    const char* name;
    std::function<void(const std::string& dir, const std::string& path)> make;
    const char* warning; // nullptr: nothing to say
};

class SqliteQuietFile : public GameTest, public testing::WithParamInterface<QuietCase> {};

// A copy of a live store taken while it is open: recent writes are only in its journal.
void copyLiveStore(const std::string& dir, const std::string& path) {
    auto store = eng::openSqliteStore(dir + "/live.db");
    store->setInt("recent", 1);
    // Both copies are made while the store is open, since closing it would move the journal's
    // content into the database and remove the journal.
    fs::copy_file(dir + "/live.db", path);
    fs::copy_file(dir + "/live.db-wal", path + "-wal");
}

TEST_P(SqliteQuietFile, IsNamedInTheLog) {
    testing_support::TempDir dir;
    const std::string path = dir.file("progress.db");
    GetParam().make(dir.path(), path);
    // Making the file may open stores and log messages of its own, so only the opening below is
    // counted.
    clearLog();
    auto store = eng::openSqliteStore(path);
    store->setInt("a", 1);
    if (GetParam().warning) {
        EXPECT_EQ(countLogged(eng::LogLevel::Warn, GetParam().warning), 1);
    } else {
        EXPECT_EQ(countLogged(eng::LogLevel::Warn, path), 0);
        EXPECT_EQ(store->getInt("recent", 0), 1) << "a sound journal is read";
    }
    // Whatever was warned about, the store must be on disk: a second one opened on the same path
    // sees the write.
    EXPECT_EQ(eng::openSqliteStore(path)->getInt("a", 0), 1);
}

// The garbage journal lies beside a sound store, so the warning is about the journal alone. The
// sound journal must be read without any warning naming the path.
INSTANTIATE_TEST_SUITE_P(
    Files, SqliteQuietFile,
    testing::Values(QuietCase{"empty_file", [](const std::string&, const std::string& p) { writeAll(p, ""); },
                              "the file is empty"},
                    QuietCase{"garbage_journal",
                              [](const std::string&, const std::string& p) {
                                  makeSoundStore(p);
                                  writeAll(p + "-wal", std::string(4096, '\x33'));
                              },
                              "has no valid header"},
                    QuietCase{"sound_journal", copyLiveStore, nullptr}),
    [](const testing::TestParamInfo<QuietCase>& info) { return std::string(info.param.name); });

} // namespace

// The SQLite store on disk: persistence, and what becomes of a file that is no sound store.
#include "engine/core/Log.h"
#include "engine/io/KeyValueStore.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs one statement on the file with the raw library and gives its first column of row one.
std::string rawQuery(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

class ErrorLog {
public:
    ErrorLog() { eng::setLogSink(&ErrorLog::sink, this); }
    ~ErrorLog() { eng::setLogSink(nullptr, nullptr); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    static void sink(eng::LogLevel level, const char* line, void* user) {
        if (level == eng::LogLevel::Error) {
            static_cast<ErrorLog*>(user)->lines_.emplace_back(line);
        }
    }
    std::vector<std::string> lines_;
};

TEST(SqliteStore, ValuesSurviveReopenInWalMode) {
    testing_support::TempDir dir;
    const std::string path = dir.file("progress.db");
    {
        auto store = eng::openSqliteStore(path);
        store->setInt("GOLD", 1200);
        store->setText("NAME", "勇者");
        store->setInt("gone", 1);
        store->remove("gone");
        eng::StoreBatch batch(*store);
        store->setInt("LEVEL", 9);
    }
    EXPECT_EQ(rawQuery(path, "PRAGMA journal_mode"), "wal");
    auto store = eng::openSqliteStore(path);
    EXPECT_EQ(store->getInt("GOLD", 0), 1200);
    EXPECT_EQ(store->getText("NAME", ""), "勇者");
    EXPECT_EQ(store->getInt("LEVEL", 0), 9);
    EXPECT_FALSE(store->contains("gone"));
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

TEST(SqliteStore, WriteIsInTheFileWhileTheStoreIsOpen) {
    testing_support::TempDir dir;
    const std::string path = dir.file("progress.db");
    auto store = eng::openSqliteStore(path);
    store->setInt("k", 5);
    // A second connection sees the write at once: it is committed, not held in the process.
    EXPECT_EQ(rawQuery(path, "SELECT value FROM kv WHERE key = 'k'"), "5");
    store->beginBatch();
    store->setInt("k", 6);
    EXPECT_EQ(rawQuery(path, "SELECT value FROM kv WHERE key = 'k'"), "5");
    store->commitBatch();
    EXPECT_EQ(rawQuery(path, "SELECT value FROM kv WHERE key = 'k'"), "6");
}

// A store of ours with enough rows to span many pages, then closed (checkpointed).
void makeStoreFile(const std::string& path) {
    auto store = eng::openSqliteStore(path);
    eng::StoreBatch batch(*store);
    for (int i = 0; i < 3000; ++i) {
        store->setText("key" + std::to_string(i), std::string(40, 'v'));
    }
}

struct BadFile {
    const char* name;
    // Puts the bad file at path (a fresh folder around it).
    std::function<void(const std::string& path)> make;
};

class SqliteBadFile : public testing::TestWithParam<BadFile> {};

TEST_P(SqliteBadFile, IsSetAsideAndReplacedByAFreshStore) {
    testing_support::TempDir dir;
    const std::string path = dir.file("progress.db");
    GetParam().make(path);
    const bool wasFile = fs::is_regular_file(path);
    const std::string before = wasFile ? readAll(path) : "";
    ErrorLog log;
    {
        auto store = eng::openSqliteStore(path);
        EXPECT_FALSE(store->contains("key1"));
        store->setInt("fresh", 1);
    }
    EXPECT_FALSE(log.lines().empty());
    ASSERT_TRUE(fs::exists(path + ".corrupt-1"));
    if (wasFile) {
        // Compared as a whole: the bytes themselves would flood the report.
        EXPECT_TRUE(readAll(path + ".corrupt-1") == before);
    }
    auto reopened = eng::openSqliteStore(path);
    EXPECT_EQ(reopened->getInt("fresh", 0), 1);
    EXPECT_FALSE(fs::exists(path + ".corrupt-2"));
    EXPECT_EQ(rawQuery(path, "PRAGMA integrity_check"), "ok");
}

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
                    ASSERT_GT(bytes.size(), 4096u * 8);
                    // Scrambles the tree pages after the schema page; the header stays sound, so
                    // only the check finds the damage.
                    for (size_t i = 4096 * 2; i < 4096 * 6; ++i) {
                        bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
                    }
                    writeAll(p, bytes);
                }},
        BadFile{"foreign_schema",
                [](const std::string& p) {
                    sqlite3* db = nullptr;
                    sqlite3_open(p.c_str(), &db);
                    sqlite3_exec(db, "CREATE TABLE kv (a, b)", nullptr, nullptr, nullptr);
                    sqlite3_close(db);
                }},
        BadFile{"folder_in_the_way", [](const std::string& p) { fs::create_directories(p + "/inner"); }}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(SqliteStore, JournalOfABadFileNeverReachesTheFreshStore) {
    testing_support::TempDir dir;
    const std::string path = dir.file("progress.db");
    {
        // Copies taken while the store is open: recent writes are still only in the journal.
        auto store = eng::openSqliteStore(dir.file("live.db"));
        store->setInt("recent", 1);
        std::string db = readAll(dir.file("live.db"));
        ASSERT_TRUE(fs::exists(dir.file("live.db-wal")));
        db.replace(0, 16, "damaged header!!");
        writeAll(path, db);
        fs::copy_file(dir.file("live.db-wal"), path + "-wal");
    }
    auto store = eng::openSqliteStore(path);
    EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
    EXPECT_FALSE(store->contains("recent"));
    store->setInt("a", 1);
    EXPECT_EQ(eng::openSqliteStore(path)->getInt("a", 0), 1);
}

TEST(SqliteStore, EachBadFileGetsItsOwnName) {
    testing_support::TempDir dir;
    const std::string path = dir.file("progress.db");
    for (const char* bytes : {"first bad", "second bad"}) {
        writeAll(path, std::string(bytes) + std::string(4096, '#'));
        eng::openSqliteStore(path)->setInt("x", 1);
    }
    EXPECT_EQ(readAll(path + ".corrupt-1").substr(0, 9), "first bad");
    EXPECT_EQ(readAll(path + ".corrupt-2").substr(0, 10), "second bad");
}

TEST(SqliteStore, UnusableFolderFallsBackToMemory) {
    testing_support::TempDir dir;
    // The parent is a file, so nothing can be created or set aside there.
    writeAll(dir.file("file"), "x");
    auto store = eng::openSqliteStore(dir.file("file") + "/progress.db");
    ASSERT_NE(store, nullptr);
    store->setInt("a", 2);
    EXPECT_EQ(store->getInt("a", 0), 2);
}

} // namespace

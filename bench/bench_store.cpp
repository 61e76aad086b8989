// One progress write three ways: the store's setter, a bare SQLite upsert with the same
// durability, and rewriting an XML file that holds all the keys (the way a property-list
// based save works), with and without syncing it to disk.
#include "engine/core/FileUtils.h"
#include "engine/io/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int kKeys = 300;

std::string keyName(int i) {
    return "GUANKASTAR" + std::to_string(i / 48) + std::to_string(i % 48);
}

// A folder beside the build, on the same disk the game's data dir would be.
class BenchDir {
public:
    BenchDir() {
        std::string tmpl = std::filesystem::temp_directory_path().string() + "/stonewake-bench-XXXXXX";
        path_ = mkdtemp(tmpl.data());
    }
    ~BenchDir() { std::filesystem::remove_all(path_); }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void BM_StoreSetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = eng::openSqliteStore(dir.file("progress.db"));
    {
        eng::StoreBatch batch(*store);
        for (int i = 0; i < kKeys; ++i) {
            store->setInt(keyName(i), i);
        }
    }
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) {
        keys.push_back(keyName(i));
    }
    int n = 0;
    for (auto _ : state) {
        store->setInt(keys[static_cast<size_t>(n % kKeys)], n);
        ++n;
    }
}
BENCHMARK(BM_StoreSetInt)->UseRealTime();

// arg 0: synchronous=NORMAL (as the store: safe against a killed process), 1: synchronous=FULL
// (each commit also synced to the medium).
void BM_RawSqliteUpsert(benchmark::State& state) {
    BenchDir dir;
    sqlite3* db = nullptr;
    sqlite3_open(dir.file("raw.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, state.range(0) == 0 ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) {
        keys.push_back(keyName(i));
    }
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kKeys; ++i) {
        sqlite3_bind_text(upsert, 1, keys[static_cast<size_t>(i)].c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, i);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    int n = 0;
    for (auto _ : state) {
        sqlite3_bind_text(upsert, 1, keys[static_cast<size_t>(n % kKeys)].c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, n);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
        ++n;
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteUpsert)->Arg(0)->Arg(1)->UseRealTime();

std::string plistOf(const std::map<std::string, int>& values) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : values) {
        xml += "    <key>" + key + "</key>\n    <integer>" + std::to_string(value) + "</integer>\n";
    }
    xml += "</dict>\n</plist>\n";
    return xml;
}

// arg 0: written and renamed into place (no sync, like the store's commits), 1: synced before
// the rename.
void BM_XmlRewriteAllKeys(benchmark::State& state) {
    BenchDir dir;
    const std::string path = dir.file("progress.xml");
    std::map<std::string, int> values;
    for (int i = 0; i < kKeys; ++i) {
        values[keyName(i)] = i;
    }
    int n = 0;
    for (auto _ : state) {
        values[keyName(n % kKeys)] = n;
        const std::string xml = plistOf(values);
        if (state.range(0) == 0) {
            eng::FileUtils::writeText(path, xml);
        } else {
            const std::string tmp = path + ".tmp";
            int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            benchmark::DoNotOptimize(write(fd, xml.data(), xml.size()));
            fsync(fd);
            close(fd);
            std::rename(tmp.c_str(), path.c_str());
        }
        ++n;
    }
    state.counters["bytes"] = static_cast<double>(plistOf(values).size());
}
BENCHMARK(BM_XmlRewriteAllKeys)->Arg(0)->Arg(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

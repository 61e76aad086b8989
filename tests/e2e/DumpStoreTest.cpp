// --dump-store inspects the store without touching it: whatever state the file is in, the data
// dir is byte for byte the same afterwards, and a file that cannot be read is said to be so.
#include "engine/io/KeyValueStore.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under dir with its bytes.
std::map<std::string, std::string> contents(const std::string& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        files[entry.path().string()] = entry.is_regular_file() ? readAll(entry.path().string()) : "(folder)";
    }
    return files;
}

struct DumpCase {
    const char* name;
    // Fills the data dir (a fresh folder around it).
    std::function<void(const std::string& data)> make;
    int status;
    const char* printed; // a piece of stdout, or of stderr when the status is not 0
};

class DumpStoreTest : public GameTest, public testing::WithParamInterface<DumpCase> {
protected:
    int dump(const std::string& data) {
        const std::string cmd = std::string(STONEWAKE_BINARY) + " --dump-store --data-dir " + data + " >" +
                                dir_.file("out.txt") + " 2>" + dir_.file("err.txt");
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    testing_support::TempDir dir_;
};

void soundStore(const std::string& data) {
    fs::create_directories(data);
    auto store = eng::openSqliteStore(data + "/progress.db");
    store->setInt("HEROLV", 9);
    store->setText("LOGINDATE", "20260105");
}

TEST_P(DumpStoreTest, ReadsWithoutChangingAnything) {
    const std::string data = dir_.file("data");
    GetParam().make(data);
    const bool existed = fs::exists(data);
    const auto before = contents(data);
    EXPECT_EQ(dump(data), GetParam().status);
    EXPECT_EQ(fs::exists(data), existed);
    EXPECT_TRUE(contents(data) == before) << "the data dir changed";
    const std::string out = readAll(dir_.file(GetParam().status == 0 ? "out.txt" : "err.txt"));
    EXPECT_NE(out.find(GetParam().printed), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Stores, DumpStoreTest,
    testing::Values(DumpCase{"sound", soundStore, 0, "{\"int\":9,\"key\":\"HEROLV\"}"},
                    DumpCase{"last_writes_only_in_the_journal",
                             [](const std::string& data) {
                                 fs::create_directories(data);
                                 // A copy taken while the store is open, as a killed game leaves it.
                                 auto live = eng::openSqliteStore(data + "/live.db");
                                 live->setInt("recent", 7);
                                 fs::copy_file(data + "/live.db", data + "/progress.db");
                                 fs::copy_file(data + "/live.db-wal", data + "/progress.db-wal");
                                 live.reset();
                             },
                             0, "{\"int\":7,\"key\":\"recent\"}"},
                    DumpCase{"damaged",
                             [](const std::string& data) {
                                 fs::create_directories(data);
                                 std::ofstream(data + "/progress.db") << std::string(5000, 'Z');
                             },
                             1, "cannot read"},
                    DumpCase{"no_data_dir", [](const std::string&) {}, 1, "no such file"}),
    [](const testing::TestParamInfo<DumpCase>& info) { return std::string(info.param.name); });

} // namespace

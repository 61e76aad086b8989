// Durability of the SQLite store under a writer killed at random instants: every write that
// returned before the kill is there after a reopen, a batch is all or nothing, and the file
// always passes the integrity check.
#include "engine/core/Random.h"
#include "engine/io/KeyValueStore.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kTrials = 40;
constexpr int kBatchEvery = 7;
constexpr int kBatchSize = 3;

// What the writer reports after each write returned.
struct Report {
    enum Kind : int { Single, Batch, Last } kind;
    int step;
};

std::string stepKey(int step) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "step%08d", step);
    return buf;
}

std::string batchKey(int step, int part) {
    return stepKey(step) + "/" + std::to_string(part);
}

void sendReport(int fd, Report r) {
    if (write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) {
        _exit(3);
    }
}

// The child: writes forever, reporting each returned write, until it is killed.
[[noreturn]] void runWriter(const std::string& path, int firstStep, int fd) {
    auto store = eng::openSqliteStore(path);
    for (int step = firstStep;; ++step) {
        if (step % kBatchEvery == 0) {
            eng::StoreBatch batch(*store);
            for (int part = 0; part < kBatchSize; ++part) {
                store->setInt(batchKey(step, part), step);
            }
        } else {
            store->setInt(stepKey(step), step);
        }
        sendReport(fd, {step % kBatchEvery == 0 ? Report::Batch : Report::Single, step});
        store->setText("last", std::to_string(step));
        sendReport(fd, {Report::Last, step});
    }
}

std::vector<Report> readReports(int fd) {
    std::vector<Report> out;
    Report r;
    ssize_t n;
    while ((n = read(fd, &r, sizeof r)) == static_cast<ssize_t>(sizeof r) || (n < 0 && errno == EINTR)) {
        if (n > 0) {
            out.push_back(r);
        }
    }
    return out;
}

// Read-write like any reopen, so that SQLite may first undo what the killed writer left half done.
std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
        }
        result = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                                  : std::string("failed: ") + sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

TEST(SqliteStoreKilledWriter, KeepsEveryReturnedWrite) {
    testing_support::TempDir dir;
    const std::string path = dir.file("progress.db");
    eng::Random::seed(20240611);
    int nextStep = 1;
    int corrupted = 0;
    int lost = 0;
    int reportedWrites = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            runWriter(path, nextStep, fds[1]);
        }
        close(fds[1]);
        // Up to 30 ms: some kills land while the child still opens the store.
        usleep(static_cast<useconds_t>(eng::Random::nextInt31() % 30000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed) << "the writer ended on its own, status " << status;
        const std::vector<Report> reports = readReports(fds[0]);
        close(fds[0]);
        reportedWrites += static_cast<int>(reports.size());

        // A kill before the child created the file leaves nothing to check.
        const std::string check = std::filesystem::exists(path) ? integrityCheck(path) : "ok";
        if (check != "ok") {
            ADD_FAILURE() << "trial " << trial << ": " << check;
            ++corrupted;
        }
        auto store = eng::openSqliteStore(path);
        if (std::filesystem::exists(path + ".corrupt-1")) {
            ++corrupted;
            break;
        }
        int lastReported = 0;
        for (const Report& r : reports) {
            switch (r.kind) {
            case Report::Single:
                lost += store->getInt(stepKey(r.step), -1) == r.step ? 0 : 1;
                break;
            case Report::Batch:
                for (int part = 0; part < kBatchSize; ++part) {
                    lost += store->getInt(batchKey(r.step, part), -1) == r.step ? 0 : 1;
                }
                break;
            case Report::Last:
                lastReported = r.step;
                break;
            }
        }
        // The overwritten key holds the last reported value or the one written after it.
        if (lastReported > 0) {
            const std::string last = store->getText("last", "");
            lost +=
                (last == std::to_string(lastReported) || last == std::to_string(lastReported + 1)) ? 0 : 1;
        }
        // An unreported batch is whole or absent.
        const int after = reports.empty() ? nextStep : reports.back().step + 1;
        for (int step = after; step < after + kBatchEvery; ++step) {
            if (step % kBatchEvery == 0) {
                int present = 0;
                for (int part = 0; part < kBatchSize; ++part) {
                    present += store->contains(batchKey(step, part)) ? 1 : 0;
                }
                EXPECT_TRUE(present == 0 || present == kBatchSize) << "batch " << step << " half written";
            }
        }
        nextStep = after + kBatchEvery;
    }
    std::printf("killed writer: trials=%d corrupted=%d lost=%d reported writes=%d\n", kTrials, corrupted,
                lost, reportedWrites);
    RecordProperty("trials", kTrials);
    RecordProperty("corrupted", corrupted);
    RecordProperty("lost", lost);
    EXPECT_EQ(corrupted, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_GT(reportedWrites, kTrials);
}

} // namespace

// Behaviour every store backend shares: values, replacement, removal, order, batches.
#include "engine/io/KeyValueStore.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The name becomes part of the generated test names, so it must be unique and hold only letters,
// digits and underscores.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<eng::KeyValueStore>(const std::string& dir)> open;
};

class StoreContract : public GameTest, public testing::WithParamInterface<Backend> {
protected:
    std::unique_ptr<eng::KeyValueStore> open() { return GetParam().open(dir_.path()); }
    // GoogleTest builds a new fixture for each test, so no test sees another's files. Within one
    // test, a second open() of the sqlite backend reaches the same file and finds what was left
    // there.
    testing_support::TempDir dir_;
};

TEST_P(StoreContract, MissingKeysGiveTheDefault) {
    auto store = open();
    EXPECT_EQ(store->getInt("nothing", -1), -1);
    EXPECT_EQ(store->getText("nothing", "dflt"), "dflt");
    EXPECT_FALSE(store->contains("nothing"));
}

TEST_P(StoreContract, KeyHoldsOneValueAndConvertsOnRead) {
    auto store = open();
    store->setInt("k", 17);
    EXPECT_EQ(store->getInt("k", 0), 17);
    // An integer converts to its decimal text; the loop below shows that the reverse is refused
    // even for "12".
    EXPECT_EQ(store->getText("k", ""), "17");
    // A text where a number belongs reads as the caller's default, whatever it looks like.
    for (const char* text : {"42abc", "words", "12", ""}) {
        SCOPED_TRACE(text);
        store->setText("k", text);
        EXPECT_EQ(store->getText("k", "?"), text);
        // Emptied on each pass so that the count of one belongs to this read alone.
        clearLog();
        EXPECT_EQ(store->getInt("k", 9), 9);
        EXPECT_EQ(countLogged(eng::LogLevel::Warn, "\"k\" holds a text"), 1);
    }
    // The key last held an empty text. The integer must replace it outright, leaving textValue
    // unset rather than set to an empty string.
    store->setInt("k", -3);
    auto entries = store->entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].intValue, -3);
    EXPECT_FALSE(entries[0].textValue.has_value());
}

TEST_P(StoreContract, RemoveForgetsTheKey) {
    auto store = open();
    store->setInt("a", 1);
    store->remove("a");
    store->remove("never-there");
    EXPECT_FALSE(store->contains("a"));
    EXPECT_EQ(store->getInt("a", 5), 5);
}

TEST_P(StoreContract, EntriesAreSortedByKey) {
    auto store = open();
    // Keys compare character by character, not as numbers: "A" comes before "a10", and "a10"
    // before "a2" because '1' is below '2'. The empty key is valid and sorts first.
    for (const char* key : {"b", "a10", "A", "a2", "", "z"}) {
        store->setText(key, key);
    }
    std::vector<std::string> keys;
    for (const auto& e : store->entries()) {
        keys.push_back(e.key);
        EXPECT_EQ(e.textValue, e.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"", "A", "a10", "a2", "b", "z"}));
}

TEST_P(StoreContract, TextsKeepEveryByte) {
    auto store = open();
    // The NUL is appended by count, since a literal read as a C string would end there. A store
    // that handled texts as C strings would lose "tail", and one that pasted them into SQL would
    // trip over the quote.
    const std::string text =
        std::string("获取游戏数据\n\"'; DROP TABLE kv; --") + std::string(1, '\0') + "tail";
    store->setText("t", text);
    EXPECT_EQ(store->getText("t", ""), text);
    store->setInt("min", INT32_MIN);
    store->setInt("max", INT32_MAX);
    EXPECT_EQ(store->getInt("min", 0), INT32_MIN);
    EXPECT_EQ(store->getInt("max", 0), INT32_MAX);
}

TEST_P(StoreContract, BatchCommitsAllWritesTogether) {
    auto store = open();
    store->setInt("keep", 1);
    {
        eng::StoreBatch outer(*store);
        store->setInt("a", 1);
        {
            eng::StoreBatch inner(*store);
            store->setText("b", "two");
            store->remove("keep");
        }
        store->setInt("c", 3);
    }
    EXPECT_EQ(store->getInt("a", 0), 1);
    EXPECT_EQ(store->getText("b", ""), "two");
    EXPECT_EQ(store->getInt("c", 0), 3);
    EXPECT_FALSE(store->contains("keep"));
}

TEST_P(StoreContract, RollbackDropsTheWholeBatch) {
    struct Case {
        const char* name;
        bool innerRollback;
        bool outerRollback;
    };
    // A rollback at either depth drops the whole nest. In the "inner" case z is written after the
    // inner rollback and the outer batch closes normally, yet x must be back at 1 and z absent.
    for (const Case& c : {Case{"outer", false, true}, Case{"inner", true, false}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        auto store = open();
        store->setInt("x", 1);
        store->setText("gone", "before");
        {
            eng::StoreBatch outer(*store);
            store->setInt("x", 2);
            {
                eng::StoreBatch inner(*store);
                store->setInt("y", 3);
                store->remove("gone");
                if (c.innerRollback) {
                    inner.rollback();
                }
            }
            store->setInt("z", 4);
            if (c.outerRollback) {
                outer.rollback();
            }
        }
        EXPECT_EQ(store->getInt("x", 0), 1);
        EXPECT_FALSE(store->contains("y"));
        EXPECT_FALSE(store->contains("z"));
        EXPECT_EQ(store->getText("gone", ""), "before");
        // The store works normally after a rolled-back batch.
        store->setInt("after", 5);
        EXPECT_EQ(store->getInt("after", 0), 5);
        // The sqlite backend opens the same file on the next pass, so the keys that survived are
        // removed here; y and z were rolled back.
        store->remove("x");
        store->remove("gone");
        store->remove("after");
    }
}

TEST_P(StoreContract, UnmatchedBatchEndIsIgnored) {
    auto store = open();
    // No batch is open, and neither call may disturb the plain write that follows.
    store->commitBatch();
    store->rollbackBatch();
    store->setInt("a", 1);
    EXPECT_EQ(store->getInt("a", 0), 1);
}

std::vector<Backend> backends() {
    return {
        Backend{"memory", [](const std::string&) { return eng::makeMemoryStore(); }},
        Backend{"sqlite", [](const std::string& dir) { return eng::openSqliteStore(dir + "/progress.db"); }}};
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreContract, testing::ValuesIn(backends()),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

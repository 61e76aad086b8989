// What --state writes: the screen, its top layer and popups by class name, the progress under
// its keys, and a hash that every part of the state moves.
#include "game/app/StateWriter.h"

#include "engine/core/Director.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/Layer.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

using nlohmann::json;

/// A memory store that notes every integer key read from it.
class ReadNotingStore : public eng::KeyValueStore {
public:
    // Notes the key before passing the call on, so a key that is not stored and falls back to its
    // default is noted too.
    int getInt(std::string_view key, int defaultValue) override {
        read.emplace_back(key);
        return inner_->getInt(key, defaultValue);
    }
    // Text reads are passed on unnoted, which keeps the list to keys that hold integers.
    std::string getText(std::string_view key, const std::string& defaultValue) override {
        return inner_->getText(key, defaultValue);
    }
    void setInt(std::string_view key, int value) override { inner_->setInt(key, value); }
    void setText(std::string_view key, const std::string& value) override { inner_->setText(key, value); }
    void remove(std::string_view key) override { inner_->remove(key); }
    bool contains(std::string_view key) override { return inner_->contains(key); }
    void beginBatch() override { inner_->beginBatch(); }
    void commitBatch() override { inner_->commitBatch(); }
    void rollbackBatch() override { inner_->rollbackBatch(); }
    std::vector<Entry> entries() override { return inner_->entries(); }

    // In the order of the calls, with repeats kept.
    std::vector<std::string> read;

private:
    std::unique_ptr<eng::KeyValueStore> inner_ = eng::makeMemoryStore();
};

class StateWriterTest : public GameTest {
protected:
    TestHarness harness;
};

} // namespace

// Layers of no screen of the game, named outside the anonymous namespace so that the state
// names them plainly.
class ProbeScreen : public eng::Layer {};
class ProbePopup : public eng::Layer {};
class ProbeBar : public eng::Layer {};
class ProbeOverlay : public eng::Layer {};

namespace {

template <class T>
T* makeLayer() {
    return eng::initOrNull(new T());
}

TEST_F(StateWriterTest, NamesTheScreenItsTopLayerAndItsOpenPopups) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(makeLayer<ProbeScreen>());
    eng::Director::getInstance()->runWithScene(scene);
    // The popups are added to this node, the scene's first child, and not to the scene itself.
    eng::Node* screen = scene->getChildren().front();
    eng::Layer* open = makeLayer<ProbePopup>();
    eng::Layer* closed = makeLayer<ProbeOverlay>();
    // Hidden but still attached: the state must leave it out, so popups lists ProbePopup alone.
    closed->setVisible(false);
    screen->addChild(open, 5);
    screen->addChild(closed, 6);
    screen->addChild(eng::Node::create(), 7); // not a layer: no popup
    eng::Director::getInstance()->setTopLayer(eng::Layer::create());
    harness.step();
    // Set straight in the global and never saved, so the 123 expected below shows that progress is
    // taken from the live values and not from the store.
    heroJinbi = 123;

    const json state = StateWriter::state();
    EXPECT_EQ(state.at("frame"), 1);
    EXPECT_EQ(state.at("scene"), "ProbeScreen");
    // A plain engine layer keeps its namespace in the name; the probes have none to show.
    EXPECT_EQ(state.at("topLayer"), "eng::Layer");
    EXPECT_EQ(state.at("popups"), json::array({"ProbePopup"}));
    EXPECT_EQ(state.at("progress").at("HEROJINBI"), 123);
    // A value nobody has set is still written, as 0.
    EXPECT_EQ(state.at("progress").at("GUANKASTAR572"), 0);
    EXPECT_EQ(state.at("hash").get<std::string>().size(), 16u);

    // A top layer wrapped in a scene, as the hub and the barracks' tab bar are, is named by
    // its layer, and the popups are that layer's.
    eng::Scene* wrapped = eng::Scene::create();
    eng::Layer* bar = makeLayer<ProbeBar>();
    wrapped->addChild(bar);
    // Visible, unlike the overlay under the screen. That one stays hidden, so the class appears
    // once below, after the screen's own popup.
    bar->addChild(makeLayer<ProbeOverlay>());
    eng::Director::getInstance()->setTopLayer(wrapped);
    harness.step();
    EXPECT_EQ(StateWriter::state().at("topLayer"), "ProbeBar");
    EXPECT_EQ(StateWriter::state().at("popups"), json::array({"ProbePopup", "ProbeOverlay"}));

    // Without a top layer the key stays in the state and holds null; at() would throw if it were
    // left out.
    eng::Director::getInstance()->setTopLayer(nullptr);
    harness.step();
    EXPECT_TRUE(StateWriter::state().at("topLayer").is_null());
}

// The first load only collects the keys. Each then gets its own number in the store, and a second
// load carries the numbers into the progress that is compared.
TEST_F(StateWriterTest, ProgressHoldsEveryValueUnderTheKeyItIsLoadedFrom) {
    auto noting = std::make_unique<ReadNotingStore>();
    // Stays valid after the move below, which hands over the pointer and leaves the object where
    // it is. Inside this test the name hides the store() helper.
    ReadNotingStore& store = *noting;
    eng::Services::setStore(std::move(noting));
    DataManager::loadingLocalData();
    // A copy, because the second load adds its reads to the same list.
    const std::vector<std::string> keys = store.read;
    // Guards against a load that reads little or nothing, with which the loops below would pass
    // without checking much.
    ASSERT_GT(keys.size(), 100u);
    // A value of its own in every key: the state must show each under its key.
    for (size_t i = 0; i < keys.size(); ++i) {
        // The first key gets 1000, the next 1001 and so on, so two values swapped between keys
        // show up. A key read twice would keep only its later number and fail at its earlier
        // index, so the load must read each key once.
        store.setInt(keys[i], 1000 + static_cast<int>(i));
    }
    DataManager::loadingLocalData();
    const json progress = StateWriter::state().at("progress");
    for (size_t i = 0; i < keys.size(); ++i) {
        // Checked first because at() throws on a missing key.
        ASSERT_TRUE(progress.contains(keys[i])) << keys[i];
        EXPECT_EQ(progress.at(keys[i]), 1000 + static_cast<int>(i)) << keys[i];
    }
}

TEST_F(StateWriterTest, EveryPartOfTheStateMovesTheHash) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(makeLayer<ProbeScreen>());
    eng::Director::getInstance()->runWithScene(scene);
    harness.step();
    const std::string start = StateWriter::state().at("hash");
    // Also shows that taking the state does not change it.
    EXPECT_EQ(StateWriter::state().at("hash"), start) << "the same state, the same hash";
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    };
    // One snapshot serves both draw cases: restoring it puts back the game stream and the cosmetic
    // one.
    const eng::Random::State streams = eng::Random::save();
    // Each row changes one thing. LOGINDATE is written to the store with no load after it, so the
    // hash has to cover stored values as well as loaded ones. The frame comes last because a step
    // has no undo.
    const Case cases[] = {
        {"a progress value", [] { heroLv = 9; }, [] { heroLv = 0; }},
        {"a stored value", [] { store().setInt("LOGINDATE", 20260105); },
         [] { store().remove("LOGINDATE"); }},
        {"a game draw", [] { eng::Random::nextInt31(); }, [&] { eng::Random::restore(streams); }},
        {"a cosmetic draw", [] { eng::Random::cosmetic().nextInt31(); },
         [&] { eng::Random::restore(streams); }},
        {"the frame", [this] { harness.step(); }, [] {}},
    };
    std::string before = start;
    for (const Case& c : cases) {
        c.change();
        const std::string changed = StateWriter::state().at("hash");
        EXPECT_NE(changed, before) << c.what;
        c.undo();
        // Taken afresh after each undo instead of reusing the start hash, so a row is judged only
        // against the state right before its own change.
        before = StateWriter::state().at("hash");
    }
}

} // namespace

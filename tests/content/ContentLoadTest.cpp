// The committed assets load with the engine's own readers and hold what the catalogue names:
// every armature registers, has its bones and movements, and each movement that must end
// reaches its end and reports the frame events placed in it; sheets give their frames, layouts
// their widgets, and particles, maps and bitmap fonts load.
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleBatchNode.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/tiled/TMXTiledMap.h"
#include "engine/ui/Helper.h"
#include "engine/ui/SceneReader.h"
#include "engine/ui/Widget.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

using namespace eng;

namespace {

// Root of the asset tree, set by the build. The tests look at the disk through it, while the
// engine's loaders are given paths relative to it.
const std::string kAssets = STONEWAKE_TEST_ASSETS;

// Parsed on the first call and kept for the whole run, so references and loops over its items stay
// valid. A manifest that is absent or malformed makes the parse throw. The document is const, so a
// key read with brackets must exist; optional keys go through find or value.
const nlohmann::json& manifest() {
    static const nlohmann::json doc = [] {
        std::ifstream in(kAssets + "/manifest.json");
        return nlohmann::json::parse(in);
    }();
    return doc;
}

// The manifest may name files that are not on disk; the tests use this to pass over them instead
// of failing.
bool present(const std::string& rel) {
    return std::filesystem::exists(kAssets + "/" + rel);
}

class ContentLoad : public GameTest {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        harness.step();
    }
    TestHarness harness{kAssets};
    Scene* scene = nullptr;
};

// Each armature file is registered before anything is created from it. Every movement then plays
// on a fresh armature, so completion and events seen for one cannot count for the next.
TEST_F(ContentLoad, EveryArmatureHasItsBonesAndItsEndingMovementsEndWithTheirFrameEvents) {
    int checked = 0;
    for (const auto& [name, entry] : manifest()["armatures"].items()) {
        const std::string file = entry["file"];
        if (!present(file)) {
            continue;
        }
        SCOPED_TRACE(name);
        ++checked;
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(file));
        for (const auto& bone : entry["bones"]) {
            Armature* a = Armature::create(name);
            EXPECT_NE(a->getBone(bone.get<std::string>()), nullptr) << bone;
        }
        for (const auto& m : entry["movements"]) {
            std::string move = m;
            // A name that begins with '<' is not looked up as a movement; the armature's first
            // movement is played by index in its place. The name must not be empty, since front
            // reads its first character.
            const bool firstOnly = move.front() == '<';
            const auto loop = entry["loop"].find(move);
            const bool authored = loop != entry["loop"].end() && loop->is_boolean();
            // Three cases follow from the loop entry: false means the movement must end, true
            // means it must not end within the steps below, and an entry that is absent or not a
            // boolean leaves the ending unchecked.
            const bool mustEnd = authored && !loop->get<bool>();
            Armature* a = Armature::create(name);
            scene->addChild(a);
            bool completed = false;
            std::set<std::string> events;
            a->getAnimation()->setMovementEventCallFunc(
                [&](Armature*, MovementEventType t, const std::string&) {
                    // Once true it stays true, whatever events come after the completion.
                    completed = completed || t == COMPLETE;
                });
            a->getAnimation()->setFrameEventCallFunc([&](Bone* bone, int e, int, int) {
                // The callback gets the event as a number; the armature's own data turns it back
                // into the name that the manifest lists.
                events.insert(bone->getArmature()->getArmatureData()->eventName(e));
            });
            if (firstOnly) {
                ASSERT_GT(a->getAnimation()->getMovementCount(), 0);
                a->getAnimation()->playWithIndex(0);
            } else {
                a->getAnimation()->play(move);
                ASSERT_EQ(a->getAnimation()->getCurrentMovementID(), move);
            }
            // A movement that ends leaves the loop at once. One that loops uses all 600 steps,
            // which also bounds the wait for one that should end and does not.
            for (int i = 0; i < 600 && !completed; ++i) {
                harness.step();
            }
            if (authored) {
                EXPECT_EQ(completed, mustEnd) << move;
            }
            const auto placed = entry.find("frame_events_by_movement");
            // Events are demanded only of a movement that must end, as only then is it known to
            // have played through. An event marked "(opt)" may be missing.
            if (mustEnd && placed != entry.end() && placed->contains(move)) {
                for (const auto& e : (*placed)[move]) {
                    const std::string ev = e;
                    if (ev.find("(opt)") == std::string::npos) {
                        EXPECT_TRUE(events.count(ev)) << move << " lacks " << ev;
                    }
                }
            }
            // The callbacks hold references to this iteration's completed and events, so the
            // armature must leave the scene before the next steps run.
            a->removeFromParent();
        }
    }
    // With no armature file present every pass of the loop would be skipped, and the test would
    // pass without checking anything.
    EXPECT_GT(checked, 0);
}

// All sheets go into the cache first and the frames are looked up afterwards, so the order of
// entries in the manifest does not matter. Frames with no sheet named, or whose sheet is not on
// disk, are passed over.
TEST_F(ContentLoad, SheetsGiveTheFramesTheCatalogueAssignsThem) {
    auto& cache = SpriteFrameCache::instance();
    for (const auto& [sheet, entry] : manifest()["sheets"].items()) {
        if (present(sheet)) {
            EXPECT_TRUE(cache.addSpriteFramesWithFile(sheet)) << sheet;
        }
    }
    for (const auto& f : manifest()["frames"]) {
        const std::string sheet = f.value("sheet", "");
        if (!sheet.empty() && present(sheet)) {
            const std::string name = f["name"];
            // Frames a later screen adds to a sheet are listed by the audit, not failed here.
            if (cache.getSpriteFrameByName(name) == nullptr) {
                ADD_FAILURE_AT(sheet.c_str(), 0)
                    << "unexpected: " << name << " missing although " << sheet << " exists";
            }
        }
    }
}

TEST_F(ContentLoad, LayoutsCarryTheirNamedWidgetsUnderTheTaggedChild) {
    auto& cache = SpriteFrameCache::instance();
    for (const auto& [sheet, entry] : manifest()["sheets"].items()) {
        if (present(sheet)) {
            // The result is not checked here, since the sheets test above already expects each
            // load to succeed.
            cache.addSpriteFramesWithFile(sheet);
        }
    }
    for (const auto& [file, entry] : manifest()["layouts"].items()) {
        if (!present(file)) {
            continue;
        }
        SCOPED_TRACE(file);
        Node* root = ui::SceneReader::createNodeWithSceneFile(file);
        ASSERT_NE(root, nullptr);
        // The widgets are reached in three steps: the root's child with the catalogued tag, the
        // GUI component on that child, then a search from there. Each step is asserted because the
        // next one uses its pointer.
        Node* holder = root->getChildByTag(entry["root_child_tag"].get<int>());
        ASSERT_NE(holder, nullptr);
        ui::Widget* gui = ui::SceneReader::getGUIComponent(holder);
        ASSERT_NE(gui, nullptr);
        for (const auto& w : entry["widgets"]) {
            // A widget without a name can be found only by its tag, and its visibility is not
            // compared.
            if (w["name"].is_null()) {
                EXPECT_NE(ui::Helper::seekWidgetByTag(gui, w["tag"].get<int>()), nullptr) << w["tag"];
                continue;
            }
            ui::Widget* found = ui::Helper::seekWidgetByName(gui, w["name"].get<std::string>());
            ASSERT_NE(found, nullptr) << w["name"];
            // "as authored" leaves the choice to the file.
            if (w.value("initial_by", "") == "layout" && w["initial"].is_string() &&
                w["initial"].get<std::string>().rfind("as authored", 0) != 0) {
                // Only the start of the text counts: "hidden until used" demands an invisible
                // widget, and wording that does not start with "hidden" demands a visible one.
                const bool hidden = w["initial"].get<std::string>().rfind("hidden", 0) == 0;
                EXPECT_EQ(found->isVisible(), !hidden) << w["name"];
            }
        }
    }
}

TEST_F(ContentLoad, ParticlesMapsAndBitmapFontsLoad) {
    for (const auto& [file, entry] : manifest()["particles"].items()) {
        if (present(file)) {
            EXPECT_NE(ParticleSystem::create(file), nullptr) << file;
        }
    }
    for (const auto& [file, entry] : manifest()["maps"].items()) {
        if (!present(file)) {
            continue;
        }
        TMXTiledMap* map = TMXTiledMap::create(file);
        ASSERT_NE(map, nullptr) << file;
        // The size test comes first because size() - 6 is unsigned: for a shorter name it would
        // wrap round and compare would throw. The width accepted is 1948 to 2148.
        if (file.size() > 6 && file.compare(file.size() - 6, 6, "_4.tmx") == 0) {
            // The enemy gate pictures stand at x 1799 and 1906: the field ends just past them.
            EXPECT_NEAR(map->getContentSize().width, 2048, 100) << file;
        }
    }
    for (const auto& [file, entry] : manifest()["fonts"].items()) {
        // Font entries that are not .fnt files are skipped; the length test guards the subtraction
        // as it does for the maps.
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".fnt") == 0 && present(file)) {
            auto font = BMFontConfiguration::get(file);
            ASSERT_NE(font, nullptr) << file;
            // The characters a number read-out may need: the minus sign, ten digits and the space.
            for (char32_t c : std::u32string(U"-0123456789 ")) {
                EXPECT_NE(font->glyph(c), nullptr) << file << " lacks " << static_cast<int>(c);
            }
        }
    }
}

// A batch draws its children in one go only when they use the batch's own texture: every frame
// of a batched sheet, and every batched particle system, must name the batch's file.
TEST_F(ContentLoad, BatchedSheetsAndParticlesUseTheirBatchTexture) {
    const std::pair<const char*, const char*> sheets[] = {
        {"publish/ui/all_zidan.pvr.ccz", "publish/ui/all_zidan.plist"},
        {"publish/ui/ui_diaoluo.pvr.ccz", "publish/ui/ui_diaoluo.plist"},
        {"map/sceneall.png", "map/sceneall.plist"},
    };
    for (auto [texture, sheet] : sheets) {
        if (!present(sheet)) {
            continue;
        }
        // The batch takes its texture by file name and the sheet is loaded separately, so the
        // comparison below holds only if both end at the same texture object, not merely at equal
        // pictures.
        SpriteBatchNode* batch = SpriteBatchNode::create(texture, 50);
        ASSERT_NE(batch, nullptr) << texture;
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(sheet)) << sheet;
        int frames = 0;
        for (const auto& f : manifest()["frames"]) {
            if (f.value("sheet", "") == sheet) {
                const SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(f["name"]);
                ASSERT_NE(frame, nullptr) << f["name"];
                EXPECT_EQ(frame->getTexture(), batch->getTexture()) << f["name"] << " of " << sheet;
                ++frames;
            }
        }
        // Without this, a sheet for which the manifest lists no frames would pass with nothing
        // compared.
        EXPECT_GT(frames, 0) << sheet;
    }
    const std::pair<const char*, const char*> particles[] = {
        {"armature/particle_paodan1.pvr.ccz", "armature/particle_paodan1.plist"},
        {"armature/particle_smoke2.png", "armature/particle_smoke2.plist"},
    };
    for (auto [texture, plist] : particles) {
        if (!present(plist)) {
            continue;
        }
        ParticleBatchNode* batch = ParticleBatchNode::create(texture, 50);
        ParticleSystem* system = ParticleSystem::create(plist);
        // Must come before the comparison: if neither texture had loaded, two null pointers would
        // compare as equal.
        ASSERT_NE(batch->getTexture(), nullptr) << texture;
        EXPECT_EQ(system->getTexture(), batch->getTexture()) << plist;
    }
}

} // namespace

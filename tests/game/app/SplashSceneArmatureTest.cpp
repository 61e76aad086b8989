// A title whose animations are missing or damaged still reaches its menu: a movement that
// cannot play completes its step at once (and says so), one authored to loop ends its step
// after its first pass.
#include "TitleTest.h"

#include "engine/core/FileUtils.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Plays the title from a private copy of the assets in which one animation file is removed,
// corrupted, renamed inside or set to loop, and checks that the focus still arrives on the start
// button. Each case restores the armature folder, applies its damage, points the asset root at the
// copy and runs the title either as a first start or as a return from the hub. The log tells a
// step that was skipped from one whose movement really played.
constexpr const char* kTitleFile = "armature/ui_Biaotichuzi.ExportJson";
constexpr const char* kStartFile = "armature/ani_game_start.ExportJson";

class SplashArmatureTest : public TitleTest {
protected:
    // The whole asset tree is copied because the cases delete and rewrite files, which must not
    // reach the shared test assets. The temporary folder is a member, so it exists before this
    // body runs.
    SplashArmatureTest() { fs::copy(STONEWAKE_TEST_ASSETS, assets(), fs::copy_options::recursive); }
    std::string assets() const { return dir_.file("assets"); }
    std::string path(const char* file) const { return assets() + "/" + file; }

    // Changes only the first movement of the file. The output stream is a temporary that is
    // flushed and closed at the end of its statement, so the title reads a complete file.
    void editMovement(const char* file, const std::function<void(nlohmann::json&)>& change) const {
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(path(file)));
        change(doc["movements"][0]);
        std::ofstream(path(file)) << doc.dump();
    }

    testing_support::TempDir dir_;
};

TEST_F(SplashArmatureTest, ABrokenTitleAnimationNeverKeepsTheMenuAway) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        bool fromHub;
        bool logged; // the step was completed without its movement
    };
    const Case cases[] = {
        {"no title animation", [&] { fs::remove(path(kTitleFile)); }, false, true},
        {"no title animation, back from the hub", [&] { fs::remove(path(kTitleFile)); }, true, true},
        {"no start animation", [&] { fs::remove(path(kStartFile)); }, false, true},
        {"no start animation, back from the hub", [&] { fs::remove(path(kStartFile)); }, true, true},
        {"title file not JSON", [&] { std::ofstream(path(kTitleFile)) << "{ broken"; }, false, true},
        {"title movement renamed", [&] { editMovement(kTitleFile, [](auto& m) { m["name"] = "x"; }); }, false,
         true},
        {"start movement renamed", [&] { editMovement(kStartFile, [](auto& m) { m["name"] = "x"; }); }, false,
         true},
        {"title movement loops", [&] { editMovement(kTitleFile, [](auto& m) { m["loop"] = true; }); }, false,
         false},
        {"start movement loops", [&] { editMovement(kStartFile, [](auto& m) { m["loop"] = true; }); }, false,
         false},
    };
    // Set aside before the first damage; every case starts from this copy, so damage never adds up
    // from one case to the next.
    const std::string pristine = dir_.file("pristine");
    fs::copy(assets() + "/armature", pristine, fs::copy_options::recursive);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshProcess();
        // The folder is removed first because a plain recursive copy reports an error on files
        // that already exist.
        fs::remove_all(assets() + "/armature");
        fs::copy(pristine, assets() + "/armature", fs::copy_options::recursive);
        c.damage();
        eng::FileUtils::setAssetsRoot(assets());
        // Stands for a return from the hub without having to visit it; it must be set before the
        // title is built.
        fromMapScene = c.fromHub ? 1 : 0;
        clearLog();
        runTitle();
        // The return from the hub has no login to wait for, so here the focus alone is awaited.
        if (c.fromHub) {
            EXPECT_TRUE(stepUntil([] { return title()->focus() != SplashScene::kNoFocus; }, kStartFrames));
        } else {
            EXPECT_TRUE(stepToMenu());
        }
        EXPECT_EQ(title()->focus(), SplashScene::kStartIndex);
        // The looping cases expect no such line: their movement did play, and the step ended with
        // its first pass.
        EXPECT_EQ(logged("cannot play"), c.logged);
    }
}

} // namespace

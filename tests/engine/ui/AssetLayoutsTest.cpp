// Every layout the content tools wrote reads into a scene root whose tagged child carries the
// root widget.
#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/SceneReader.h"
#include "engine/ui/Widget.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace eng;

namespace {

class AssetLayouts : public GameTest {};

TEST_F(AssetLayouts, EveryPublishedLayoutCarriesItsRootWidget) {
    TestHarness harness;
    const std::filesystem::path dir = std::filesystem::path(STONEWAKE_TEST_ASSETS) / "publish";
    // With an error code, directory_iterator yields an empty range for a folder that can't be
    // opened instead of throwing. Both loops then do nothing and the test ends in the skip at the
    // bottom.
    std::error_code ec;
    // A screen adds its sheets before its layout; here every sheet stands in for them.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "ui", ec)) {
        if (entry.path().extension() == ".plist") {
            // The folder is walked by its real path, but the cache is given a name relative to the
            // asset folder, as a screen would give it.
            SpriteFrameCache::instance().addSpriteFramesWithFile("publish/ui/" +
                                                                 entry.path().filename().string());
        }
    }
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string name = "publish/" + entry.path().filename().string();
        // Information messages are silenced for the read alone. The level goes back before the
        // assertion, which leaves the test when it fails and would otherwise keep the level
        // raised.
        setLogLevel(LogLevel::Warn);
        Node* scene = ui::SceneReader::createNodeWithSceneFile(name);
        setLogLevel(LogLevel::Info);
        ASSERT_NE(scene, nullptr) << name;
        int roots = 0;
        for (Node* child : scene->getChildren()) {
            if (ui::Widget* root = ui::SceneReader::getGUIComponent(child)) {
                ++roots;
                // The reader gives -1 to a node without a tag, and a screen could not fetch such a
                // child by its tag.
                EXPECT_NE(child->getTag(), -1) << name;
                EXPECT_EQ(root->getParent(), child) << name;
            }
        }
        EXPECT_EQ(roots, 1) << name;
        ++read;
    }
    if (read == 0) {
        GTEST_SKIP() << "no layouts in the assets yet";
    }
}

} // namespace

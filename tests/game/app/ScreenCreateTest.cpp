// A screen whose layout is missing is never handed out half-built: create() gives null, the
// title's scene too, and the application then refuses to start rather than run an empty screen.
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "game/app/AppDelegate.h"
#include "game/app/SplashScene.h"
#include "game/battle/MsgboxLayer.h"
#include "game/rewards/HelpLayer.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHarness.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class ScreenCreate : public GameTest {};

TEST_F(ScreenCreate, WithoutTheirLayoutsScreensAreNotCreated) {
    testing_support::TempDir emptyAssets;
    TestHarness harness(emptyAssets.path());
    const std::pair<const char*, std::function<void*()>> screens[] = {
        {"SplashScene::create", [] { return static_cast<void*>(SplashScene::create()); }},
        {"SplashScene::scene", [] { return static_cast<void*>(SplashScene::scene()); }},
        {"HelpLayer::create", [] { return static_cast<void*>(HelpLayer::create()); }},
        {"MsgboxLayer::create", [] { return static_cast<void*>(MsgboxLayer::create()); }},
    };
    for (const auto& [name, create] : screens) {
        EXPECT_EQ(create(), nullptr) << name;
    }
    AppDelegate app;
    EXPECT_FALSE(app.applicationDidFinishLaunching());
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), nullptr);
    eng::AutoreleasePool::drain();
}

} // namespace

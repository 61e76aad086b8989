#include "game/app/AppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "game/app/SplashScene.h"
#include "game/battle/FightScene.h"
#include "game/data/NetworkHelper.h"

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Scene* title = SplashScene::scene();
    if (!title) {
        ENG_LOG_ERROR("the title screen cannot be built: its layout is missing or broken");
        return false;
    }
    eng::Director::getInstance()->runWithScene(title);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    ENG_LOG_INFO("application: to the background");
    // The director stops running frames by itself while in the background.
    eng::Services::audio().pauseAll();
    SplashScene::savingHeroData();
    FightScene::enterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    ENG_LOG_INFO("application: back in the foreground");
    eng::Services::audio().resumeAll();
}

void AppDelegate::applicationWillTerminate() {
    // Exchanges still in flight are waited for on the way out; a download among them must not
    // land over what the exit saved.
    NetworkHelper::leave();
    eng::Services::audio().shutdown();
}

#include "game/app/AppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "game/app/DemoScene.h"

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director::getInstance()->runWithScene(DemoScene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Services::audio().pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Services::audio().resumeAll();
}

void AppDelegate::applicationWillTerminate() {
    eng::Services::audio().shutdown();
}

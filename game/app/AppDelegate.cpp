#include "game/app/AppDelegate.h"

#include "engine/core/Director.h"
#include "game/app/DemoScene.h"

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director::getInstance()->runWithScene(DemoScene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {}

void AppDelegate::applicationWillEnterForeground() {}

void AppDelegate::applicationWillTerminate() {}

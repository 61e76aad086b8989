/*
 * Drives the director without a window, one frame at a time. Keys and touches are only queued
 * here, and a later step delivers them, so the tap helpers step between press and release. Each
 * step also builds the draw list into the harness's renderer, and render rebuilds it before asking
 * the platform for an image. The director is shared by the process, so one harness at a time
 * should be driving it.
 */
#include "tests/support/TestHarness.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InputScript.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

using eng::Director;

TestHarness::TestHarness(const std::string& assetsDir) {
    eng::FileUtils::setAssetsRoot(assetsDir);
    // Both generators, the main one and the cosmetic one, start from a fixed seed so that runs
    // draw the same numbers.
    eng::Random::seed(1);
    eng::Random::cosmetic().seed(1);
    platform_ = eng::makeHeadlessPlatform();
    platform_->init({});
    renderer_ = std::make_unique<eng::Renderer>();
}

TestHarness::~TestHarness() {
    // The scenes go before the platform that drew them.
    Director::getInstance()->reset();
    platform_->shutdown();
}

void TestHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::getInstance()->stepFrame();
        // Draw every frame as the real loop does, so drawing code runs under the sanitizers too.
        Director::getInstance()->buildDrawList(*renderer_);
    }
}

void TestHarness::pressKey(int code) {
    Director::getInstance()->queueKey(code, true);
}
void TestHarness::releaseKey(int code) {
    Director::getInstance()->queueKey(code, false);
}

// Press and release go into separate frames, so the game sees the key held for one frame.
void TestHarness::tapKey(int code) {
    pressKey(code);
    step();
    releaseKey(code);
    step();
}

void TestHarness::touchBegan(eng::Vec2 p, int id) {
    Director::getInstance()->queueTouch(id, eng::EventDispatcher::TouchPhase::Began, p);
}
void TestHarness::touchMoved(eng::Vec2 p, int id) {
    Director::getInstance()->queueTouch(id, eng::EventDispatcher::TouchPhase::Moved, p);
}
void TestHarness::touchEnded(eng::Vec2 p, int id) {
    Director::getInstance()->queueTouch(id, eng::EventDispatcher::TouchPhase::Ended, p);
}

void TestHarness::tap(eng::Vec2 p) {
    touchBegan(p);
    step();
    touchEnded(p);
    step();
}

bool TestHarness::tapNode(const std::string& name) {
    eng::Node* n = eng::InputScript::findTarget(*Director::getInstance(), name);
    if (!n) {
        return false;
    }
    const eng::Size s = n->getContentSize();
    // The centre is given in the node's own space and converted, so its parents' placement counts:
    // a 100 by 40 node is tapped at its local (50, 20).
    tap(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    return true;
}

eng::Node* TestHarness::find(const std::string& name) const {
    Director* d = Director::getInstance();
    // The top layer is searched first, so its node wins over one of the same name in the scene.
    for (eng::Node* root : {d->getTopLayer(), static_cast<eng::Node*>(d->getRunningScene())}) {
        if (!root) {
            continue;
        }
        // The root's own name is compared separately from the search among its descendants.
        if (root->getName() == name) {
            return root;
        }
        if (eng::Node* n = root->findDescendantByName(name)) {
            return n;
        }
    }
    return nullptr;
}

bool TestHarness::render(eng::Image& out) {
    Director::getInstance()->buildDrawList(*renderer_);
    return platform_->renderToImage(*renderer_, out);
}

bool TestHarness::screenshot(const std::string& path) {
    eng::Image image;
    return render(image) && eng::savePng(path, image);
}

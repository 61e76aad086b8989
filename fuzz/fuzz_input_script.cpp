// Feeds arbitrary bytes as an input script (--input) and plays what it accepts for four seconds
// of frames against a scene holding a tappable node: no input may crash, hang or leak, a refused
// script says which line and why, and a failed one says what it waited for.
#include "engine/core/Director.h"
#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogLevel(eng::LogLevel::Off);
    eng::Scene* scene = eng::Scene::create();
    eng::Node* button = eng::Node::create();
    button->setName("btn_start");
    button->setContentSize({120, 40});
    button->setPosition({340, 100});
    scene->addChild(button);
    eng::Director::getInstance()->runWithScene(scene);
    eng::Director::getInstance()->stepFrame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::InputScript script;
    std::string error;
    if (!script.parse(text, error)) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    eng::Director& director = *eng::Director::getInstance();
    for (unsigned long frame = 0; frame < 240; ++frame) {
        if (script.beforeFrame(frame, director) != eng::InputScript::Status::Running) {
            break;
        }
        director.stepFrame();
    }
    director.stepFrame(); // delivers what the last frame queued
    if (script.status() == eng::InputScript::Status::Failed && script.failure().empty()) {
        std::abort();
    }
    return 0;
}

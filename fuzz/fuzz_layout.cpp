// Feeds arbitrary bytes to the layout reader, then walks and lays out what it built: no input
// may crash, hang or leak. Texts go through the UTF-8 clean-up; frames are missing on purpose.
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Utf8.h"
#include "engine/ui/ListView.h"
#include "engine/ui/SceneReader.h"
#include "engine/ui/Widget.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

size_t walk(eng::Node* n) {
    size_t count = 1;
    if (auto* list = dynamic_cast<eng::ui::ListView*>(n)) {
        list->jumpToPercentVertical(50);
        count += list->getItems().size();
    }
    for (eng::Node* c : n->getChildren()) {
        count += walk(c);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogLevel(eng::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string json(reinterpret_cast<const char*>(data), size);
    volatile size_t sink = eng::utf8::sanitize(json).size();
    if (eng::Node* scene = eng::ui::SceneReader::createNodeWithJson(json, "fuzz")) {
        sink = sink + walk(scene);
        for (eng::Node* child : scene->getChildren()) {
            if (eng::ui::Widget* root = eng::ui::SceneReader::getGUIComponent(child)) {
                sink = sink + (root->findWidgetByName("btn_ok") != nullptr ? 1u : 0u);
            }
        }
    }
    eng::AutoreleasePool::drain();
    return 0;
}

// Feeds arbitrary bytes as a bitmap font beside a real 256 × 256 page (p.png), then lays out and
// draws a label of it: no input may crash, hang or leak, and every vertex drawn must lie at a
// finite place and sample inside its page.
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Renderer.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogLevel(eng::LogLevel::Off);
    fuzzing::writeImage(256, 256);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::leavesFolder(data, size)) {
        return 0;
    }
    const std::string path = fuzzing::folder() + "f.fnt";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    eng::BMFontConfiguration::purge();
    // Digits, kerning pairs, a line break, wide characters, and the input's own tail.
    const std::string tail(reinterpret_cast<const char*>(data) + (size > 24 ? size - 24 : 0),
                           size > 24 ? 24 : size);
    if (eng::LabelBMFont* label = eng::LabelBMFont::create("0123456789:-/ AVTWA.\n你好", path)) {
        eng::Renderer list;
        list.beginFrame();
        label->visit(list, {}, {});
        label->setString(tail);
        label->visit(list, {}, {});
        if (!fuzzing::drawable(list.vertices())) {
            std::abort();
        }
    }
    eng::AutoreleasePool::drain();
    return 0;
}

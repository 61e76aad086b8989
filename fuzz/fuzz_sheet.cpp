// Feeds arbitrary bytes as a sprite sheet beside a real 512 × 512 texture (p.png), then draws
// every frame it yields through each kind of frame user (sprite, nine-slice, bar, sweep,
// armature display): no input may crash, hang or leak, and every vertex drawn must lie at a
// finite place and sample inside the texture.
#include "engine/anim/BoneDisplay.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/io/Plist.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogLevel(eng::LogLevel::Off);
    fuzzing::writeImage(512, 512);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::leavesFolder(data, size)) {
        return 0;
    }
    const std::string xml(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzzing::folder() + "s.plist";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(xml.data(), 1, xml.size(), f);
        std::fclose(f);
    }
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    if (cache.addSpriteFramesWithFile(path)) {
        eng::Renderer list;
        list.beginFrame();
        std::vector<eng::Vertex> scratch;
        const eng::Value sheet(eng::parsePlist(xml));
        for (const auto& [name, entry] : sheet["frames"].asDict()) {
            eng::SpriteFrame* frame = cache.getSpriteFrameByName(name);
            if (!frame) {
                continue;
            }
            eng::Sprite::createWithSpriteFrame(frame)->visit(list, {}, {});
            eng::Scale9Sprite* nine = eng::Scale9Sprite::createWithSpriteFrame(frame, eng::Rect());
            nine->setContentSize({frame->getOriginalSize().width * 1.5f, 37});
            nine->visit(list, {}, {});
            eng::ui::LoadingBar::create(name, 37)->visit(list, {}, {});
            eng::ProgressTimer* sweep = eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrame(frame));
            sweep->setPercentage(63);
            sweep->visit(list, {}, {});
            eng::BoneDisplay::fromFrame(frame, {0.3f, 0.7f}).draw(list, {}, 1, 1, 1, 1, scratch);
        }
        if (!fuzzing::drawable(list.vertices())) {
            std::abort();
        }
    }
    cache.removeAll();
    eng::AutoreleasePool::drain();
    return 0;
}

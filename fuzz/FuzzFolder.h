// A folder of its own for a fuzz target whose reader opens files beside the one it reads (a
// sheet's texture, a font's pages): made under TMPDIR at start with one real image in it, and
// removed at exit.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzing {

inline const std::string& folder() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/stonewake-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        if (!made) {
            std::abort();
        }
        auto* path = new std::string(std::string(made) + "/");
        std::atexit([] { std::filesystem::remove_all(folder()); });
        return path;
    }();
    return *dir;
}

/// Writes p.png, a w × h opaque image, into the folder. The texture cache keeps it from one
/// input to the next; it is emptied at exit, before the leak check looks.
inline void writeImage(int w, int h) {
    eng::TextureCache::instance(); // made first, so destroyed after the handler below has run
    std::atexit([] {
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::drain();
    });
    eng::Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    if (!eng::savePng(folder() + "p.png", image)) {
        std::abort();
    }
}

/// Whether the input may name a file outside the folder ("..") and so is not tried: the
/// readers open what an asset names, and the fuzzer must not wander the disk.
inline bool leavesFolder(const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 1 < size; ++i) {
        if (data[i] == '.' && data[i + 1] == '.') {
            return true;
        }
    }
    return false;
}

/// Every vertex at a finite place, sampling inside its texture.
template <typename Vertices>
bool drawable(const Vertices& vertices) {
    for (const auto& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !(v.u >= -1e-4f && v.u <= 1.0001f) ||
            !(v.v >= -1e-4f && v.v <= 1.0001f)) {
            return false;
        }
    }
    return true;
}

} // namespace fuzzing

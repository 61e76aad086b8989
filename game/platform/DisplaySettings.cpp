/*
 * Reads and writes the window settings as one JSON object. Loading never fails for the caller: a
 * missing file, broken JSON or an unusable value falls back to the defaults of DisplaySettings.
 * The flags fall back one by one, the size only as a whole.
 */
#include "game/platform/DisplaySettings.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// A window smaller than a quarter of the design or beyond any screen is a damaged file.
constexpr int kMinWidth = 200, kMinHeight = 120, kMaxSide = 16384;

} // namespace

std::string displaySettingsPath(const std::string& dataDir) {
    return dataDir + "/settings.json";
}

DisplaySettings loadDisplaySettings(const std::string& path) {
    const DisplaySettings defaults;
    // With an error code exists() does not throw; a path that cannot be checked counts as no file.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return defaults;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so ends
    // in the defaults below. A file that cannot be opened leaves the text empty and takes the same
    // way.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    auto flag = [&](const char* key, bool fallback) {
        const auto it = doc.find(key);
        return it != doc.end() && it->is_boolean() ? it->get<bool>() : fallback;
    };
    // -1 marks a side as unusable: for the width, 199 or 16385 gives -1, while 200 and 16384 are
    // kept.
    auto side = [&](const char* key, int min) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_number_integer()) {
            return -1;
        }
        const long long v = it->get<long long>();
        return v >= min && v <= kMaxSide ? static_cast<int>(v) : -1;
    };
    if (!doc.is_object()) {
        ENG_LOG_WARN("settings: %s is not a settings file; the defaults are used", path.c_str());
        return defaults;
    }
    DisplaySettings s;
    s.fullScreen = flag("fullScreen", defaults.fullScreen);
    s.letterbox = flag("letterbox", defaults.letterbox);
    s.width = side("width", kMinWidth);
    s.height = side("height", kMinHeight);
    // One bad side replaces both, so a stored width is never paired with a default height. The
    // flags read above are kept.
    if (s.width < 0 || s.height < 0) {
        ENG_LOG_WARN("settings: %s holds no usable window size; %d x %d is used", path.c_str(),
                     defaults.width, defaults.height);
        s.width = defaults.width;
        s.height = defaults.height;
    }
    return s;
}

bool saveDisplaySettings(const std::string& path, const DisplaySettings& s) {
    const nlohmann::json doc = {
        {"fullScreen", s.fullScreen}, {"width", s.width}, {"height", s.height}, {"letterbox", s.letterbox}};
    if (!eng::FileUtils::writeText(path, doc.dump(2) + "\n")) {
        ENG_LOG_WARN("settings: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

// Finds the system font through fontconfig: a sans face that covers Chinese.
#include "engine/core/Log.h"
#include "engine/render/TtfFont.h"

#include <filesystem>
#include <fontconfig/fontconfig.h>

namespace eng {

namespace {
// When fontconfig has nothing to say, these are the Debian files that carry Chinese glyphs
// (the set-up script installs the first), then a Latin-only last resort.
const char* const kFallbackFiles[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

std::string askFontconfig() {
    std::string found;
    if (!FcInit()) {
        return found;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
    if (!pattern) {
        return found;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcLangSet* langs = nullptr;
        FcChar8* file = nullptr;
        // The best match may still lack Chinese (no CJK font installed): then it is no answer.
        const bool chinese =
            FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
            FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangDifferentLang;
        if (chinese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            found = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // Only the file name is needed; the library's caches would otherwise live to the end.
    FcFini();
    return found;
}
} // namespace

const std::string& TtfFont::systemFontPath() {
    static const std::string path = [] {
        std::string p = askFontconfig();
        if (!p.empty()) {
            ENG_LOG_INFO("fonts: system font %s", p.c_str());
            return p;
        }
        std::error_code ec;
        for (const char* candidate : kFallbackFiles) {
            if (std::filesystem::exists(candidate, ec)) {
                ENG_LOG_WARN("fonts: fontconfig found no Chinese sans font; using %s", candidate);
                return std::string(candidate);
            }
        }
        ENG_LOG_ERROR("fonts: no system font found; system-font text will not show");
        return std::string();
    }();
    return path;
}

} // namespace eng

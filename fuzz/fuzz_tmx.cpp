// Feeds arbitrary bytes to the tiled-map reader: no input may crash, hang or leak, and a map it
// accepts has every layer exactly as big as the map.
#include "engine/core/Log.h"
#include "engine/tiled/TmxParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogLevel(eng::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    eng::TMXMapInfo info;
    if (!eng::TmxParser::parseString(xml, "", info, "fuzz")) {
        return 0;
    }
    for (const eng::TMXLayerInfo& layer : info.layers) {
        if (layer.gids.size() != static_cast<size_t>(info.width) * static_cast<size_t>(info.height)) {
            std::abort();
        }
    }
    return 0;
}

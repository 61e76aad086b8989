// Reads TMX files (orthogonal maps of a fixed size; CSV or base64 layers, uncompressed, zlib or
// gzip, also inside groups; embedded or external .tsx tilesets of one image, with or without a
// colour key). Infinite maps and tilesets of one image per tile are refused, each with its own
// message. The XML and inflate work lives in the platform backend.
#pragma once

#include "engine/tiled/TMXMapInfo.h"

#include <string>

namespace eng {

class TmxParser {
public:
    /// Reads an assets file; false (logged) when it is missing or no map we can draw. Tileset
    /// images and .tsx files are found relative to the folder of the file that names them.
    static bool parseFile(const std::string& path, TMXMapInfo& out);
    /// Parses TMX text as if it were a file in folder (assets-relative, ending in '/' or empty).
    static bool parseString(const std::string& xml, const std::string& folder, TMXMapInfo& out,
                            const std::string& nameForLog = "<memory>");
};

} // namespace eng

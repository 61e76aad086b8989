// The TMX reader over pugixml and zlib. Maps come from the assets; still, every shape of input
// must end as a map we can draw or as a logged refusal, never as an oversized allocation.
#include "engine/tiled/TmxParser.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <zlib.h>

namespace eng {

namespace {

// Bounds well past any map we draw, so a broken file cannot ask for gigabytes.
constexpr long kMaxCells = 4L * 1024 * 1024;
// Holds for each side of a tile, both in the map's own grid and in every tileset.
constexpr int kMaxTileSize = 4096;
// The top three bits of a cell's gid say how the tile is flipped or turned. They are cleared on
// reading, so 0x80000005 becomes tile 5 and is drawn unflipped; left in, they would make the gid
// far larger than any tileset reaches.
constexpr uint32_t kFlipFlags = 0xE0000000u;
// Groups nest in the editor; a file nesting deeper than this is taken as hostile.
constexpr int kMaxGroupDepth = 32;

// The fallback stands in for an absent attribute only. Text that is no number converts to 0, so a
// firstgid of "abc" comes back as 0, not as its fallback 1, and is then refused.
int attrInt(const pugi::xml_node& n, const char* name, int fallback = 0) {
    const pugi::xml_attribute a = n.attribute(name);
    return a ? a.as_int(fallback) : fallback;
}

// Appends to out. Each character adds 6 bits, and a byte is taken off the top as soon as 8 are
// there: "AQAAAA==" gives the bytes 1, 0, 0, 0, which readData takes as gid 1. Bits left over at
// the end are dropped.
bool decodeBase64(const char* text, std::vector<uint8_t>& out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') {
            return c - 'A';
        }
        if (c >= 'a' && c <= 'z') {
            return c - 'a' + 26;
        }
        if (c >= '0' && c <= '9') {
            return c - '0' + 52;
        }
        return c == '+' ? 62 : c == '/' ? 63 : -1;
    };
    // At most the low 12 bits of acc still matter at any time; older ones fall off the top, which
    // is well defined for an unsigned type.
    uint32_t acc = 0;
    int bits = 0;
    for (const char* p = text; *p; ++p) {
        // The text of a data element usually has line breaks and indentation around it, so white
        // space must not count as broken data.
        if (*p == '=' || *p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') {
            continue;
        }
        const int v = value(*p);
        if (v < 0) {
            return false;
        }
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return true;
}

// Inflates zlib or gzip data into exactly out.size() bytes; false when the stream is broken
// or holds another amount.
bool inflateExactly(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    // zlib reads the allocator fields during init; zeroed, they select its own malloc and free.
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit2(&zs, 15 + 32) != Z_OK) { // 32: detect the zlib or gzip header
        return false;
    }
    // zlib's field is not const, but inflate only reads its input.
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    // The output buffer already has its final size, so one call must do it all. A longer stream
    // cannot reach Z_STREAM_END, a shorter one leaves avail_out above 0, and neither makes the
    // buffer grow.
    const int rc = inflate(&zs, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && zs.avail_out == 0;
    inflateEnd(&zs);
    return ok;
}

// Expects layer.width and layer.height to be set and within kMaxCells, since they size the buffers
// here. False means the layer is to be dropped; data that is merely short, if not compressed,
// still gives a layer.
bool readData(const pugi::xml_node& data, TMXLayerInfo& layer, const std::string& where) {
    const size_t cells = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
    // Gid 0 is the empty cell, so whatever the data does not reach stays blank.
    layer.gids.assign(cells, 0);
    const std::string encoding = data.attribute("encoding").as_string();
    const std::string compression = data.attribute("compression").as_string();
    // Asked before the encoding: the cells would sit in the chunk elements, so a csv layer would
    // find no numbers in its own text and pass as an empty one.
    if (data.child("chunk")) {
        ENG_LOG_ERROR("tmx %s: layer %s is stored in chunks, as infinite maps are: not supported (give "
                      "the map a fixed size)",
                      where.c_str(), layer.name.c_str());
        return false;
    }
    const char* text = data.child_value();
    if (encoding == "csv") {
        size_t i = 0;
        // Stops at the last cell, so surplus numbers are ignored. On "3,7" strtoul reads 3, then
        // gets nowhere at the comma, which is stepped over, then reads 7. It is unsigned because a
        // flipped gid exceeds the signed 32-bit range.
        for (const char* p = text; *p && i < cells;) {
            char* end = nullptr;
            const unsigned long v = std::strtoul(p, &end, 10);
            if (end == p) {
                ++p; // separators
                continue;
            }
            layer.gids[i++] = static_cast<uint32_t>(v) & ~kFlipFlags;
            p = end;
        }
        if (i != cells) {
            ENG_LOG_WARN("tmx %s: layer %s has %zu of %zu cells", where.c_str(), layer.name.c_str(), i,
                         cells);
        }
        return true;
    }
    // Also reached with an empty encoding, when the cells are written as XML elements or the layer
    // has no data element at all.
    if (encoding != "base64") {
        ENG_LOG_ERROR("tmx %s: layer %s: encoding \"%s\" is not supported", where.c_str(), layer.name.c_str(),
                      encoding.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!decodeBase64(text, bytes)) {
        ENG_LOG_ERROR("tmx %s: layer %s: broken base64", where.c_str(), layer.name.c_str());
        return false;
    }
    if (compression == "zlib" || compression == "gzip") {
        // Four bytes a cell: a map of 100x50 must inflate to exactly 20000. With kMaxCells this
        // never passes 16 MB, whatever the stream claims.
        std::vector<uint8_t> raw(cells * 4);
        if (!inflateExactly(bytes, raw)) {
            ENG_LOG_ERROR("tmx %s: layer %s: the compressed data is broken or of the wrong size",
                          where.c_str(), layer.name.c_str());
            return false;
        }
        // From here on compressed and plain data are read by the same loop.
        bytes.swap(raw);
    } else if (!compression.empty()) {
        ENG_LOG_ERROR("tmx %s: layer %s: compression \"%s\" is not supported", where.c_str(),
                      layer.name.c_str(), compression.c_str());
        return false;
    }
    // Only uncompressed data can differ here, as inflateExactly has already insisted on the size.
    if (bytes.size() != cells * 4) {
        ENG_LOG_WARN("tmx %s: layer %s has %zu bytes for %zu cells", where.c_str(), layer.name.c_str(),
                     bytes.size(), cells);
    }
    // A cell cut off at the end is not read: 10 bytes give two cells, and the third would need
    // byte 11.
    for (size_t i = 0; i < cells && i * 4 + 3 < bytes.size(); ++i) {
        // The file stores gids little-endian, and putting them together by shifts works on any
        // host: 2C 01 00 00 is 300.
        const uint32_t g =
            static_cast<uint32_t>(bytes[i * 4]) | static_cast<uint32_t>(bytes[i * 4 + 1]) << 8 |
            static_cast<uint32_t>(bytes[i * 4 + 2]) << 16 | static_cast<uint32_t>(bytes[i * 4 + 3]) << 24;
        layer.gids[i] = g & ~kFlipFlags;
    }
    return true;
}

// "ff00ff" (as the editor writes it) or "#ff00ff".
std::optional<uint32_t> colourKey(const char* text) {
    if (*text == '#') {
        ++text;
    }
    // strtoul alone would accept a sign, leading blanks or a "0x" prefix; the digit check rules
    // these out, and the length check refuses colours with an alpha part.
    if (std::strlen(text) != 6 || std::strspn(text, "0123456789abcdefABCDEF") != 6) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 16));
}

// The node is either the tileset inside the map or the root of a tileset file, and folder is that
// of the file the node came from, as the image path is relative to it. firstGid is left to the
// caller, because a tileset file does not know it. A null node ends in the refusal at the bottom.
bool readTileset(const pugi::xml_node& node, const std::string& folder, TMXTilesetInfo& ts,
                 const std::string& where) {
    ts.name = node.attribute("name").as_string();
    ts.tileWidth = attrInt(node, "tilewidth");
    ts.tileHeight = attrInt(node, "tileheight");
    ts.spacing = std::max(0, attrInt(node, "spacing"));
    ts.margin = std::max(0, attrInt(node, "margin"));
    ts.columns = std::max(0, attrInt(node, "columns"));
    ts.tileCount = std::max(0, attrInt(node, "tilecount"));
    const pugi::xml_node image = node.child("image");
    const auto tileWithImage = [](const pugi::xml_node& n) {
        return std::strcmp(n.name(), "tile") == 0 && n.child("image");
    };
    // Told apart from a plain missing image so that the log can say what to do about it.
    if (!image && node.find_child(tileWithImage)) {
        ENG_LOG_ERROR("tmx %s: tileset %s is a collection of images (one per tile): not supported (pack "
                      "its tiles into one image)",
                      where.c_str(), ts.name.c_str());
        return false;
    }
    // An image without a source leaves just the folder here, which the last check catches by
    // comparing the two.
    ts.image = image ? folder + image.attribute("source").as_string() : std::string();
    // Works without an image too: pugixml gives an empty string for an attribute of a null node.
    if (const char* trans = image.attribute("trans").as_string(); *trans) {
        ts.transparentColour = colourKey(trans);
        if (!ts.transparentColour) {
            ENG_LOG_WARN("tmx %s: tileset %s: colour key \"%s\" is no RRGGBB colour, ignored", where.c_str(),
                         ts.name.c_str(), trans);
        }
    }
    if (ts.tileWidth <= 0 || ts.tileHeight <= 0 || ts.tileWidth > kMaxTileSize ||
        ts.tileHeight > kMaxTileSize || ts.image.empty() || ts.image == folder) {
        ENG_LOG_ERROR("tmx %s: tileset %s has no tile size or no image", where.c_str(), ts.name.c_str());
        return false;
    }
    return true;
}

// Tile layers in file order, also those inside groups: a group's opacity multiplies into its
// layers' and a hidden group hides them. Object and image layers are not drawn.
void readLayers(const pugi::xml_node& parent, float opacity, bool visible, int depth, TMXMapInfo& out,
                const std::string& where) {
    for (const pugi::xml_node node : parent.children()) {
        // Clamped at each level, so the product stays within 0 to 1: a layer at 0.8 inside two
        // groups at 0.5 ends at 0.2.
        const float ownOpacity = std::clamp(node.attribute("opacity").as_float(1.0f), 0.0f, 1.0f);
        const bool ownVisible = node.attribute("visible").as_int(1) != 0;
        if (std::strcmp(node.name(), "group") == 0) {
            // The map itself is depth 0, so 32 levels of groups are read. Only a group beyond that
            // is skipped; the layers beside it still load.
            if (depth >= kMaxGroupDepth) {
                ENG_LOG_ERROR("tmx %s: groups nested deeper than %d, the inner ones skipped", where.c_str(),
                              kMaxGroupDepth);
                continue;
            }
            readLayers(node, opacity * ownOpacity, visible && ownVisible, depth + 1, out, where);
        } else if (std::strcmp(node.name(), "layer") == 0) {
            TMXLayerInfo layer;
            layer.name = node.attribute("name").as_string();
            // Our layers always span the map; a layer of another size is read at the map's.
            layer.width = out.width;
            layer.height = out.height;
            layer.opacity = opacity * ownOpacity;
            layer.visible = visible && ownVisible;
            // A refused layer is left out and the rest of the map still loads.
            if (readData(node.child("data"), layer, where)) {
                out.layers.push_back(std::move(layer));
            }
        }
    }
}

// False is for faults of the map as a whole. A tileset or layer that cannot be read is logged and
// left out, so true does not promise that there are any.
bool parseDocument(const pugi::xml_document& doc, const std::string& folder, TMXMapInfo& out,
                   const std::string& where) {
    const pugi::xml_node map = doc.child("map");
    if (!map) {
        ENG_LOG_ERROR("tmx %s: no <map>", where.c_str());
        return false;
    }
    const std::string orientation = map.attribute("orientation").as_string("orthogonal");
    if (orientation != "orthogonal") {
        ENG_LOG_ERROR("tmx %s: orientation %s is not supported", where.c_str(), orientation.c_str());
        return false;
    }
    if (map.attribute("infinite").as_int(0) != 0) {
        ENG_LOG_ERROR("tmx %s: infinite maps are not supported (give the map a fixed size)", where.c_str());
        return false;
    }
    // Clears what an earlier map left in out. The refusals above leave it untouched; the one below
    // does not.
    out = {};
    out.width = attrInt(map, "width");
    out.height = attrInt(map, "height");
    out.tileWidth = attrInt(map, "tilewidth");
    out.tileHeight = attrInt(map, "tileheight");
    // Must come before readLayers, which allocates by these sizes. 2048x2048 is exactly the limit
    // and passes.
    if (out.width <= 0 || out.height <= 0 || static_cast<long>(out.width) * out.height > kMaxCells ||
        out.tileWidth <= 0 || out.tileHeight <= 0 || out.tileWidth > kMaxTileSize ||
        out.tileHeight > kMaxTileSize) {
        ENG_LOG_ERROR("tmx %s: map size %dx%d of %dx%d tiles is out of range", where.c_str(), out.width,
                      out.height, out.tileWidth, out.tileHeight);
        return false;
    }
    for (const pugi::xml_node node : map.children("tileset")) {
        TMXTilesetInfo ts;
        // Read from the map's element even for an external tileset, since the number belongs to
        // this map. Gid 0 means no tile, so a tileset cannot start below 1.
        const int firstGid = attrInt(node, "firstgid", 1);
        if (firstGid < 1) {
            ENG_LOG_ERROR("tmx %s: a tileset starts at gid %d", where.c_str(), firstGid);
            continue;
        }
        const std::string source = node.attribute("source").as_string();
        bool ok = false;
        if (source.empty()) {
            ok = readTileset(node, folder, ts, where);
        } else {
            // Joined as they are, so a folder that is not empty has to bring its trailing
            // separator.
            const std::string path = folder + source;
            std::string text;
            pugi::xml_document tsx;
            if (FileUtils::readText(path, text) && tsx.load_buffer(text.data(), text.size())) {
                ok = readTileset(tsx.child("tileset"), FileUtils::directoryOf(path), ts, path);
            } else {
                ENG_LOG_ERROR("tmx %s: cannot read tileset %s", where.c_str(), path.c_str());
            }
        }
        if (ok) {
            ts.firstGid = static_cast<uint32_t>(firstGid);
            out.tilesets.push_back(std::move(ts));
        }
    }
    // The file may list tilesets in any order; those that share a first gid keep the file's.
    std::stable_sort(out.tilesets.begin(), out.tilesets.end(),
                     [](const auto& a, const auto& b) { return a.firstGid < b.firstGid; });
    readLayers(map, 1.0f, true, 0, out, where);
    return true;
}

} // namespace

bool TmxParser::parseString(const std::string& xml, const std::string& folder, TMXMapInfo& out,
                            const std::string& nameForLog) {
    pugi::xml_document doc;
    // pugixml parses a copy of the buffer, so xml stays unchanged.
    const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        ENG_LOG_ERROR("tmx %s: %s", nameForLog.c_str(), result.description());
        return false;
    }
    return parseDocument(doc, folder, out, nameForLog);
}

// The path does double duty: its directory resolves tilesets and images, and the whole of it names
// the map in the log.
bool TmxParser::parseFile(const std::string& path, TMXMapInfo& out) {
    std::string text;
    if (!FileUtils::readText(path, text)) {
        ENG_LOG_ERROR("tmx: cannot read %s", path.c_str());
        return false;
    }
    return parseString(text, FileUtils::directoryOf(path), out, path);
}

} // namespace eng

// Decoded pixels: RGBA, 8 bits a channel, rows top to bottom. Decoding and encoding PNG is done
// by the platform backend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
};

/// Decodes an image file of the assets (PNG, or PNG bytes under another name). False, with a
/// logged error, when the file is missing or not an image.
bool loadImageFile(const std::string& path, Image& out);
bool decodeImage(const uint8_t* data, size_t size, Image& out);
/// The size a PNG file (an absolute path) declares in its header, without decoding it; false
/// when the file cannot be read or does not start as a PNG.
bool readImageSize(const std::string& file, int& width, int& height);
/// Writes a PNG to an absolute path.
bool savePng(const std::string& path, const Image& image);

} // namespace eng

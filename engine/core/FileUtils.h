// Finds and reads the files of the assets folder. Game code names files by their path inside
// the assets ("config/hero.xml"); absolute paths are taken as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static void setAssetsRoot(const std::string& dir);
    static const std::string& assetsRoot();

    /// The full path of an assets-relative path (absolute paths are returned unchanged).
    static std::string fullPath(const std::string& path);
    static bool exists(const std::string& path);
    /// Reads a whole file; false (and out emptied) when it cannot be read.
    static bool readText(const std::string& path, std::string& out);
    static bool readBytes(const std::string& path, std::vector<uint8_t>& out);
    /// Writes a whole file atomically (temporary file, then rename).
    static bool writeText(const std::string& absolutePath, const std::string& text);
    /// The folder part of a path ("a/b/c.png" -> "a/b/", "c.png" -> "").
    static std::string directoryOf(const std::string& path);
};

} // namespace eng

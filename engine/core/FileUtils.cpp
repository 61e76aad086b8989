/*
 * Resolves paths against one process-wide assets root and reads or replaces whole files. Reads and
 * existence checks go through fullPath, so a new root affects later calls at once; writeText uses
 * its path as given.
 */
#include "engine/core/FileUtils.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {

namespace {
std::string& root() {
    static std::string r = "assets";
    return r;
}
} // namespace

void FileUtils::setAssetsRoot(const std::string& dir) {
    root() = dir;
}
const std::string& FileUtils::assetsRoot() {
    return root();
}

std::string FileUtils::fullPath(const std::string& path) {
    if (path.empty() || path[0] == '/') {
        return path;
    }
    return root() + "/" + path;
}

bool FileUtils::exists(const std::string& path) {
    // The error_code overload reports failures as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(fullPath(path), ec);
}

bool FileUtils::readText(const std::string& path, std::string& out) {
    out.clear();
    std::ifstream in(fullPath(path), std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    // An empty file still succeeds: inserting nothing marks only ss as failed, and the result
    // tests in.
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

bool FileUtils::readBytes(const std::string& path, std::vector<uint8_t>& out) {
    std::string text;
    if (!readText(path, text)) {
        out.clear();
        return false;
    }
    out.assign(text.begin(), text.end());
    return true;
}

bool FileUtils::writeText(const std::string& absolutePath, const std::string& text) {
    // The temporary file sits beside the target, so the rename stays within one file system.
    const std::string tmp = absolutePath + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out << text;
        // Flushing here exposes write errors before the old file is replaced; the scope then
        // closes the stream ahead of the rename.
        if (!out.flush()) {
            return false;
        }
    }
    return std::rename(tmp.c_str(), absolutePath.c_str()) == 0;
}

std::string FileUtils::directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace eng

// A texture: an image the renderer draws from, shared by reference counting. A texture of an
// image file knows its size from the file's header and decodes its pixels only when they are
// first asked for (a backend drawing it), so loading a sheet the screen does not show yet costs
// no decoding. A backend that keeps its own copy of the pixels (a GPU) lets go of ours once
// uploaded; they are decoded again from the file if anything needs them later.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Image.h"

#include <string>

namespace eng {

class Texture : public Ref {
public:
    enum class Filter { Linear, Nearest };

    static Texture* createFromImage(Image image, const std::string& path = "");
    /// A texture of an assets image file (path as the assets name it). Null (logged) when the
    /// file is missing or is not an image; a PNG with a readable header is decoded later.
    static Texture* createFromFile(const std::string& path);
    /// A 1×1 (or w×h) texture of one colour.
    static Texture* createSolid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    int width() const { return width_; }
    int height() const { return height_; }
    /// The pixels, decoded from the file first when they are not in memory. Empty (logged once)
    /// when the file cannot be decoded any more; drawing then shows nothing for it.
    const Image& image() const;
    /// Whether the pixels are in memory now (tests, backends).
    bool hasPixels() const { return !image_.empty(); }
    /// Whether this is a file's texture whose pixels were never decoded yet.
    bool awaitsDecoding() const { return !file_.empty() && !decoded_; }
    const std::string& path() const { return path_; }
    /// Replaces the pixels; backends upload again. The texture is then no longer its file's.
    void setImage(Image image);
    /// As setImage, handing the previous pixels back in image, so that a caller redrawing at the
    /// same size reuses one buffer instead of allocating a new one each time.
    void swapImage(Image& image);
    /// Lets go of the pixels when they can be decoded again from the file (a backend holds its
    /// own copy); false, keeping them, for pixels that exist nowhere else.
    bool releasePixels();
    void setFilter(Filter filter);
    Filter filter() const { return filter_; }
    /// Bumped whenever pixels or filter change, so a backend knows to upload again.
    unsigned long version() const { return version_; }
    unsigned long id() const { return id_; }

    /// Backends keep their own copy of each texture they drew, keyed by id(), and are told
    /// through this hook when a texture goes.
    static void setDestroyHook(void (*hook)(unsigned long id));

private:
    Texture();
    ~Texture() override;
    void adopt(Image image);

    mutable Image image_;
    std::string path_;
    std::string file_; // full path of the image file the pixels come from; empty: none
    int width_ = 0;
    int height_ = 0;
    mutable bool decoded_ = false; // tried once: the pixels came (and may have gone since) or failed
    mutable bool decodeFailed_ = false;
    Filter filter_ = Filter::Linear;
    unsigned long version_ = 1;
    unsigned long id_ = 0;
};

} // namespace eng

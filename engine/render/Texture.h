// A texture: an image the renderer draws from, shared by reference counting. The pixels stay
// in memory so that any backend can upload them when it first draws the texture.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Image.h"

#include <string>

namespace eng {

class Texture : public Ref {
public:
    enum class Filter { Linear, Nearest };

    static Texture* createFromImage(Image image, const std::string& path = "");
    /// A 1×1 (or w×h) texture of one colour.
    static Texture* createSolid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Image& image() const { return image_; }
    const std::string& path() const { return path_; }
    /// Replaces the pixels (labels re-render into their texture); backends upload again.
    void setImage(Image image);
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
    Image image_;
    std::string path_;
    Filter filter_ = Filter::Linear;
    unsigned long version_ = 1;
    unsigned long id_ = 0;
};

} // namespace eng

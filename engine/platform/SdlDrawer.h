// Draws a frame's draw list onto an SDL renderer (a window's, or an SDL software renderer).
// With a GPU, each batch is one SDL_RenderGeometry call over the batch's own vertices, from one
// SDL texture per engine texture: uploaded on first use (our copy of a file's pixels is then let
// go), updated in place when the pixels change at the same size. Without one, SDL's own
// software drawing is slow and allocates for every transformed quad, so the frame is rasterised
// in memory and shown as a single texture.
#pragma once

#include "engine/render/Image.h"

#include <SDL.h>
#include <unordered_map>
#include <vector>

namespace eng {

class Renderer;
class Texture;

class SdlDrawer {
public:
    /// software: the renderer has no GPU behind it.
    SdlDrawer(SDL_Renderer* renderer, bool software);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    /// Draws the list stretched to width × height output pixels.
    void draw(const Renderer& list, int width, int height);
    /// Forgets the SDL copy of a texture that went away.
    void forget(unsigned long textureId);
    /// Forgets every SDL copy (the device lost them); the next frame uploads again, decoding
    /// files whose pixels were let go.
    void reloadAll();
    /// The SDL texture an engine texture was uploaded to; null when it was not (tests).
    SDL_Texture* uploaded(unsigned long textureId) const;

private:
    struct Uploaded {
        SDL_Texture* texture;
        unsigned long version;
        int width, height;
    };
    SDL_Texture* upload(Texture* texture);
    void drawGeometry(const Renderer& list, int width, int height);
    void drawRasterised(const Renderer& list, int width, int height);

    SDL_Renderer* renderer_;
    bool software_;
    std::unordered_map<unsigned long, Uploaded> textures_;
    std::vector<SDL_Vertex> vertices_;
    // Without a GPU: the frame in memory and the texture that shows it.
    Image frame_;
    SDL_Texture* frameTexture_ = nullptr;
};

} // namespace eng

// Draws a frame's draw list onto an SDL renderer (a window's or a software one), keeping one
// SDL texture per engine texture and uploading again when the texture changed.
#pragma once

#include <SDL.h>
#include <unordered_map>
#include <vector>

namespace eng {

class Renderer;

class SdlDrawer {
public:
    /// preferBlits: draw plain rectangles with SDL's blitter (much faster on software renderers).
    SdlDrawer(SDL_Renderer* renderer, bool preferBlits);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    /// Clears to black and draws the list stretched to width × height output pixels.
    void draw(const Renderer& list, int width, int height);
    /// Forgets the SDL copy of a texture that went away.
    void forget(unsigned long textureId);

private:
    struct Uploaded {
        SDL_Texture* texture;
        unsigned long version;
    };
    struct Blit {
        SDL_FRect dst;
        double angle;
        SDL_RendererFlip flip;
        float u0, u1, vTop, vBottom;
        SDL_Color color;
    };
    SDL_Texture* upload(class Texture* texture);
    bool asBlit(const int* quad, Blit& out) const;
    void drawBatchWithBlits(SDL_Texture* tex, class Texture* texture, const int* indices, uint32_t count);

    SDL_Renderer* renderer_;
    bool blits_;
    std::unordered_map<unsigned long, Uploaded> textures_;
    std::vector<SDL_Vertex> vertices_;
};

} // namespace eng

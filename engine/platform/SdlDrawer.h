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
    explicit SdlDrawer(SDL_Renderer* renderer);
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
    SDL_Texture* upload(class Texture* texture);

    SDL_Renderer* renderer_;
    std::unordered_map<unsigned long, Uploaded> textures_;
    std::vector<SDL_Vertex> vertices_;
};

} // namespace eng

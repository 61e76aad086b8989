/*
 * Turns a frame's draw list into SDL calls by one of two paths, fixed at construction: batch by
 * batch as geometry, or rasterised into a buffer and copied as one texture. The geometry path
 * keeps a cache of SDL textures keyed by engine texture id, filled as batches need them and
 * compared by version on each use. Entries leave the cache when the engine destroys a texture,
 * when everything is reloaded or when the drawer dies, which must happen while its SDL renderer
 * still exists.
 */
#include "engine/platform/SdlDrawer.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/Rasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Every drawer hears about textures that go away.
std::vector<SdlDrawer*>& drawers() {
    // Built on first use, inside the first drawer's constructor, so it outlives even a drawer with
    // static lifetime.
    static std::vector<SdlDrawer*> list;
    return list;
}
// The hook is a plain function with no drawer attached, so it tells every live one; a drawer that
// never uploaded this id ignores the call. With no drawers left it does nothing.
void onTextureDestroyed(unsigned long id) {
    for (SdlDrawer* d : drawers()) {
        d->forget(id);
    }
}
SDL_ScaleMode scaleModeOf(const Texture* texture) {
    return texture->filter() == Texture::Filter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}
} // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, bool software) : renderer_(renderer), software_(software) {
    drawers().push_back(this);
    Texture::setDestroyHook(onTextureDestroyed);
}

SdlDrawer::~SdlDrawer() {
    // Leaves the list first, so that the texture hook cannot reach a drawer that is gone.
    auto& list = drawers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    reloadAll();
    if (frameTexture_) {
        SDL_DestroyTexture(frameTexture_);
    }
}

void SdlDrawer::forget(unsigned long textureId) {
    auto it = textures_.find(textureId);
    if (it != textures_.end()) {
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
}

void SdlDrawer::reloadAll() {
    for (auto& [id, up] : textures_) {
        SDL_DestroyTexture(up.texture);
    }
    textures_.clear();
}

// Looks up without comparing versions, so the result may hold older pixels than the engine texture
// does.
SDL_Texture* SdlDrawer::uploaded(unsigned long textureId) const {
    auto it = textures_.find(textureId);
    return it == textures_.end() ? nullptr : it->second.texture;
}

SDL_Texture* SdlDrawer::upload(Texture* texture) {
    auto it = textures_.find(texture->id());
    // Tested before image() is asked for, so an unchanged texture does not need the pixels that
    // were released after its upload.
    if (it != textures_.end() && it->second.version == texture->version()) {
        return it->second.texture;
    }
    const Image& img = texture->image();
    // No pixels to send: the caller skips the batch, and any older copy stays cached under its old
    // version.
    if (img.empty()) {
        return nullptr;
    }
    if (it != textures_.end() && it->second.width == img.width && it->second.height == img.height) {
        // Same size: new pixels into the texture we have (labels re-rendered, a frame updated).
        SDL_UpdateTexture(it->second.texture, nullptr, img.rgba.data(), img.width * 4);
        SDL_SetTextureScaleMode(it->second.texture, scaleModeOf(texture));
        it->second.version = texture->version();
    } else {
        // SDL textures cannot change size, so a 64x32 label that becomes 80x32 gets a new one. The
        // old entry goes first; if creation then fails, nothing stale is left and the next draw
        // tries again.
        if (it != textures_.end()) {
            SDL_DestroyTexture(it->second.texture);
            textures_.erase(it);
        }
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           img.width, img.height);
        if (!t) {
            ENG_LOG_ERROR("render: cannot create a %dx%d texture: %s", img.width, img.height, SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4);
        SDL_SetTextureScaleMode(t, scaleModeOf(texture));
        it = textures_.emplace(texture->id(), Uploaded{t, texture->version(), img.width, img.height}).first;
    }
    // The GPU holds the pixels now; a file's can be decoded again should anything need them.
    texture->releasePixels();
    return it->second.texture;
}

void SdlDrawer::draw(const Renderer& list, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    if (software_) {
        drawRasterised(list, width, height);
    } else {
        drawGeometry(list, width, height);
    }
}

void SdlDrawer::drawRasterised(const Renderer& list, int width, int height) {
    // A null texture also counts as a mismatch, so a failed creation is retried on the next frame
    // even at an unchanged size.
    if (frame_.width != width || frame_.height != height || !frameTexture_) {
        if (frameTexture_) {
            SDL_DestroyTexture(frameTexture_);
        }
        frameTexture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!frameTexture_) {
            ENG_LOG_ERROR("render: cannot create a %dx%d frame: %s", width, height, SDL_GetError());
            return;
        }
        // The frame is already composed, so it replaces what is on screen and its alpha plays no
        // part.
        SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
        frame_.width = width;
        frame_.height = height;
        // Four bytes a pixel without row padding: 1280 x 720 needs 3,686,400 bytes, which matches
        // the pitch of width * 4 used below.
        frame_.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    }
    rasterize(list, {frame_.rgba.data(), width, height, width * 4});
    SDL_UpdateTexture(frameTexture_, nullptr, frame_.rgba.data(), width * 4);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The whole output, so that bars around a letterboxed viewport stay black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
}

void SdlDrawer::drawGeometry(const Renderer& list, int width, int height) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    const float sx = static_cast<float>(width) / Director::kDesignWidth;
    const float sy = static_cast<float>(height) / Director::kDesignHeight;
    const auto& src = list.vertices();
    // A member, so its storage is reused from frame to frame.
    vertices_.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const Vertex& v = src[i];
        // The list has y up and SDL has y down: with a height of 360 and sy of 0.5, a vertex at y
        // 100 lands at 360 - 50 = 310.
        vertices_[i] = {{v.x * sx, static_cast<float>(height) - v.y * sy}, {v.r, v.g, v.b, v.a}, {v.u, v.v}};
    }
    // Read in place instead of copied, which relies on the list's indices being as wide as int.
    const auto* indices = reinterpret_cast<const int*>(list.indices().data());
    for (const DrawBatch& b : list.batches()) {
        if (b.clipped) {
            SDL_Rect clip{static_cast<int>(std::floor(b.clip.minX() * sx)),
                          static_cast<int>(std::floor(static_cast<float>(height) - b.clip.maxY() * sy)),
                          static_cast<int>(std::ceil(b.clip.size.width * sx)),
                          static_cast<int>(std::ceil(b.clip.size.height * sy))};
            if (clip.w <= 0 || clip.h <= 0) {
                continue;
            }
            SDL_RenderSetClipRect(renderer_, &clip);
        } else {
            // The clip stays set in the renderer, so an unclipped batch must remove the one before
            // it.
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        const SDL_BlendMode mode = b.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        SDL_Texture* tex = nullptr;
        if (b.texture) {
            tex = upload(b.texture);
            if (!tex) {
                continue;
            }
            // Set for each batch, since one texture may be drawn both blended and additively.
            // Untextured geometry takes the renderer's draw blend mode instead.
            SDL_SetTextureBlendMode(tex, mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        // SDL walks every vertex it is handed: only this batch's.
        SDL_RenderGeometry(renderer_, tex, vertices_.data() + b.firstVertex, static_cast<int>(b.vertexCount),
                           indices + b.firstIndex, static_cast<int>(b.indexCount));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

} // namespace eng

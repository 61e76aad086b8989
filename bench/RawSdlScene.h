// The floor an engine draw is measured against: the quads of a draw list drawn with plain SDL
// calls on a software renderer of the screen's size, from SDL textures made of the same images
// (a rotated or mirrored quad through SDL_RenderCopyExF, a skewed one as two triangles, any
// other through SDL_RenderCopyF), their parameters worked out beforehand.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

/// One quad as a plain SDL program would draw it.
struct RawQuad {
    SDL_Texture* texture; // null: a solid rectangle
    SDL_BlendMode blend;
    // In texels of the SDL texture, with y at the top edge. It stays zero when geometry is set,
    // because the corners carry texture coordinates of their own.
    SDL_Rect src;
    SDL_FRect dst;
    // Degrees, clockwise on the screen, about the centre of dst.
    double angle;
    SDL_RendererFlip flip;
    SDL_Color color;
    bool geometry; // skewed: drawn as its two triangles
    // Filled for each quad, in the corner order toRaw gives, but read by draw only when geometry
    // is set.
    SDL_Vertex corners[4];
};

/// A software renderer of its own with SDL textures made from the engine textures' images, and
/// the frame's quads as SDL call parameters.
class RawScene {
public:
    explicit RawScene(const eng::Renderer& list) {
        // The 480 here is also the height toRaw flips y against, so the two must change together.
        // The renderer has to exist before the loop below, since textureFor creates textures on
        // it.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        const auto& v = list.vertices();
        const auto& idx = list.indices();
        for (const eng::DrawBatch& b : list.batches()) {
            SDL_Texture* tex = b.texture ? textureFor(b.texture) : nullptr;
            // A batch whose image can't be had is left out, so quadCount can be lower than the
            // engine's own count. A batch with no texture at all stays, as solid rectangles.
            if (b.texture && !tex) {
                continue;
            }
            const SDL_BlendMode blend =
                b.blend == eng::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            // Six indices make a quad, and the first of them leads to its four consecutive
            // vertices. With firstIndex 12 and indexCount 12 the loop takes i = 12 and 18; a
            // remainder of fewer than six indices is dropped.
            for (uint32_t i = b.firstIndex; i + 6 <= b.firstIndex + b.indexCount; i += 6) {
                quads_.push_back(toRaw(tex, b.texture, blend, v.data() + b.firstVertex + idx[i]));
            }
        }
    }
    // The order matters: the textures belong to the renderer, and the renderer draws into the
    // surface, so each goes before what it depends on.
    ~RawScene() {
        for (auto& [id, t] : textures_) {
            SDL_DestroyTexture(t);
        }
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // The SDL objects are owned through plain pointers, so a copy would destroy them twice.
    RawScene(const RawScene&) = delete;
    RawScene& operator=(const RawScene&) = delete;

    void draw() {
        // Set again each frame because the solid rectangles below leave their own draw colour
        // behind, and the clear would use it.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // The state last set on a texture, so that a run of quads sharing texture, colour and
        // blend sets it once. A null last makes the first textured quad of a frame set everything,
        // whatever the previous frame left.
        SDL_Texture* last = nullptr;
        SDL_Color colour{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        for (const RawQuad& q : quads_) {
            if (!q.texture) {
                SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
                SDL_SetRenderDrawBlendMode(renderer_, q.blend);
                SDL_RenderFillRectF(renderer_, &q.dst);
                continue;
            }
            if (q.texture != last || std::memcmp(&colour, &q.color, sizeof colour) != 0 || blend != q.blend) {
                // The texture being left goes back to white. The last one of the frame keeps its
                // modulation, which doesn't matter, as its next use sets it anew.
                if (last && last != q.texture) {
                    SDL_SetTextureColorMod(last, 255, 255, 255);
                    SDL_SetTextureAlphaMod(last, 255);
                }
                last = q.texture;
                colour = q.color;
                blend = q.blend;
                SDL_SetTextureColorMod(q.texture, colour.r, colour.g, colour.b);
                SDL_SetTextureAlphaMod(q.texture, colour.a);
                SDL_SetTextureBlendMode(q.texture, blend);
            }
            if (q.geometry) {
                // Both triangles share the diagonal from bottom-left to top-right. Their colour
                // comes from the vertices, not from the texture's modulation.
                static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(renderer_, q.texture, q.corners, 4, kQuad, 6);
            } else if (q.angle != 0.0 || q.flip != SDL_FLIP_NONE) {
                SDL_RenderCopyExF(renderer_, q.texture, &q.src, &q.dst, q.angle, nullptr, q.flip);
            } else {
                SDL_RenderCopyF(renderer_, q.texture, &q.src, &q.dst);
            }
        }
        // SDL may queue draw calls; the flush makes their pixels part of this call, and so of the
        // time measured around it.
        SDL_RenderFlush(renderer_);
    }
    size_t quadCount() const { return quads_.size(); }

private:
    // Returns one SDL texture for each engine texture id, made on first request. It takes the
    // pixels the engine texture still holds, or else reads its file. A failure is stored as null
    // too, so later batches with that texture don't try the file again.
    SDL_Texture* textureFor(eng::Texture* texture) {
        if (auto it = textures_.find(texture->id()); it != textures_.end()) {
            return it->second;
        }
        eng::Image image = texture->image();
        if (image.empty() && !texture->path().empty()) {
            eng::loadImageFile(texture->path(), image);
        }
        SDL_Texture* t = nullptr;
        if (!image.empty()) {
            t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width,
                                  image.height);
            // The last argument is the length of a row in bytes: four per pixel with no padding,
            // so 256 for an image 64 wide.
            SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
            SDL_SetTextureScaleMode(t, texture->filter() == eng::Texture::Filter::Nearest
                                           ? SDL_ScaleModeNearest
                                           : SDL_ScaleModeLinear);
        }
        textures_[texture->id()] = t;
        return t;
    }

    // Design space (y up) to the surface (y down), a quad's corners as bottom-left,
    // bottom-right, top-right, top-left.
    static RawQuad toRaw(SDL_Texture* tex, eng::Texture* texture, SDL_BlendMode blend, const eng::Vertex* v) {
        RawQuad q{};
        q.texture = tex;
        q.blend = blend;
        q.color = {v[0].r, v[0].g, v[0].b, v[0].a};
        float x[4], y[4];
        for (int i = 0; i < 4; ++i) {
            x[i] = v[i].x;
            y[i] = 480.0f - v[i].y;
            q.corners[i] = {{x[i], y[i]}, {v[i].r, v[i].g, v[i].b, v[i].a}, {v[i].u, v[i].v}};
        }
        // The bottom edge and the left edge, both starting at the bottom-left corner.
        const float e1x = x[1] - x[0], e1y = y[1] - y[0], e2x = x[3] - x[0], e2y = y[3] - y[0];
        const float w = std::hypot(e1x, e1y), h = std::hypot(e2x, e2y);
        // The dot product over both lengths is the cosine of the corner, so more than about 0.06
        // degrees off square counts as skewed. An edge of almost no length has no usable direction
        // and goes the same way. Here src, dst and angle stay zero.
        if (w < 1e-3f || h < 1e-3f || std::fabs(e1x * e2x + e1y * e2y) > 1e-3f * w * h) {
            q.geometry = true;
            return q;
        }
        // With y down, an upright quad has edges (w, 0) and (0, -h) and a cross product of -wh; a
        // positive one means the corners run the other way round. The bottom edge is then reversed
        // before the angle is taken. A quad mirrored top to bottom comes out as a horizontal flip
        // plus half a turn.
        const bool mirrored = e1x * e2y - e1y * e2x > 0.0f;
        const float ax = mirrored ? -e1x : e1x, ay = mirrored ? -e1y : e1y;
        q.angle = std::atan2(ay, ax) * 180.0 / 3.14159265358979323846;
        // Rounding noise becomes exactly zero, so that draw picks the plain copy for an upright
        // quad.
        if (std::fabs(q.angle) < 1e-4) {
            q.angle = 0.0;
        }
        q.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        // The middle of the diagonal is the centre, which rotation leaves in place. SDL turns the
        // unrotated dst about its own centre, so both must agree.
        const float cx = (x[0] + x[2]) * 0.5f, cy = (y[0] + y[2]) * 0.5f;
        q.dst = {cx - w * 0.5f, cy - h * 0.5f, w, h};
        const float tw = texture ? static_cast<float>(texture->width()) : 1.0f;
        const float th = texture ? static_cast<float>(texture->height()) : 1.0f;
        // Corner 3 gives the top edge. With a texture 256 wide, u from 0.25 to 0.5 gives x = 64
        // and w = 64.
        q.src = {static_cast<int>(std::lround(v[0].u * tw)), static_cast<int>(std::lround(v[3].v * th)),
                 static_cast<int>(std::lround((v[1].u - v[0].u) * tw)),
                 static_cast<int>(std::lround((v[0].v - v[3].v) * th))};
        // A region read from right to left, such as x = 128 and w = -64, becomes x = 64 and w = 64
        // with the flip toggled. If the quad was mirrored already, the two flips cancel.
        if (q.src.w < 0) {
            q.src.x += q.src.w;
            q.src.w = -q.src.w;
            q.flip = static_cast<SDL_RendererFlip>(q.flip ^ SDL_FLIP_HORIZONTAL);
        }
        return q;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Keyed by engine texture id; holds null for an image that could not be had.
    std::map<unsigned long, SDL_Texture*> textures_;
    // In draw-list order, which draw must keep because the quads blend over one another.
    std::vector<RawQuad> quads_;
};

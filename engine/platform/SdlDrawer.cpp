#include "engine/platform/SdlDrawer.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {
// Every drawer hears about textures that go away.
std::vector<SdlDrawer*>& drawers() {
    static std::vector<SdlDrawer*> list;
    return list;
}
void onTextureDestroyed(unsigned long id) {
    for (SdlDrawer* d : drawers()) {
        d->forget(id);
    }
}
} // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, bool preferBlits) : renderer_(renderer), blits_(preferBlits) {
    drawers().push_back(this);
    Texture::setDestroyHook(onTextureDestroyed);
}

SdlDrawer::~SdlDrawer() {
    auto& list = drawers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    for (auto& [id, up] : textures_) {
        SDL_DestroyTexture(up.texture);
    }
}

void SdlDrawer::forget(unsigned long textureId) {
    auto it = textures_.find(textureId);
    if (it != textures_.end()) {
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
}

SDL_Texture* SdlDrawer::upload(Texture* texture) {
    auto it = textures_.find(texture->id());
    if (it != textures_.end() && it->second.version == texture->version()) {
        return it->second.texture;
    }
    if (it != textures_.end()) {
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
    const Image& img = texture->image();
    if (img.empty()) {
        return nullptr;
    }
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!t) {
        ENG_LOG_ERROR("render: cannot create a %dx%d texture: %s", img.width, img.height, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4);
    SDL_SetTextureScaleMode(t, texture->filter() == Texture::Filter::Nearest ? SDL_ScaleModeNearest
                                                                             : SDL_ScaleModeLinear);
    textures_[texture->id()] = {t, texture->version()};
    return t;
}

bool SdlDrawer::asBlit(const int* quad, Blit& out) const {
    // Our quads come as (b, b+1, b+2, b, b+2, b+3) over bottom-left, bottom-right, top-right,
    // top-left corners with one colour and an axis-aligned texture rectangle.
    const int b = quad[0];
    if (quad[1] != b + 1 || quad[2] != b + 2 || quad[3] != b || quad[4] != b + 2 || quad[5] != b + 3 ||
        static_cast<size_t>(b) + 3 >= vertices_.size()) {
        return false;
    }
    const SDL_Vertex* v = vertices_.data() + b;
    for (int i = 1; i < 4; ++i) {
        if (std::memcmp(&v[i].color, &v[0].color, sizeof(SDL_Color)) != 0) {
            return false;
        }
    }
    if (v[0].tex_coord.x != v[3].tex_coord.x || v[1].tex_coord.x != v[2].tex_coord.x ||
        v[0].tex_coord.y != v[1].tex_coord.y || v[2].tex_coord.y != v[3].tex_coord.y) {
        return false;
    }
    const float e1x = v[1].position.x - v[0].position.x, e1y = v[1].position.y - v[0].position.y;
    const float e2x = v[3].position.x - v[0].position.x, e2y = v[3].position.y - v[0].position.y;
    float w = std::sqrt(e1x * e1x + e1y * e1y), h = std::sqrt(e2x * e2x + e2y * e2y);
    // A size a rounding error off a whole pixel would send SDL down its scaling path.
    auto snap = [](float x) { return std::fabs(x - std::round(x)) < 1e-3f ? std::round(x) : x; };
    w = snap(w);
    h = snap(h);
    if (w < 1e-3f || h < 1e-3f || std::fabs(e1x * e2x + e1y * e2y) > 1e-3f * w * h) {
        return false; // skewed: only triangles can draw it
    }
    // Screen y runs down, so an unmirrored quad has its up edge at negative cross product.
    const bool mirrored = e1x * e2y - e1y * e2x > 0.0f;
    const float ax = mirrored ? -e1x : e1x, ay = mirrored ? -e1y : e1y;
    out.angle = std::atan2(ay, ax) * 180.0 / 3.14159265358979323846;
    out.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    const float cx = (v[0].position.x + v[2].position.x) * 0.5f,
                cy = (v[0].position.y + v[2].position.y) * 0.5f;
    out.dst = {cx - w * 0.5f, cy - h * 0.5f, w, h};
    out.u0 = v[0].tex_coord.x;
    out.u1 = v[1].tex_coord.x;
    out.vTop = v[3].tex_coord.y;
    out.vBottom = v[0].tex_coord.y;
    out.color = v[0].color;
    return out.u1 > out.u0 && out.vBottom > out.vTop;
}

void SdlDrawer::drawBatchWithBlits(SDL_Texture* tex, Texture* texture, const int* indices, uint32_t count) {
    // SDL's software triangles are several times slower than its rotating blitter, so quads
    // that are plain (rotated, mirrored) rectangles go through the blitter; the rest, in runs,
    // through triangles.
    uint32_t runStart = 0, i = 0;
    auto flushTriangles = [&](uint32_t end) {
        if (end > runStart) {
            SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices + runStart, static_cast<int>(end - runStart));
        }
    };
    Blit blit;
    SDL_Color modulation{255, 255, 255, 255};
    const float tw = texture ? static_cast<float>(texture->width()) : 1.0f;
    const float th = texture ? static_cast<float>(texture->height()) : 1.0f;
    for (; i + 6 <= count; i += 6) {
        if (!asBlit(indices + i, blit) || (!tex && (blit.angle != 0.0 || blit.flip != SDL_FLIP_NONE))) {
            continue;
        }
        flushTriangles(i);
        runStart = i + 6;
        if (tex) {
            // Changing a texture's modulation flushes SDL's queue: only change it when it differs.
            if (std::memcmp(&blit.color, &modulation, sizeof modulation) != 0) {
                modulation = blit.color;
                SDL_SetTextureColorMod(tex, blit.color.r, blit.color.g, blit.color.b);
                SDL_SetTextureAlphaMod(tex, blit.color.a);
            }
            const SDL_Rect src{static_cast<int>(std::lround(blit.u0 * tw)),
                               static_cast<int>(std::lround(blit.vTop * th)),
                               static_cast<int>(std::lround((blit.u1 - blit.u0) * tw)),
                               static_cast<int>(std::lround((blit.vBottom - blit.vTop) * th))};
            SDL_RenderCopyExF(renderer_, tex, &src, &blit.dst, blit.angle, nullptr, blit.flip);
        } else {
            SDL_SetRenderDrawColor(renderer_, blit.color.r, blit.color.g, blit.color.b, blit.color.a);
            SDL_RenderFillRectF(renderer_, &blit.dst);
        }
    }
    flushTriangles(count);
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
}

void SdlDrawer::draw(const Renderer& list, int width, int height) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    const float sx = static_cast<float>(width) / Director::kDesignWidth;
    const float sy = static_cast<float>(height) / Director::kDesignHeight;
    const auto& src = list.vertices();
    vertices_.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const Vertex& v = src[i];
        vertices_[i] = {{v.x * sx, static_cast<float>(height) - v.y * sy}, {v.r, v.g, v.b, v.a}, {v.u, v.v}};
    }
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
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        const SDL_BlendMode mode = b.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        SDL_Texture* tex = nullptr;
        if (b.texture) {
            tex = upload(b.texture);
            if (!tex) {
                continue;
            }
            SDL_SetTextureBlendMode(tex, mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        // SDL's software blitter does not honour the clip rectangle for every case: clipped
        // batches (list viewports) keep to triangles.
        if (blits_ && !b.clipped) {
            drawBatchWithBlits(tex, b.texture, indices + b.firstIndex, b.indexCount);
        } else {
            SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices + b.firstIndex, static_cast<int>(b.indexCount));
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

} // namespace eng

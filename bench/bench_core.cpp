// The engine's frame cost: scene update plus draw-list build for 2,000 sprites with 200
// running actions, and drawing 2,000 sprites through the engine's canvas versus straight SDL
// calls on a software surface of the same size.
#include "engine/core/Director.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/platform/SoftwareCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

using namespace eng;

namespace {

constexpr int kSprites = 2000;

// Positions, rotations and z orders come from i alone, so each run gets the same scene and the
// plain SDL benchmark can repeat it. Sprite 30 lands at x = 1110 % 800 = 310, y = 1590 % 480 =
// 150. One sprite in ten gets an action, which makes the 200.
Scene* buildScene(Texture* texture) {
    Scene* scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(static_cast<float>((i * 37) % 800), static_cast<float>((i * 53) % 480));
        s->setRotation(static_cast<float>(i % 360));
        s->setLocalZOrder(i % 7);
        scene->addChild(s);
        if (i % 10 == 0) {
            // Each leg lasts 1000 seconds, so the actions stay in progress over a long run of
            // frames instead of ending early and lightening the load.
            s->runAction(
                Sequence::create(MoveBy::create(1000.0f, {50, 0}), MoveBy::create(1000.0f, {-50, 0})));
        }
    }
    return scene;
}

void BM_UpdateAndDrawList(benchmark::State& state) {
    Director* d = Director::getInstance();
    d->reset();
    Texture* tex = Texture::createSolid(16, 16, 200, 100, 50, 255);
    // The benchmark holds its own reference so that the texture outlives the director's reset
    // below; the release after it is the counterpart.
    tex->retain();
    d->runWithScene(buildScene(tex));
    Renderer renderer;
    d->stepFrame();
    d->buildDrawList(renderer);
    for (auto _ : state) {
        d->stepFrame();
        d->buildDrawList(renderer);
        benchmark::DoNotOptimize(renderer.quadCount());
    }
    d->reset();
    tex->release();
    AutoreleasePool::drain();
}
BENCHMARK(BM_UpdateAndDrawList)->Unit(benchmark::kMicrosecond);

void BM_EngineDraw2000(benchmark::State& state) {
    Director* d = Director::getInstance();
    d->reset();
    Texture* tex = Texture::createSolid(16, 16, 200, 100, 50, 255);
    tex->retain();
    d->runWithScene(buildScene(tex));
    // Stepped once, outside the loop: the scene stands still, so the timings hold the draw-list
    // build and the drawing but no update.
    d->stepFrame();
    SoftwareCanvas canvas;
    Renderer renderer;
    for (auto _ : state) {
        d->buildDrawList(renderer);
        canvas.drawOnly(renderer);
    }
    d->reset();
    tex->release();
    AutoreleasePool::drain();
}
BENCHMARK(BM_EngineDraw2000)->Unit(benchmark::kMicrosecond);

// The same 2,000 rotated 16×16 quads with plain SDL calls on an SDL software renderer.
void BM_RawSdlDraw2000(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 200, 100, 50, 255));
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, pixels);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear); // as the engine's textures filter by default
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < kSprites; ++i) {
            // SDL's y runs downward, hence 480 - y, and 8 is half of 16, which centres the quad on
            // the point. Sprite 30 at (310, 150) gets its corner at (302, 322).
            const SDL_FRect dst{static_cast<float>((i * 37) % 800) - 8,
                                static_cast<float>(480 - (i * 53) % 480) - 8, 16, 16};
            SDL_RenderCopyExF(r, tex, nullptr, &dst, static_cast<double>(i % 360), nullptr, SDL_FLIP_NONE);
        }
        // SDL may queue render commands; the flush makes the copies run inside the iteration that
        // issued them.
        SDL_RenderFlush(r);
    }
    // The texture goes before the renderer it belongs to, and the target surface last because the
    // renderer draws into it.
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(pixels);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_RawSdlDraw2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

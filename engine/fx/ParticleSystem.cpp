/*
 * Reads an emitter's settings from a property list, then emits, moves and draws its particles. The
 * pool is sized once, and its first count_ entries are the live ones. update() emits first, then
 * ages and steps the live particles, so a new particle has moved before it is drawn. Each particle
 * carries the frame taken when it was emitted, which draw() combines with a base chosen by the
 * position type.
 */
#include "engine/fx/ParticleSystem.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/io/Plist.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// A particle's square in its own space, its corners at (±1, ±1).
const Rect kUnitSquare(-1, -1, 2, 2);
constexpr float kSqrt2 = 1.41421356f;
// A file asking for more is taken to be a mistake; the pool is made at this size at most.
constexpr int kMaxParticles = 10000;
// GL's blend factor ONE as the files write it.
constexpr int kGlOne = 1;

// A missing, empty or non-finite value gives the fallback, so no NaN or infinity from a file gets
// into the simulation.
float real(const ValueMap& m, const char* key, float fallback = 0) {
    const auto it = m.find(key);
    if (it == m.end() || it->second.isNone()) {
        return fallback;
    }
    const double v = it->second.asDouble();
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

// The result of initWithFile() is not passed on: the caller gets a system even when the file
// fails, one that stays inactive with an empty pool.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* p = new ParticleSystem();
    p->initWithFile(plistFile);
    p->autorelease();
    return p;
}

bool ParticleSystem::initWithFile(const std::string& file) {
    Node::init();
    // Taken before anything can fail, so that every system made moves the cosmetic stream alike.
    random_.seed(Random::cosmetic().nextInt31());
    const ValueMap m = readPlistFile(file);
    if (m.empty()) {
        active_ = false;
        return false;
    }
    const int total = std::clamp(static_cast<int>(real(m, "maxParticles")), 0, kMaxParticles);
    particles_.resize(static_cast<size_t>(total));
    duration_ = real(m, "duration", -1);
    life_ = {std::max(0.0f, real(m, "particleLifespan")), real(m, "particleLifespanVariance")};
    const auto rate = m.find("emissionRate");
    // Without a rate in the file, the pool is spread over one lifespan: 100 particles living 2 s
    // give 50 a second, which keeps the pool about full.
    emissionRate_ = rate != m.end()   ? real(m, "emissionRate")
                    : life_.value > 0 ? static_cast<float>(total) / life_.value
                                      : 0.0f;
    // Zero means no emission; update() tests for it before dividing by the rate.
    if (!(emissionRate_ > 0)) {
        emissionRate_ = 0;
    }
    angle_ = {real(m, "angle"), real(m, "angleVariance")};
    speed_ = {real(m, "speed"), real(m, "speedVariance")};
    gravity_ = {real(m, "gravityx"), real(m, "gravityy")};
    radialAccel_ = {real(m, "radialAcceleration"), real(m, "radialAccelVariance")};
    tangentialAccel_ = {real(m, "tangentialAcceleration"), real(m, "tangentialAccelVariance")};
    rotationIsDir_ = m.count("rotationIsDir") != 0 && m.at("rotationIsDir").asBool();
    // Particles start at the file's maxRadius and end at its minRadius, so they usually travel
    // inwards.
    startRadius_ = {real(m, "maxRadius"), real(m, "maxRadiusVariance")};
    endRadius_ = {real(m, "minRadius"), real(m, "minRadiusVariance")};
    rotatePerSecond_ = {real(m, "rotatePerSecond"), real(m, "rotatePerSecondVariance")};
    mode_ = static_cast<int>(real(m, "emitterType")) == 1 ? Mode::Radius : Mode::Gravity;
    sourceVariance_ = {real(m, "sourcePositionVariancex"), real(m, "sourcePositionVariancey")};
    startSize_ = {real(m, "startParticleSize"), real(m, "startParticleSizeVariance")};
    endSize_ = {real(m, "finishParticleSize", -1), real(m, "finishParticleSizeVariance")};
    // A finish size of -1, also the default for a missing key, keeps a particle at its start size.
    keepSize_ = endSize_.value == -1.0f;
    startSpin_ = {real(m, "rotationStart"), real(m, "rotationStartVariance")};
    endSpin_ = {real(m, "rotationEnd"), real(m, "rotationEndVariance")};
    static const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        const std::string c = channels[i];
        startColour_[i] = {real(m, ("startColor" + c).c_str()), real(m, ("startColorVariance" + c).c_str())};
        endColour_[i] = {real(m, ("finishColor" + c).c_str()), real(m, ("finishColorVariance" + c).c_str())};
    }
    // Only two blends exist on our renderer: a destination factor of ONE adds, anything else
    // blends by alpha.
    blend_ = static_cast<int>(real(m, "blendFuncDestination", 771)) == kGlOne ? BlendMode::Additive
                                                                              : BlendMode::Alpha;
    // Clamped so that the cast yields one of the three enumerators whatever the file holds.
    positionType_ = static_cast<PositionType>(std::clamp(static_cast<int>(real(m, "positionType")), 0, 2));
    const std::string image = m.count("textureFileName") ? m.at("textureFileName").asString() : "";
    if (!image.empty()) {
        // The image name is taken relative to the property list's own directory.
        texture_ = RefPtr<Texture>(TextureCache::instance().addImage(FileUtils::directoryOf(file) + image));
    }
    if (!texture_) {
        ENG_LOG_ERROR("particles %s: no texture, drawing plain squares", file.c_str());
    }
    return true;
}

// A value of 10 with a variance of 3 gives 7 to 13. Each call moves random_ on, so adding or
// reordering calls in emit() changes what a given seed produces.
float ParticleSystem::sample(const Range& r) {
    return r.value + r.variance * static_cast<float>(random_.nextMinus1To1());
}

// Needs a free slot: the caller checks count_ against the pool size. The slot may hold a dead
// particle's data, and only the current mode's motion fields are rewritten, which is enough
// because the mode is fixed once the file is read.
void ParticleSystem::emit() {
    Particle& p = particles_[count_++];
    p.timeToLive = std::max(0.0f, sample(life_));
    const float ttl = p.timeToLive;
    // The change per second that takes a value to its end over the particle's life: 1 to 0 over 2
    // s is -0.5. A life of zero gives no change instead of a division by zero.
    auto perSecond = [ttl](float from, float to) { return ttl > 0 ? (to - from) / ttl : 0.0f; };
    p.pos = {sourceVariance_.x * static_cast<float>(random_.nextMinus1To1()),
             sourceVariance_.y * static_cast<float>(random_.nextMinus1To1())};
    for (int i = 0; i < 4; ++i) {
        const float from = clamp01(sample(startColour_[i]));
        const float to = clamp01(sample(endColour_[i]));
        p.colour[i] = from;
        p.deltaColour[i] = perSecond(from, to);
    }
    p.size = std::max(0.0f, sample(startSize_));
    p.deltaSize = keepSize_ ? 0.0f : perSecond(p.size, std::max(0.0f, sample(endSize_)));
    p.rotation = sample(startSpin_);
    p.deltaRotation = perSecond(p.rotation, sample(endSpin_));
    const float a = sample(angle_) * kDegToRad;
    if (mode_ == Mode::Gravity) {
        const float s = sample(speed_);
        p.dir = {std::cos(a) * s, std::sin(a) * s};
        p.radialAccel = sample(radialAccel_);
        p.tangentialAccel = sample(tangentialAccel_);
        if (rotationIsDir_) {
            // Negated because draw() turns clockwise for positive rotations while atan2 counts
            // anticlockwise. Flying straight up gives -90, which points the image's right side up.
            p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
        }
    } else {
        const float from = sample(startRadius_), to = sample(endRadius_);
        // In this mode step() works out the position from radius and angle, replacing the one
        // drawn above.
        p.radius = from;
        p.deltaRadius = perSecond(from, to);
        p.angle = a;
        // Held in radians per second despite the field's name, to match angle.
        p.degreesPerSecond = sample(rotatePerSecond_) * kDegToRad;
    }
    // The frame is fixed at emission and draw() picks its base by the current position type, so
    // changing the type while particles live would misplace them.
    switch (positionType_) {
    case PositionType::Free:
        p.frame = getNodeToWorldTransform();
        break;
    case PositionType::Relative:
        p.frame = getNodeToParentTransform();
        break;
    case PositionType::Grouped:
        p.frame = Affine::identity();
        break;
    }
}

void ParticleSystem::step(Particle& p, float dt) const {
    if (mode_ == Mode::Gravity) {
        // Without radial or tangential pull (most files) the square root is saved.
        Vec2 accel = gravity_;
        if (p.radialAccel != 0.0f || p.tangentialAccel != 0.0f) {
            Vec2 radial;
            const float len = p.pos.length();
            // At the emitter's origin there is no outward direction, and normalising would divide
            // by zero.
            if (len > 0) {
                radial = p.pos * (1.0f / len);
            }
            // The tangential pull acts along the radial direction turned a quarter anticlockwise,
            // (x, y) to (-y, x).
            accel = radial * p.radialAccel + Vec2(-radial.y, radial.x) * p.tangentialAccel + gravity_;
        }
        // Velocity is updated first and the position uses the new one: from rest, a pull of -100
        // over 0.1 s gives a speed of -10 and a move of -1.
        p.dir = p.dir + accel * dt;
        p.pos = p.pos + p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The minus signs put angle 0 to the left of the emitter, at (-radius, 0).
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    for (int i = 0; i < 4; ++i) {
        p.colour[i] = clamp01(p.colour[i] + p.deltaColour[i] * dt);
    }
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (active_ && !held_ && emissionRate_ > 0) {
        const double interval = 1.0 / emissionRate_;
        // A full pool saves up no time, so slots coming free later are not filled in one burst.
        if (count_ < particles_.size()) {
            emitCounter_ += dt;
        }
        // The margin keeps sums of 1/60 s steps from falling a rounding error short of an interval.
        while (count_ < particles_.size() && emitCounter_ + 1e-6 >= interval) {
            emit();
            // The remainder carries over: at 50 a second the interval is 0.02 s, so a 0.05 s step
            // emits two and leaves 0.01. The margin can take the counter just below zero, hence
            // the max.
            emitCounter_ = std::max(0.0, emitCounter_ - interval);
        }
    }
    // Time runs on while emission is held. The end is checked after emitting, so the step that
    // passes the duration still emits.
    elapsed_ += dt;
    if (active_ && duration_ != -1.0f && duration_ < elapsed_) {
        active_ = false;
    }
    // The index moves on only past a survivor: after a removal the slot holds a particle that has
    // not been aged in this update yet.
    for (size_t i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            step(p, dt);
            ++i;
        } else {
            // The pool stays packed: the last live particle takes the dead one's place.
            p = particles_[--count_];
        }
    }
}

void ParticleSystem::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    if (count_ == 0 || state.opacity <= 0.0f) {
        return;
    }
    Affine base;
    // The base takes a particle's frame on to the world. A Free frame already ends there; a
    // Relative one ends in the parent, so the node's own transform is taken back out of
    // nodeToWorld; a Grouped one is the identity and needs all of nodeToWorld.
    switch (positionType_) {
    case PositionType::Free:
        base = Affine::identity();
        break;
    case PositionType::Relative:
        base = nodeToWorld * getNodeToParentTransform().inverse();
        break;
    case PositionType::Grouped:
        base = nodeToWorld;
        break;
    }
    Texture* texture = texture_.get();
    const float red = state.red, green = state.green, blue = state.blue, opacity = state.opacity;
    for (size_t i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        const float half = p.size * 0.5f;
        const Affine frame = base * p.frame;
        const Vec2 centre = frame.apply(p.pos);
        // Trails outlive their shells and drift off the view, and a busy battle's particles are
        // the most of its quads: one whose square, turned any way, stays off the view is left out.
        const float reach = half * kSqrt2;
        if (!renderer.isVisible(Affine{frame.a * reach, frame.b * reach, frame.c * reach, frame.d * reach,
                                       centre.x, centre.y},
                                kUnitSquare)) {
            continue;
        }
        // Most particles never turn (smoke, sparks): they need no sine or cosine.
        float c = half, s = 0.0f;
        if (p.rotation != 0.0f) {
            const float rad = -p.rotation * kDegToRad;
            c = std::cos(rad) * half;
            s = std::sin(rad) * half;
        }
        // The particle's square, turned clockwise about its centre: its half axes in the world.
        const float ux = frame.a * c + frame.c * s, uy = frame.b * c + frame.d * s;
        // With an identity frame and a rotation of 90, c is 0 and s is -half: the right half axis
        // becomes (0, -half) and the upper one (half, 0), a clockwise quarter turn.
        const float vx = frame.c * c - frame.a * s, vy = frame.d * c - frame.b * s;
        const Color4B tint =
            tintColor(p.colour[0] * red, p.colour[1] * green, p.colour[2] * blue, p.colour[3] * opacity);
        // The corners go round the square from the lower left; texture v is 1 on the lower edge,
        // so the image stands upright.
        const Vertex quad[4] = {
            {centre.x - ux - vx, centre.y - uy - vy, 0, 1, tint.r, tint.g, tint.b, tint.a},
            {centre.x + ux - vx, centre.y + uy - vy, 1, 1, tint.r, tint.g, tint.b, tint.a},
            {centre.x + ux + vx, centre.y + uy + vy, 1, 0, tint.r, tint.g, tint.b, tint.a},
            {centre.x - ux + vx, centre.y - uy + vy, 0, 0, tint.r, tint.g, tint.b, tint.a}};
        renderer.addQuad(texture, blend_, quad);
    }
}

// Particles age only between onEnter() and onExit(). Those alive at exit stay in the pool and
// carry on when the node enters again.
void ParticleSystem::onEnter() {
    Node::onEnter();
    Scheduler::instance().scheduleUpdate(this, UpdatePhase::Animation);
}

void ParticleSystem::onExit() {
    Scheduler::instance().unscheduleUpdate(this);
    Node::onExit();
}

} // namespace eng

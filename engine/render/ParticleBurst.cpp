/*
 * Throws out bursts of short-lived particles, moves them and draws them as circles or squares.
 * Play appends to a shared list, Update ages its entries and removes the expired, and Draw and
 * bounds() only read it. Positions are in world space from birth, so moving the object afterwards
 * doesn't carry its particles along.
 */
#include "engine/render/ParticleBurst.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Painter.h"

TW_ENUM_NAMES(tw::ParticleShape, {"Circle", 0}, {"Square", 1});

namespace tw {

float ParticleBurst::NextUnit() {
    // Its own generator: bursts must not shift the game's random sequence, and a burst's look must not
    // depend on what else drew random numbers this frame.
    if (rng_ == 0) rng_ = 0x9e3779b9u ^ static_cast<uint32_t>(creationIndex() * 2654435761u);
    // These shifts never turn a nonzero state into zero, which lets zero mark a generator without
    // a seed.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The upper 24 bits over 2^24 give a value from 0 up to but not including 1, and 24 bits fit a
    // float exactly.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

// With playOnAwake set, a burst starts on every enabling, not just the first.
void ParticleBurst::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) Play();
}

void ParticleBurst::OnDisable() {
    Stop();
    Renderer::OnDisable();
}

// Adds to particles still in flight rather than replacing them. The order of the NextUnit calls
// shapes the burst, so reordering them changes its look.
void ParticleBurst::Play() {
    const Vector2 origin = transform()->position();
    const int n = std::max(0, count);
    for (int i = 0; i < n; ++i) {
        // spreadAngle is the full width of the cone: direction 90 with spread 60 covers 60 to 120
        // degrees.
        const float angle = (direction + (NextUnit() - 0.5f) * spreadAngle) * Mathf::Deg2Rad;
        // Speed 4 with speedSpread 0.25 ranges from 3 to 5.
        const float s = speed * (1 + (NextUnit() * 2 - 1) * speedSpread);
        // The minimum keeps life above zero, because Draw divides by it.
        const float life = std::max(0.01f, lifetime * (1 + (NextUnit() * 2 - 1) * lifetimeSpread));
        const Color c = colors.empty() ? Color::white() : colors[static_cast<size_t>(i) % colors.size()];
        particles_.push_back({origin, Vector2{std::cos(angle), std::sin(angle)} * s, 0, life, c});
    }
}

void ParticleBurst::Update() {
    const float dt = Time::deltaTime;
    if (dt <= 0 || particles_.empty()) return;
    for (Particle& p : particles_) {
        // Velocity changes first, so the new value already moves the particle: from rest, gravity
        // -10 over 0.1 seconds gives velocity -1 and a step of -0.1.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

Bounds ParticleBurst::bounds() const {
    if (particles_.empty()) return Renderer::bounds();
    std::vector<Vector2> pts;
    for (const Particle& p : particles_) pts.push_back(p.position);
    Bounds b = Bounds::Around(pts.data(), static_cast<int>(pts.size()));
    // Size runs between the two ends, so half the larger covers a particle at any age.
    const float r = std::max(startSize, endSize) * 0.5f;
    b.extents += {r, r, 0};
    return b;
}

void ParticleBurst::Draw(RenderContext& ctx) {
    const Affine2D xf = ctx.WorldSpace();
    for (const Particle& p : particles_) {
        const float t = Mathf::Clamp01(p.age / p.life);
        const float size = Mathf::Lerp(startSize, endSize, t);
        if (size <= 0) continue;
        ShapeStyle style;
        style.fill = MaterialTint(p.color);
        // Applied on top of the tint's own alpha: a quarter of the way through its life, a
        // particle keeps 75% of it.
        if (fadeOut) style.fill.a *= 1 - t;
        const Vector2 at{p.position.x, -p.position.y};
        if (particleShape == ParticleShape::Circle)
            ctx.painter.DrawCircle(at, size * 0.5f, xf, style);
        else
            ctx.painter.DrawRect({at.x - size * 0.5f, at.y - size * 0.5f, size, size}, xf, style);
    }
}

void ParticleBurst::Reflect(TypeInfo<ParticleBurst>& t) {
    t.Base<Renderer>()
        .Field("count", &ParticleBurst::count)
        .Field("speed", &ParticleBurst::speed)
        .Field("speedSpread", &ParticleBurst::speedSpread)
        .Field("lifetime", &ParticleBurst::lifetime)
        .Field("lifetimeSpread", &ParticleBurst::lifetimeSpread)
        .Field("gravity", &ParticleBurst::gravity)
        .Field("direction", &ParticleBurst::direction)
        .Field("spreadAngle", &ParticleBurst::spreadAngle)
        .Field("startSize", &ParticleBurst::startSize)
        .Field("endSize", &ParticleBurst::endSize)
        .Field("colors", &ParticleBurst::colors)
        .Field("particleShape", &ParticleBurst::particleShape)
        .Field("fadeOut", &ParticleBurst::fadeOut)
        .Field("playOnAwake", &ParticleBurst::playOnAwake)
        .Op("Play", &ParticleBurst::Play)
        .Op("Stop", &ParticleBurst::Stop);
}

REGISTER_COMPONENT(ParticleBurst);

}  // namespace tw

/*
 * Emits, moves and draws particles held in one unordered vector. Update hands the frame time to
 * Simulate, which starts a pending automatic play, advances the cycle clock, emits from bursts and
 * rate, then ages and moves the particles and reports the end. Bounds and drawing read the same
 * vector and pass positions through ToWorld, so World and Local space differ only there and at
 * spawning.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "engine/world.h"

namespace engine {
namespace {
// Equal bounds take no number from the generator, so turning a constant into a range shifts the
// later draws of a seeded run.
float Sample(const MinMaxFloat& v, Rng& rng) { return v.min == v.max ? v.min : rng.Range(v.min, v.max); }
}  // namespace

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Decided at the first update, once the creator has set playOnAwake and the rest.
    autoPlayPending_ = true;
}

void ParticleSystem::Play() {
    // Without this, a Play called between enabling and the first Simulate would be repeated there,
    // firing the time-0 bursts twice.
    autoPlayPending_ = false;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    EmitBurstsIn(-1, 0);  // bursts at time 0 go off at once
}

// Leaves playing_ set, so a system that was playing still raises onStopped, at the next Simulate
// with a positive step that ends with no particles, even after a clear.
void ParticleSystem::Stop(bool clear) {
    autoPlayPending_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    int cap = std::max(0, maxParticles);
    if (static_cast<int>(particles_.capacity()) < cap) particles_.reserve(static_cast<std::size_t>(cap));
    Rng& rng = Random::Generator();
    const Transform& t = transform();
    Quat rot = t.rotation();
    Vec2 origin = t.position().xy();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < cap; ++i) {
        float angle = rng.Range(0.0f, std::max(0.0f, shapeArc)) * kDeg2Rad;
        Vec2 dir{std::cos(angle), std::sin(angle)};
        // The square root spreads particles evenly over the disc's area: a draw of 0.25 gives half
        // the radius, which encloses a quarter of the area.
        float r = emitFromEdge ? shapeRadius : shapeRadius * std::sqrt(rng.Value());
        Particle p{};
        p.lifetime = std::max(1e-3f, Sample(startLifetime, rng));
        float speed = Sample(startSpeed, rng);
        p.size = std::max(0.0f, Sample(startSize, rng));
        p.rotation = Sample(startRotation, rng);
        p.spin = Sample(rotationSpeed, rng);
        p.color = randomColorBetween ? Color::Lerp(startColor, startColorMax, rng.Value()) : startColor;
        if (simulationSpace == ParticleSpace::World) {
            Vec2 wdir = (rot * Vec3{dir.x, dir.y, 0}).xy();
            p.position = origin + wdir * r;
            p.velocity = wdir * speed;
        } else {
            p.position = dir * r;
            p.velocity = dir * speed;
        }
        particles_.push_back(p);
    }
}

// Excludes `from` and includes `to`, so back-to-back steps fire a burst once; a start of -1 lets a
// burst at time 0 through.
void ParticleSystem::EmitBurstsIn(float from, float to) {
    for (const ParticleBurst& b : bursts)
        if (b.time > from && b.time <= to) Emit(b.count);
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playOnAwake) Play();
    }
    // Comes after the automatic start, so a first frame with zero time still starts the system.
    if (!(dt > 0)) return;
    if (emitting_) {
        float cycle = std::max(1e-3f, duration);
        float before = time_;
        time_ += dt;
        if (!looping && time_ >= cycle) {
            EmitBurstsIn(before, cycle);
            // Counts only the time left in the cycle: with duration 1, clock 0.9, step 0.25 and
            // rate 10 this adds 1 particle, not 2.5.
            emitCarry_ += rateOverTime * (cycle - before);
            time_ = cycle;
            emitting_ = false;
        } else {
            emitCarry_ += rateOverTime * dt;
            while (time_ >= cycle) {  // a new cycle begins: its bursts go off again
                EmitBurstsIn(before, cycle);
                time_ -= cycle;
                before = 0;
                EmitBurstsIn(-1, 0);
            }
            EmitBurstsIn(before, time_);
        }
        // The fraction is carried over: rate 10 at steps of 0.016 adds 0.16 each time, so the
        // seventh step emits one and keeps 0.12.
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    // Clamped so that a large drag or step halts a particle instead of reversing it.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            particles_[i] = particles_.back();  // order does not matter: swap out the dead one
            particles_.pop_back();
            // The index stays put because the particle swapped in has not been updated yet.
            continue;
        }
        p.velocity += gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    if (playing_ && !emitting_ && particles_.empty()) {
        // Cleared before the event, so a handler that calls Play does not have its restart undone.
        playing_ = false;
        onStopped.Invoke();
    }
}

Vec2 ParticleSystem::ToWorld(Vec2 p) const {
    if (simulationSpace == ParticleSpace::World) return p;
    return transform().TransformPoint(Vec3{p.x, p.y, 0}).xy();
}

bool ParticleSystem::GetBounds(Rect& out) const {
    if (particles_.empty()) return false;
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    float biggest = 0;
    for (const Particle& p : particles_) {
        Vec2 w = ToWorld(p.position);
        mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
        mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
        biggest = std::max(biggest, p.size);
    }
    float curveMax = 1;
    if (sizeOverLifetime.length() > 0) {
        curveMax = 0;
        for (const Keyframe& k : sizeOverLifetime.keys()) curveMax = std::max(curveMax, std::fabs(k.value));
    }
    // A turned square reaches 0.707 of its size from its centre, just inside the 0.75.
    float pad = biggest * curveMax * 0.75f;  // half the size, and room for a turned square
    out = Rect::MinMax(mn - Vec2{pad, pad}, mx + Vec2{pad, pad});
    return true;
}

void ParticleSystem::Draw(RenderContext& ctx) {
    TextureId tex = sprite.valid() ? sprite.texture : SoftDotTexture();
    Vec2 uv0 = sprite.valid() ? sprite.uvMin : Vec2{0, 0};
    Vec2 uv1 = sprite.valid() ? sprite.uvMax : Vec2{1, 1};
    BlendMode blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        float half = 0.5f * p.size * sizeOverLifetime.Evaluate(t);
        if (half <= 0) continue;
        Color c = p.color * colorOverLifetime.Evaluate(t);
        if (c.a <= 0) continue;
        Vec2 centre = ToWorld(p.position);
        float a = p.rotation * kDeg2Rad;
        // The second axis is the first turned by 90 degrees, so the quad stays square at any
        // rotation.
        Vec2 ax{std::cos(a) * half, std::sin(a) * half}, ay{-ax.y, ax.x};
        const Vec2 corners[4] = {centre - ax + ay, centre + ax + ay, centre + ax - ay, centre - ax - ay};
        ctx.Quad(tex, corners, uv0, uv1, lit ? ctx.Lit(c) : PackColor(c), blend);
    }
}

}  // namespace engine

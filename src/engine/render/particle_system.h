#pragma once
// Simple particles: sparkles when food is eaten, bursts on death, boost dust.
//
//   auto* fx = go->AddComponent<ParticleSystem>();
//   fx->looping = false;
//   fx->rateOverTime = 0;
//   fx->bursts.push_back({0, 20});
//   fx->startSpeed = {2, 5};
//   fx->colorOverLifetime = Gradient::TwoColor({1, 1, 1, 1}, {1, 1, 1, 0});
//   fx->onStopped.Subscribe([go] { ... return it to the pool ... });
//
// Simulated in Update with the game's frame time (frozen while the time scale is 0); spawn
// positions, directions and start values draw from engine::Random, so a seed replays them.
// A system with playOnAwake plays each time it is enabled (a pooled effect replays when it is
// spawned again). Particles live in a buffer of maxParticles reserved once.

#include <vector>

#include "engine/event.h"
#include "engine/render/animation_curve.h"
#include "engine/render/renderer.h"

namespace engine {

// A value drawn uniformly between two bounds (equal bounds: a constant).
struct MinMaxFloat {
    float min = 0, max = 0;
    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float v) : min(v), max(v) {}  // NOLINT: a constant reads as a plain number
    constexpr MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleSpace { World, Local };

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 0;
};

class ParticleSystem : public Renderer {
public:
    // Main
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;
    MinMaxFloat startLifetime{1};
    MinMaxFloat startSpeed{2};
    MinMaxFloat startSize{0.3f};   // world units
    MinMaxFloat startRotation{0};  // degrees
    MinMaxFloat rotationSpeed{0};  // degrees per second
    Color startColor = Color::White();
    Color startColorMax = Color::White();
    bool randomColorBetween = false;  // start colour drawn between startColor and startColorMax
    Vec2 gravity{0, 0};               // world units per second squared
    float drag = 0;                   // share of the speed lost per second
    ParticleSpace simulationSpace = ParticleSpace::World;
    int maxParticles = 200;
    // Emission
    float rateOverTime = 10;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    // Shape: a circle (arc) around the transform; particles fly outwards.
    float shapeRadius = 0;
    float shapeArc = 360;  // degrees, counter-clockwise from +x
    bool emitFromEdge = false;
    // Over lifetime (multipliers, sampled at age / lifetime)
    AnimationCurve sizeOverLifetime;
    Gradient colorOverLifetime;
    // Look
    Sprite sprite;  // none: a soft round dot
    bool additive = false;
    bool lit = true;  // darkened by the global light

    // Raised once when a stopped (or finished non-looping) system has no particle left.
    Event<> onStopped;

    ParticleSystem() { sortingLayer = SortingLayer::kEffects; }

    void Play();
    // Stops emitting; the particles in flight live out their lives (or vanish with `clear`).
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    // Advances the system by `dt` seconds (Update calls it with the frame time).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void OnEnable() override;
    void Update() override;
    bool GetBounds(Rect& out) const override;
    void Draw(RenderContext& context) override;

private:
    struct Particle {
        Vec2 position;  // world, or local to the transform in Local space
        Vec2 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;
        float spin;
        Color color;
    };
    void EmitBurstsIn(float from, float to);
    Vec2 ToWorld(Vec2 p) const;

    std::vector<Particle> particles_;
    float time_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool autoPlayPending_ = false;
};

}  // namespace engine

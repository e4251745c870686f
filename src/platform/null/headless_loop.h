#pragma once
// Running the game with no window, no SDL and no sound card: fixed 1/60 s frames as fast as the
// machine goes. End-to-end tests and benchmarks drive a world through HeadlessLoop with scripted
// input; platform::App uses StepWorldFrame for the same part of every frame it runs.
//
// Audio and text need nothing here: the engine's silent audio device and size estimate are in
// use until a platform backend replaces them.

#include <cstdint>
#include <functional>

#include "engine/render/draw_list.h"
#include "engine/world.h"

namespace platform {

// Fills the frame's draw list from the world (the engine's world renderer and UI plug in here).
using BuildFrame = std::function<void(engine::World&, engine::DrawList&)>;

inline constexpr double kFixedFrameSeconds = 1.0 / 60.0;

// The part of a frame after input: the UI's pointer events (ui::EventSystem::Process), the
// world's frame, the audio clock, then the draw list (cleared, and filled when `build` is set).
void StepWorldFrame(engine::World& world, double realDeltaSeconds, engine::DrawList& list, const BuildFrame& build);

class HeadlessLoop {
public:
    explicit HeadlessLoop(engine::World& world, double frameSeconds = kFixedFrameSeconds)
        : world_(world), frameSeconds_(frameSeconds) {}

    BuildFrame buildFrame;
    // Called at the start of each frame, after last frame's input edges were cleared, with the
    // number of frames run so far: the place to push scripted pointers, keys and stick moves.
    std::function<void(std::uint64_t frame)> beforeFrame;

    void Step();
    void Run(std::uint64_t frames) {
        for (std::uint64_t i = 0; i < frames; ++i) Step();
    }

    std::uint64_t framesRun() const { return frames_; }
    const engine::DrawList& drawList() const { return drawList_; }
    engine::World& world() { return world_; }

private:
    engine::World& world_;
    double frameSeconds_;
    std::uint64_t frames_ = 0;
    engine::DrawList drawList_;
};

}  // namespace platform

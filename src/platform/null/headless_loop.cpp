#include "platform/null/headless_loop.h"

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace platform {

void StepWorldFrame(engine::World& world, double realDeltaSeconds, engine::DrawList& list, const BuildFrame& build) {
    // The UI takes the pointers that land on it (button clicks run here); the rest are left to
    // the world's joystick during the frame.
    engine::ui::EventSystem::Process(world);
    world.Frame(realDeltaSeconds);
    engine::Audio().Tick(static_cast<float>(realDeltaSeconds));
    list.Clear();
    if (build) build(world, list);
}

void HeadlessLoop::Step() {
    engine::Input::BeginFrame();
    if (beforeFrame) beforeFrame(frames_);
    StepWorldFrame(world_, frameSeconds_, drawList_, buildFrame);
    ++frames_;
}

}  // namespace platform

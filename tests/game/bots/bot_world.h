#pragma once
// A headless arena for the bot tests: the worm world with a main camera over the origin, and a
// way to run one state by hand the way BotAI does (one Process per frame, then the frame).

#include <memory>

#include "engine/render/camera.h"
#include "game/bots/bot_state.h"
#include "game/worm/worm_test_world.h"

namespace bots_test {

using worm_test::kFrame;

struct BotWorld : worm_test::WormWorld {
    BotWorld() {
        engine::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 15;
        world.Frame(kFrame);
    }

    // One frame of a state: Process as BotAI does (taking the next state when it hands over),
    // then the world's frame (physics, routines).
    void Drive(std::unique_ptr<game::BotState>& state) {
        game::BotState* next = state->Process();
        if (next != state.get()) state = std::move(state->nextState);
        world.Frame(kFrame);
    }

    // Runs frames until the frame number a state sees (the last frame's) leaves `remainder`
    // modulo `divisor`.
    void AlignFrame(std::uint64_t divisor, std::uint64_t remainder) {
        while (engine::Time::FrameCount() % divisor != remainder) world.Frame(kFrame);
    }

    // Physics steps run every 0.02 s of game time, so a single 1/60 s frame may have none: tests
    // that move colliders by hand run two frames (Run(2)) before casting feelers.
    engine::Camera* camera = nullptr;
};

}  // namespace bots_test

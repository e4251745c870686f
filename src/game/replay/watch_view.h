#pragma once
// The "Watch" view of a death: the picture is framed between the player's head and the worm it
// ran into, and that worm is lit up. Only the drawing changes: the camera and the worm's colours
// are put back as soon as the frame is drawn, so the match plays exactly as recorded.
//
//   game::replay::WatchView view;
//   view.Follow();                      // once a frame, before the world's frame: who is where
//   view.Stage();  RenderFrame(...);  view.Unstage();

#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Camera;
class SpriteRenderer;
class StripRenderer;
}

namespace game {
class WormManager;
}

namespace game::replay {

class WatchView {
public:
    // Notes the player's head and the other worm whose body lies nearest to it, while the
    // player's worm lives (afterwards the last ones are kept).
    void Follow();
    // Frames the two and lights the other worm, for the frame about to be drawn.
    void Stage();
    // Puts the camera and the colours back.
    void Unstage();
    WatchView();
    ~WatchView();

private:
    engine::Vec3 head_{};
    engine::Vec3 touched_{};
    bool seen_ = false;
    engine::Handle<WormManager> other_;
    // What Stage changed, for Unstage.
    engine::Camera* camera_ = nullptr;
    engine::Vec3 cameraPosition_{};
    float cameraSize_ = 0;
    struct Lit {
        engine::SpriteRenderer* sprite = nullptr;
        engine::StripRenderer* strip = nullptr;
        engine::Color color;
    };
    std::vector<Lit> lit_;
};

}  // namespace game::replay

#pragma once
// BackgroundController: the arena floor and the day/night light.
//
// The floor is one tiled sprite renderer (`rd`) on the Background sorting layer, large enough to
// cover everything the camera can see (only the visible tiles are drawn). `backGround` holds the
// eight procedural floor styles. The scene's global 2D light (`globalLight`) tints every lit
// world renderer: `dayColor` by day, `nightColor` plus a small random tint by night.
//
//   bg->Init();                       // each level load: pick the style, back to day at once
//   bool toDay = bg->SwitchDayNight(); // the modes: a 2 s blend to night or back to day
//
// Choice of style at a level load: the stored "Background" when it names a style; otherwise (the
// changing choice, stored 8 by default) style (playTimes - 1) mod count, so the floor changes
// with every level load. The start scene builds it with CreateBackgroundController and connects
// it with ConnectBackground, which runs Init whenever the game manager starts a level load.

#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/light_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine.h"

namespace engine {
class World;
}

namespace game {

class BackgroundController : public engine::Component {
public:
    static constexpr float kSwitchSeconds = 2.0f;
    // Each night differs from nightColor by a random colour times up to this much either way.
    static constexpr float kNightTintRange = 0.15f;
    static constexpr engine::Color kDefaultDayColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Moonlight: a clear cool blue that reads as night while the worms, food and floor keep their
    // colours and contrast. Even the darkest tint a night can draw (0.15 off in every channel)
    // keeps a little over half of daylight in red and four fifths in blue; a darker base turns
    // the candy colours to mud.
    static constexpr engine::Color kDefaultNightColor{0.64f, 0.7f, 0.96f, 1.0f};

    std::vector<engine::Sprite> backGround;
    engine::Handle<engine::SpriteRenderer> rd;
    engine::Handle<engine::GlobalLight2D> globalLight;
    engine::Color dayColor = kDefaultDayColor;
    engine::Color nightColor = kDefaultNightColor;

    // Picks the floor for the level being loaded and sets the light to day at once (a blend
    // still running from the last match is dropped).
    void Init();
    // Shows style i; an index outside the list is logged and ignored.
    void SetImage(int i);
    // Starts a 2 s blend: at day towards a tinted night (returns false), otherwise back to
    // exactly dayColor (returns true). A blend still under way is replaced by the new one.
    bool SwitchDayNight();

    // The style shown (-1 before the first SetImage).
    int CurrentImage() const { return currentImage_; }
    bool IsSwitching() const;

private:
    engine::Routine SwitchColor(engine::Color from, engine::Color to, float duration);
    void SetLightColor(const engine::Color& c);
    void StartSwitch(engine::Color to);

    engine::RoutineHandle switchRoutine_;
    int currentImage_ = -1;
};

// The style shown for a stored choice at a level load: `stored` when it names one of `count`
// styles, otherwise (playTimes - 1) mod count. A negative stored value (damaged data) counts as
// the changing choice and is logged; count below 1 gives -1.
int ChooseBackgroundIndex(int stored, int playTimes, int count);

// A night light colour: night + c * v on all four channels (c a random colour with hue,
// saturation and value uniform in 0..1 and alpha 1, v uniform in -range..range), each channel
// clamped to 0..1.
engine::Color RandomNightColor(const engine::Color& night, float range);

// The eight floor styles as tileable sprites (registered textures, made once per process).
// `tileWorldSize` is how many world units one tile spans.
std::vector<engine::Sprite> MakeBackgroundSprites(int tilePixels = 256, float tileWorldSize = 8.0f);

// The start scene's background object: the controller, its tiled floor renderer covering a
// `floorSize` square around the origin, and the global light, ready for Init().
BackgroundController* CreateBackgroundController(engine::World& world, engine::Transform* parent = nullptr,
                                                 float floorSize = 400.0f);

class GameManager;
// Each level load the game manager starts re-dresses its background (GameManager::bgController).
void ConnectBackground(GameManager& gameManager);

}  // namespace game

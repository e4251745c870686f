/*
 * Builds the object tree of a match mode on demand and registers one builder per mode under a
 * template path. A registered builder runs BuildMode for its mode class, which looks up the
 * level's tuning from the parent, then creates the controller, its canvas, its bots and, where the
 * class has a field for them, its obstacle sites. Differences between modes are settled at compile
 * time, by the class itself or by the fields it declares. The tuning is read when a template is
 * built, not when it is registered, so the parent must already carry its LevelLayout by then.
 */
#include "game/scenes/mode_templates.h"

#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "game/arena/arena_templates.h"
#include "game/bots/arena_bots.h"
#include "game/hud/hud_builder.h"
#include "game/hud/ui_art.h"
#include "game/match/gameplay_modes.h"
#include "game/match/match_timer.h"
#include "game/quests/quest_line.h"
#include "game/scenes/level_scene.h"
#include "game/ui/powerup_activator.h"
#include "game/ui/timer_label.h"

namespace game {

namespace {

// The search starts at `parent` itself and the nearest layout wins; a null parent or a chain
// without one gives null, which callers turn into defaults.
const LevelLayout* LayoutAbove(engine::Transform* parent) {
    for (engine::Transform* t = parent; t; t = t->parent())
        if (const LevelLayout* layout = t->gameObject()->GetComponent<LevelLayout>()) return layout;
    return nullptr;
}

// The match interface's canvas and, for the timed modes, the timer pill at the top.
engine::GameObject* BuildLevelCanvas(engine::World& w, engine::Transform* parent, int timeLimit, Timer** timerOut) {
    using namespace ui_art;
    engine::GameObject* canvas = w.CreateGameObject("LevelCanvas", parent);
    engine::ui::RectTransform::Ensure(canvas);
    canvas->AddComponent<engine::ui::Canvas>()->sortingOrder = 5;
    // A null `timerOut` means an untimed mode: no pill is made and `timeLimit` goes unused.
    if (timerOut) {
        auto* pill = Element(w, &canvas->transform(), "Timer", hud_layout::kTimerAnchor, hud_layout::kTimerOffset,
                             hud_layout::kTimerSize);
        engine::ui::Image* background = AddImage(pill, PanelSprite("cream", 480, 120), engine::Color::White(), true);
        // The joystick steers with pointers that land on no UI, so the pill must not catch them.
        background->raycastTarget = false;
        engine::ui::Text* text =
            AddText(Fill(w, &pill->transform(), "Text"), "2m 00s", 46, engine::Color::FromRGBA8(0x1E, 0x1B, 0x3A));
        auto* timer = pill->gameObject()->AddComponent<Timer>();
        timer->timeLimit = timeLimit;
        auto* label = pill->gameObject()->AddComponent<TimerLabel>();
        label->timer = timer;
        label->text = text;
        label->background = background;
        *timerOut = timer;
    }
    canvas->SetActive(false);
    return canvas;
}

// Without a layout the "Obstacles" object is still made, just with no sites; three sites would
// give Site0 to Site2.
engine::GameObject* BuildObstacleSites(engine::World& w, engine::Transform* parent, const LevelLayout* layout) {
    engine::GameObject* obstacles = w.CreateGameObject("Obstacles", parent);
    if (layout) {
        int i = 0;
        for (engine::Vec2 site : layout->config.obstacleSites) {
            engine::GameObject* point = w.CreateGameObject("Site" + std::to_string(i++), &obstacles->transform());
            point->transform().SetPosition(site);
        }
    }
    AttachMapGenerator(obstacles);
    return obstacles;
}

// A mode class not named here falls through to Endless, so a new one needs its own line.
template <class Mode>
constexpr GameplayMode ModeOf() {
    if constexpr (std::is_same_v<Mode, GameplayTime>) return GameplayMode::Time;
    if constexpr (std::is_same_v<Mode, GameplayTreasure>) return GameplayMode::Treasure;
    if constexpr (std::is_same_v<Mode, GameplayCoop>) return GameplayMode::Coop;
    return GameplayMode::Endless;
}

template <class Mode>
engine::GameObject* BuildMode(engine::World& w, engine::Transform* parent, const char* name) {
    const LevelLayout* layout = LayoutAbove(parent);
    engine::GameObject* root = w.CreateGameObject(name, parent);
    auto* mode = root->AddComponent<Mode>();
    Timer* timer = nullptr;
    int timeLimit = 120;
    if constexpr (std::is_same_v<Mode, GameplayTime>) timeLimit = layout ? layout->timeLimitTime : 120;
    if constexpr (std::is_same_v<Mode, GameplayTreasure>) timeLimit = layout ? layout->timeLimitTreasure : 120;
    // Tests whether Mode declares a `Timer` field; for a class without it this is false rather
    // than a compile error.
    constexpr bool kTimed = requires { mode->Timer; };
    // Must come before the HUD, booster and quest builders, which all reach the canvas through
    // `levelCanvas`.
    mode->levelCanvas = BuildLevelCanvas(w, &root->transform(), timeLimit, kTimed ? &timer : nullptr);
    BuildMatchHud(w, &mode->levelCanvas.Get()->transform(), *mode, ModeOf<Mode>());
    // Its booster buttons offer rewarded ads: the screens' side builds them.
    BuildBoosterButtons(w, &mode->levelCanvas.Get()->transform());
    // The quest of the moment, always on screen during the match.
    BuildQuestLine(w, &mode->levelCanvas.Get()->transform());
    engine::GameObject* bots = w.CreateGameObject("Bots", &root->transform());
    mode->botParent = bots;
    // The teams are created before the bots so that they are the first two children of "Bots".
    if constexpr (std::is_same_v<Mode, GameplayCoop>) {
        w.CreateGameObject("TeamA", &bots->transform());
        w.CreateGameObject("TeamB", &bots->transform());
        mode->coopData.teamASkins = {0, 2, 4, 6, 8};
        mode->coopData.teamBSkins = {1, 3, 5, 7, 9};
        mode->coopData.ColorTeamA = engine::Color::FromRGBA8(0x3A, 0x9B, 0xFF);
        mode->coopData.ColorTeamB = engine::Color::FromRGBA8(0xFF, 0x5A, 0x5F);
    }
    // Switched off before it is filled, so the bots are built under an inactive parent.
    bots->SetActive(false);
    BuildArenaBots(w, &bots->transform(), layout ? layout->config.botCount : 0, std::is_same_v<Mode, GameplayCoop>);
    if constexpr (kTimed) mode->Timer = timer;
    if constexpr (requires { mode->MapGenerator; })
        mode->MapGenerator = BuildObstacleSites(w, &root->transform(), layout);
    return root;
}

}  // namespace

// The position is the GameplayMode value, so index 4 gives "Modes/Coop" and the empty entry keeps
// Coop in its place. The paths must match those registered below.
std::array<std::string, 5> ModeTemplatePaths() {
    return {"Modes/Endless", "Modes/Time", "Modes/Treasure", "", "Modes/Coop"};
}

void RegisterModeTemplates(engine::World& world) {
    world.templates().Register("Modes/Endless", [](engine::World& w, engine::Transform* p) {
        return BuildMode<GameplayEndless>(w, p, "Endless");
    });
    world.templates().Register("Modes/Time", [](engine::World& w, engine::Transform* p) {
        return BuildMode<GameplayTime>(w, p, "Time");
    });
    world.templates().Register("Modes/Treasure", [](engine::World& w, engine::Transform* p) {
        return BuildMode<GameplayTreasure>(w, p, "Treasure");
    });
    world.templates().Register("Modes/Coop", [](engine::World& w, engine::Transform* p) {
        return BuildMode<GameplayCoop>(w, p, "Coop");
    });
}

}  // namespace game

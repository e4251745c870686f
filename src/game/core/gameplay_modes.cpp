/*
 * Gives each mode its own way into a match around the shared GameplayManager::StartGameplay. An
 * override first sets the obstacles where the mode has them, then starts a routine that waits out
 * the cover second and calls the base, so that second is not part of the time played. Time and
 * Treasure also start a match timer, while Endless and Time run a day/night cycle beside the
 * match.
 */
#include "game/core/gameplay_modes.h"

#include "engine/log.h"
#include "engine/random.h"

namespace game {

namespace {

constexpr float kStartCoverSeconds = 1.0f;

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// The day/night cycle of Endless and Time. `isNight` belongs to the controller that owns the
// routine, which ends with it.
engine::Routine SwitchDayNight(engine::Handle<engine::GameObject> mapGenerator, bool* isNight) {
    for (;;) {
        // Obstacles follow the flip by 1.2 s, so they change every 26.2 to 29.2 s. The first wait
        // also runs through the cover second.
        co_await engine::WaitForSeconds(engine::Random::Range(25.0f, 28.0f));
        *isNight = !*isNight;
        const bool night = *isNight;
        co_await engine::WaitForSeconds(1.2f);
        SetShown(mapGenerator, night);
    }
}

void StartTimer(const engine::Handle<Timer>& timer) {
    if (Timer* t = timer.Get()) {
        // Reset before switching on, so the timer does not become active with its old state.
        t->ResetTimer();
        t->gameObject()->SetActive(true);
    } else {
        engine::Log::Error("A timed mode started without its match timer");
    }
}

}  // namespace

// --- Endless --------------------------------------------------------------------------------

void GameplayEndless::StartGameplay() {
    SetShown(MapGenerator, false);  // the first phase is day: no obstacles
    StartCoroutine(DelayedStartGameplay());
    StartCoroutine(SwitchDayNight(MapGenerator, &isNight_));
}

engine::Routine GameplayEndless::DelayedStartGameplay() {
    co_await engine::WaitForSeconds(kStartCoverSeconds);
    // The qualified name calls the base version; a plain StartGameplay() would dispatch back to
    // the override and start the routines again.
    GameplayManager::StartGameplay();
}

// --- Time -----------------------------------------------------------------------------------

void GameplayTime::StartGameplay() {
    SetShown(MapGenerator, false);
    StartCoroutine(DelayedStartGameplay());
    StartCoroutine(SwitchDayNight(MapGenerator, &isNight_));
}

engine::Routine GameplayTime::DelayedStartGameplay() {
    co_await engine::WaitForSeconds(kStartCoverSeconds);
    GameplayManager::StartGameplay();
    // No wait separates this from the base call, so the timer starts together with the match
    // clock.
    StartTimer(Timer);
}

// --- Treasure -------------------------------------------------------------------------------

void GameplayTreasure::StartGameplay() {
    // Night from the start: the obstacles stay out for the whole match.
    SetShown(MapGenerator, true);
    StartCoroutine(DelayedStartGameplay());
}

engine::Routine GameplayTreasure::DelayedStartGameplay() {
    co_await engine::WaitForSeconds(kStartCoverSeconds);
    StartTimer(Timer);
    GameplayManager::StartGameplay();
}

// --- Coop -----------------------------------------------------------------------------------

void GameplayCoop::StartGameplay() { StartCoroutine(DelayedStartGameplay()); }

engine::Routine GameplayCoop::DelayedStartGameplay() {
    co_await engine::WaitForSeconds(kStartCoverSeconds);
    GameplayManager::StartGameplay();
}

CoopBotLook GameplayCoop::PlanBotLook(int botIndex, int flagCount) const {
    CoopBotLook look;
    // Bots alternate: 0, 2, 4 join team 0 and 1, 3, 5 join team 1.
    look.team = botIndex % 2;
    const std::vector<int>& skins = look.team == 0 ? coopData.teamASkins : coopData.teamBSkins;
    if (skins.empty()) {
        engine::Log::Warning("Coop team " + std::to_string(look.team) + " has no skins; the bot wears skin 0");
    } else {
        // The result is used as an index, so this relies on the integer Range leaving out its
        // upper bound.
        look.skin = skins[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(skins.size())))];
    }
    look.flag = engine::Random::Range(0, flagCount);
    look.mask = 0;
    // Colours go by side, not by team number: with playerTeam 1, the bots of team 1 get
    // ColorTeamA.
    look.outline = look.team == playerTeam ? coopData.ColorTeamA : coopData.ColorTeamB;
    return look;
}

}  // namespace game

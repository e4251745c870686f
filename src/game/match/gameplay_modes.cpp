#include "game/match/gameplay_modes.h"

#include "engine/log.h"
#include "engine/random.h"
#include "game/arena/background_controller.h"
#include "game/arena/chest_spawner.h"
#include "game/arena/map_generator.h"
#include "game/core/game_manager.h"
#include "game/worm/worm_manager.h"

namespace game {

namespace {

constexpr float kStartCoverSeconds = 1.0f;

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Places the obstacles on their sites (once per level; the generator ignores a second call).
void InitMapGenerator(const engine::Handle<engine::GameObject>& mapGenerator) {
    if (engine::GameObject* o = mapGenerator.Get())
        if (MapGenerator* generator = o->GetComponent<MapGenerator>()) generator->Init();
}

// The one-second cover over the start of a match (the screens draw it).
void OpenLoading(bool shown) {
    if (GameManager* gm = GameManager::Instance()) gm->OnMatchCovered.Invoke(shown);
}

// The arena's light fades to the other phase; answers whether the new phase is night. Without a
// background (a bare test scene) the phase simply flips.
bool SwitchBackground(bool wasNight) {
    if (GameManager* gm = GameManager::Instance())
        if (BackgroundController* bg = gm->bgController.Get()) return !bg->SwitchDayNight();
    return !wasNight;
}

// The day/night cycle of Endless and Time. `isNight` belongs to the controller that owns the
// routine, which ends with it.
engine::Routine SwitchDayNight(engine::Handle<engine::GameObject> mapGenerator, bool* isNight) {
    for (;;) {
        co_await engine::WaitForSeconds(engine::Random::Range(25.0f, 28.0f));
        *isNight = SwitchBackground(*isNight);
        const bool night = *isNight;
        co_await engine::WaitForSeconds(1.2f);
        SetShown(mapGenerator, night);
    }
}

void StartTimer(const engine::Handle<Timer>& timer) {
    if (Timer* t = timer.Get()) {
        t->ResetTimer();
        t->gameObject()->SetActive(true);
    } else {
        engine::Log::Error("A timed mode started without its match timer");
    }
}

}  // namespace

// --- Endless --------------------------------------------------------------------------------

void GameplayEndless::StartGameplay() {
    InitMapGenerator(MapGenerator);
    SetShown(MapGenerator, false);  // the first phase is day: no obstacles
    OpenLoading(true);
    StartCoroutine(DelayedStartGameplay());
    StartCoroutine(SwitchDayNight(MapGenerator, &isNight_));
}

engine::Routine GameplayEndless::DelayedStartGameplay() {
    co_await engine::WaitForSeconds(kStartCoverSeconds);
    GameplayManager::StartGameplay();
    OpenLoading(false);
}

// --- Time -----------------------------------------------------------------------------------

void GameplayTime::StartGameplay() {
    InitMapGenerator(MapGenerator);
    SetShown(MapGenerator, false);
    OpenLoading(true);
    StartCoroutine(DelayedStartGameplay());
    StartCoroutine(SwitchDayNight(MapGenerator, &isNight_));
}

engine::Routine GameplayTime::DelayedStartGameplay() {
    co_await engine::WaitForSeconds(kStartCoverSeconds);
    GameplayManager::StartGameplay();
    StartTimer(Timer);
    OpenLoading(false);
}

// --- Treasure -------------------------------------------------------------------------------

void GameplayTreasure::StartGameplay() {
    // Night from the start: the obstacles stay out for the whole match.
    InitMapGenerator(MapGenerator);
    SetShown(MapGenerator, true);
    SwitchBackground(false);  // the arena fades to night and stays there
    OpenLoading(true);
    StartCoroutine(DelayedStartGameplay());
}

engine::Routine GameplayTreasure::DelayedStartGameplay() {
    co_await engine::WaitForSeconds(kStartCoverSeconds);
    StartTimer(Timer);
    if (ChestSpawner* chests = ChestSpawner::SharedInstance()) chests->autoSpawn = true;
    GameplayManager::StartGameplay();
    OpenLoading(false);
}

// --- Coop -----------------------------------------------------------------------------------

void GameplayCoop::StartGameplay() {
    OpenLoading(true);
    StartCoroutine(DelayedStartGameplay());
}

engine::Routine GameplayCoop::DelayedStartGameplay() {
    co_await engine::WaitForSeconds(kStartCoverSeconds);
    // The teams are shown first so the player's worm wakes up among its team.
    SetShown(botParent, true);
    GameplayManager::StartGameplay();
    // The worm's fresh match (Init) put the wardrobe's look back on; the role's skin wins.
    if (WormManager* worm = playerManager.Get())
        worm->EquipWardrobe(playerSkin >= 0 ? playerSkin : worm->skin, worm->flag, worm->mask, coopData.ColorTeamA);
    OpenLoading(false);
}

engine::Transform* GameplayCoop::PlayerParent() {
    engine::GameObject* bots = botParent.Get();
    if (!bots) return GameplayManager::PlayerParent();
    const int team = playerTeam == 1 ? 1 : 0;
    if (playerTeam != team)
        engine::Log::Warning("Coop player team " + std::to_string(playerTeam) + " is not 0 or 1; team 0 is used");
    if (engine::Transform* teamObject = bots->transform().GetChild(team)) return teamObject;
    engine::Log::Warning("The Coop bots have no object for team " + std::to_string(team) +
                         "; the player plays beside them");
    return &bots->transform();
}

CoopBotLook GameplayCoop::PlanBotLook(int botIndex, int flagCount) const {
    CoopBotLook look;
    look.team = botIndex % 2;
    const std::vector<int>& skins = look.team == 0 ? coopData.teamASkins : coopData.teamBSkins;
    if (skins.empty()) {
        engine::Log::Warning("Coop team " + std::to_string(look.team) + " has no skins; the bot wears skin 0");
    } else {
        look.skin = skins[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(skins.size())))];
    }
    look.flag = engine::Random::Range(0, flagCount);
    look.mask = 0;
    look.outline = look.team == playerTeam ? coopData.ColorTeamA : coopData.ColorTeamB;
    return look;
}

}  // namespace game

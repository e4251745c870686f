/*
 * Moves this object to the on-screen spot of a level canvas child, then switches every listed
 * board off and one of them, picked at random, back on. A missing level, canvas or camera only
 * costs the move; the choice of board still happens.
 */
#include "game/ads/arena_ad_board.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/core/level_manager.h"
#include "game/match/gameplay_manager.h"

namespace game {

namespace {
constexpr std::size_t kAnchorChild = 6;
constexpr int kFirstBoardPercent = 60;
}  // namespace

void ArenaAdBoard::SetupAd() {
    gameObject()->SetActive(true);
    LevelManager* level = LevelManager::SharedInstance();
    MatchController* gameplay = level ? level->GetGameplayManager() : nullptr;
    engine::GameObject* canvas = gameplay ? gameplay->levelCanvas.Get() : nullptr;
    engine::Transform* anchor = canvas ? canvas->transform().GetChild(kAnchorChild) : nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (anchor && camera) {
        if (engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(anchor)) {
            // The anchor's screen centre becomes a world point, but the object keeps its own z, so
            // its depth in the scene doesn't change.
            const engine::Vec3 world = camera->ScreenToWorldPoint(rect->ScreenRect().center());
            const engine::Vec3 here = transform().position();
            transform().SetPosition({world.x, world.y, here.z});
        }
    } else {
        engine::Log::Warning("ArenaAdBoard: no level canvas anchor or camera; the board stays where it is");
    }
    // All go off first, so calling SetupAd again leaves at most one board on.
    for (auto& board : listAds)
        if (engine::GameObject* b = board.Get()) b->SetActive(false);
    if (listAds.empty()) return;
    const int r = engine::Random::Range(0, 100);
    // A roll of 59 gives index 0 and 60 gives index 1; a single board is taken whatever the roll.
    const std::size_t chosen = r < kFirstBoardPercent || listAds.size() < 2 ? 0 : 1;
    if (engine::GameObject* b = listAds[chosen].Get()) b->SetActive(true);
}

void ArenaAdBoard::DisableAllAds() {
    for (auto& board : listAds)
        if (engine::GameObject* b = board.Get()) b->SetActive(false);
}

}  // namespace game

/*
 * Runs timed power-up bars: a booster type selects a bar, the bar's coroutine drains its fill
 * frame by frame, and at the end it sends the run-out feedback and deactivates the bar. The
 * manager keeps no timers; it looks bars up, works out how long they run and restacks those whose
 * objects are active.
 */
#include "game/hud/booster_progress.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"

namespace game {

void UIBoostItem::SetFill(float amount) {
    if (engine::ui::Image* image = progress.Get()) image->fillAmount = amount;
}

void UIBoostItem::Reset(float duration) {
    // The earlier countdown must end first, or two coroutines would write the same fill and the
    // older one would hide the bar early.
    StopAllCoroutines();
    SetFill(1);
    gameObject()->SetActive(true);
    if (!gameObject()->activeInHierarchy()) return;  // the interface is hidden: nothing to count
    StartCoroutine(CountDown(duration));
}

void UIBoostItem::Hide() {
    StopAllCoroutines();
    gameObject()->SetActive(false);
}

engine::Routine UIBoostItem::CountDown(float duration) {
    float t = 0;
    while (t < duration) {
        // 4 s into a 16 s run the fill is 1 - 4 / 16 = 0.75. A duration of 0 skips the loop, so it
        // never divides here.
        SetFill(1 - t / duration);
        co_await engine::NextFrame();
        t += engine::Time::DeltaTime();
    }
    SetFill(0);
    // The power-up has run out: the over-time sound tells the player without a look at the bar.
    if (GameManager* gm = GameManager::Instance()) gm->OnPlayerFeedback.Invoke(PlayerFeedback::PowerupOver);
    gameObject()->SetActive(false);
}

float BoosterProgressManager::BarDuration(BoosterType bt) {
    int level = 0;
    if (const GameManager* gm = GameManager::Instance())
        level = std::max(0, gm->PlayerDataManager().GetBoosterLevel(static_cast<int>(bt)));
    // Level 3 gives 2 × 3 + 10 = 16 s; with no game manager the level stays 0, which gives 10 s.
    return 2.0f * static_cast<float>(level) + 10.0f;
}

void BoosterProgressManager::ActivateBooster(BoosterType bt) {
    const auto index = static_cast<std::size_t>(bt);
    // A negative value becomes a huge index in the cast, so this one test rejects both ends.
    if (index >= UiBoostItems.size()) {
        engine::Log::Warning("BoosterProgressManager: no bar for booster type " + std::to_string(static_cast<int>(bt)));
        return;
    }
    if (UIBoostItem* item = UiBoostItems[index].Get()) item->Reset(BarDuration(bt));
}

void BoosterProgressManager::HideAll() {
    for (const auto& handle : UiBoostItems)
        if (UIBoostItem* item = handle.Get()) item->Hide();
}

}  // namespace game

namespace game {

void BoosterProgressManager::LateUpdate() {
    if (stackSpacing <= 0) return;
    float y = stackTop;
    for (const auto& handle : UiBoostItems) {
        UIBoostItem* item = handle.Get();
        // Hidden bars take no slot, so the shown ones close up without gaps.
        if (!item || !item->gameObject()->activeSelf()) continue;
        if (auto* rect = engine::ui::RectTransform::Of(item->gameObject())) rect->anchoredPosition.y = y;
        y += stackSpacing;
    }
}

}  // namespace game

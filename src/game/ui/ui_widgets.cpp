#include "game/ui/ui_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_format.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/data/profile.h"

namespace game {

void UiSpinner::Update() {
    engine::Transform& t = transform();
    float angle = t.LocalZAngle() - degreesPerSecond * engine::Time::UnscaledDeltaTime();
    // Keeps the written angle within one turn, sign included: -370 becomes -10.
    angle = std::fmod(angle, 360.0f);
    t.SetLocalZAngle(angle);
}

float LoadingCover::ProgressAfter(float seconds) {
    if (seconds <= 0) return 0.05f;
    // Starts at 0.05 and approaches 0.95: after 1 s it gives about 0.05 + 0.9 × 0.918 = 0.876.
    return 0.05f + 0.9f * (1.0f - std::exp(-seconds * 2.5f));
}

void LoadingCover::OnEnable() { shownFor_ = 0; }

void LoadingCover::Update() {
    shownFor_ += engine::Time::UnscaledDeltaTime();
    if (engine::ui::Image* image = bar.Get()) image->fillAmount = ProgressAfter(shownFor_);
    if (engine::ui::Text* text = label.Get()) {
        // Three steps a second through 0 to 3 dots: 0.7 s gives 2, 1.4 s wraps to 0.
        const int dots = static_cast<int>(shownFor_ * 3.0f) % 4;
        text->text = labelText + std::string(static_cast<std::size_t>(dots), '.');
    }
}

void PortraitColumn::Apply() {
    auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    // The room the screens have: the canvas, made smaller or larger by the interface scale.
    engine::ui::RectTransform* parent = rect->parentRect();
    const engine::Vec2 room = parent ? parent->rect().size() : engine::ui::CanvasScaler::LogicalSize();
    // The portrait layout every screen was made for.
    constexpr engine::Vec2 kPortrait{1080, 1920};
    if (room.x <= room.y && room.x >= kPortrait.x - 0.5f && room.y >= kPortrait.y - 0.5f) {
        // A portrait screen with at least that much room (a smaller interface) fills it.
        if (transform().localScale().x != 1) transform().SetLocalScale(engine::Vec3::One());
        rect->Stretch();
        rect->pivot = {0.5f, 0.5f};
        return;
    }
    // Landscape, or a larger interface than the screens have room for: the portrait column in
    // the middle, shrunk to fit, so every screen still fits and every button stays in reach.
    const float scale = std::min(room.x / kPortrait.x, room.y / kPortrait.y);
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = kPortrait;
    if (transform().localScale().x != scale) transform().SetLocalScale({scale, scale, 1});
}

void CoinCounter::Update() {
    engine::ui::Text* text = label.Get();
    GameManager* gm = GameManager::Instance();
    if (!text || !gm) return;
    std::string shown = engine::ui::FormatNumber(gm->Profile().GetGold());
    if (text->text != shown) text->text = std::move(shown);
}

}  // namespace game

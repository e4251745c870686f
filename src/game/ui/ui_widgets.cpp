#include "game/ui/ui_widgets.h"

#include <cmath>

#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_format.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/data/profile.h"

namespace game {

void UiSpinner::Update() {
    engine::Transform& t = transform();
    float angle = t.LocalZAngle() - degreesPerSecond * engine::Time::UnscaledDeltaTime();
    angle = std::fmod(angle, 360.0f);
    t.SetLocalZAngle(angle);
}

float LoadingCover::ProgressAfter(float seconds) {
    if (seconds <= 0) return 0.05f;
    return 0.05f + 0.9f * (1.0f - std::exp(-seconds * 2.5f));
}

void LoadingCover::OnEnable() { shownFor_ = 0; }

void LoadingCover::Update() {
    shownFor_ += engine::Time::UnscaledDeltaTime();
    if (engine::ui::Image* image = bar.Get()) image->fillAmount = ProgressAfter(shownFor_);
    if (engine::ui::Text* text = label.Get()) {
        const int dots = static_cast<int>(shownFor_ * 3.0f) % 4;
        text->text = labelText + std::string(static_cast<std::size_t>(dots), '.');
    }
}

void PortraitColumn::Apply() {
    auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const engine::Vec2 screen = engine::Screen::ReferenceSize();
    if (screen.x <= screen.y) {
        if (transform().localScale().x != 1) transform().SetLocalScale(engine::Vec3::One());
        rect->Stretch();
        rect->pivot = {0.5f, 0.5f};
        return;
    }
    // The portrait layout every screen was made for, shrunk to the landscape height.
    constexpr engine::Vec2 kPortrait{1080, 1920};
    const float scale = screen.y / kPortrait.y;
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

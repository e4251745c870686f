/*
 * Builds a canvas with a label that tells the viewer a replay is running, how fast, and whether it
 * is paused. CreateReplayMark makes the objects and hands the text element to the component it
 * returns; Show then rewrites that text, and only when the wording changes.
 */
#include "game/replay/replay_mark.h"

#include <cstdio>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/hud/ui_art.h"

namespace game::replay {

namespace {
// Above the screens, the dialogs and the waiting spinner.
constexpr int kMarkSortingOrder = 900;
}  // namespace

void ReplayMark::Show(double speed, bool paused) {
    char text[64];
    std::snprintf(text, sizeof text, "REPLAY  x%g%s", speed, paused ? "  PAUSED" : "");
    // Without a label the text is not noted as shown either, so a label set later gets it on the
    // next call. %g drops trailing zeros: 1.0 reads "x1", 0.25 reads "x0.25".
    if (shown_ == text || !label) return;
    shown_ = text;
    label->text = shown_;
}

ReplayMark* CreateReplayMark(engine::World& world) {
    using namespace ui_art;
    engine::GameObject* root = world.CreateGameObject("ReplayMarkCanvas");
    engine::ui::RectTransform::Ensure(root);
    root->AddComponent<engine::ui::Canvas>()->sortingOrder = kMarkSortingOrder;
    // Top centre, left of the coin counter and above the match's leader board and minimap.
    engine::ui::RectTransform* panel = Element(world, &root->transform(), "Mark", {0.5f, 0}, {-80, 36}, {420, 84});
    AddImage(panel, PanelSprite("dark", 420, 84, 28), engine::Color{1, 1, 1, 0.92f}, true)->raycastTarget = false;
    engine::ui::Text* label = AddText(Fill(world, &panel->transform(), "Text"), "REPLAY", 46,
                                      engine::Color{1.0f, 0.42f, 0.38f, 1.0f}, true,
                                      engine::ui::TextAnchor::MiddleCenter);
    auto* mark = root->AddComponent<ReplayMark>();
    mark->label = label;
    return mark;
}

}  // namespace game::replay

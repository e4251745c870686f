/*
 * Builds the visible quest rows in code and the line that holds them. RegisterQuestTemplates
 * stores one builder per quest kind under its template path; BuildQuestLine makes sure they are
 * registered, then gives the spawner those same paths. When the spawner instantiates a path,
 * BuildRow lays out the row, adds the quest component and connects the texts, bar and tick the
 * quest will update.
 */
#include "game/quests/quest_line.h"

#include <string>

#include "engine/world.h"
#include "game/hud/ui_art.h"
#include "game/quests/quest.h"
#include "game/quests/quest_spawner.h"

namespace game {

namespace {

constexpr engine::Color kCream = engine::Color::FromRGBA8(0xFF, 0xF6, 0xE5);
constexpr engine::Color kGold = engine::Color::FromRGBA8(0xFF, 0xC8, 0x3D);
constexpr engine::Color kPill = engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF, 225);
// Shared by the rows and the line's rectangle, so both keep the same width.
constexpr float kRowWidth = 470;

// One row of the line. `icon` is the kind's picture; `counter` adds the "{0}/{1}" label.
template <class Kind>
engine::GameObject* BuildRow(engine::World& w, engine::Transform* parent, const char* name, const std::string& icon,
                             bool counter) {
    using namespace ui_art;
    // The position given here is provisional: QuestSpawner::LateUpdate places every active row
    // again each frame.
    auto* row = Element(w, parent, name, {0, 0}, {0, 0}, {kRowWidth, QuestSpawner::kRowHeight});
    AddImage(row, PanelSprite("dark", 470, 118), kPill, true)->raycastTarget = false;

    auto* badge = Element(w, &row->transform(), "Badge", {0, 0.5f}, {14, 0}, {92, 92});
    AddImage(badge, Sprite("roundbutton:purple:96"))->raycastTarget = false;
    AddImage(Element(w, &badge->transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {64, 64}), Sprite(icon))->raycastTarget =
        false;

    engine::ui::Text* mission = AddText(Element(w, &row->transform(), "Mission", {0, 0}, {120, 12}, {336, 52}), "", 36,
                                        kCream, true, engine::ui::TextAnchor::MiddleLeft);
    // A long description shrinks, down to size 22, instead of wrapping into the bar below it.
    mission->bestFit = true;
    mission->minFontSize = 22;
    mission->wrap = false;

    // With a counter the bar ends at 122 + 236 = 358, just short of the label that starts at 366.
    // Without one it runs on to 448, still inside the 470 of the row.
    const float barWidth = counter ? 236 : 326;
    auto* frame = Element(w, &row->transform(), "Bar", {0, 0}, {122, 74}, {barWidth, 26});
    AddImage(frame, Sprite("progress_frame:" + std::to_string(static_cast<int>(barWidth)) + ":26"))->raycastTarget =
        false;
    engine::ui::Image* fill =
        AddImage(Fill(w, &frame->transform(), "Fill"),
                 Sprite("progress_fill:" + std::to_string(static_cast<int>(barWidth)) + ":26:yellow"));
    // Quest::SetProgress writes only fillAmount, so the image must be of the filled type for
    // progress to show.
    fill->type = engine::ui::ImageType::Filled;
    fill->fillMethod = engine::ui::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;

    // A finished mission's tick stamps its badge, so "Mission accomplished" keeps the whole line.
    auto* tick = Element(w, &badge->transform(), "Tick", {0.5f, 0.5f}, {0, 0}, {84, 84});
    AddImage(tick, Sprite("iconbutton:green:check:96"))->raycastTarget = false;
    // Hidden until Quest::OnCompleteMission switches it on.
    tick->gameObject()->SetActive(false);

    auto* quest = row->gameObject()->AddComponent<Kind>();
    quest->missionText = mission;
    quest->currentProgress = fill;
    quest->tickIcon = tick->gameObject();
    // Only kinds that declare progressText get the label, checked at compile time. The `counter`
    // argument merely sets the bar's width, so it has to agree with the kind: true for kills and
    // items, false for score and coins.
    if constexpr (requires { quest->progressText; }) {
        quest->progressText = AddText(Element(w, &row->transform(), "Count", {0, 0}, {366, 62}, {92, 48}), "", 34,
                                      kGold, true, engine::ui::TextAnchor::MiddleCenter);
    }
    return row->gameObject();
}

}  // namespace

void RegisterQuestTemplates(engine::World& world) {
    auto& templates = world.templates();
    // The four templates are registered together, so finding the first one means all are present.
    if (templates.Has(kQuestTemplates[0])) return;
    templates.Register(kQuestTemplates[0], [](engine::World& w, engine::Transform* p) {
        return BuildRow<KillQuest>(w, p, "KillQuest", "icon:trophy:96", true);
    });
    templates.Register(kQuestTemplates[1], [](engine::World& w, engine::Transform* p) {
        return BuildRow<ScoreQuest>(w, p, "ScoreQuest", "icon:star:96", false);
    });
    templates.Register(kQuestTemplates[2], [](engine::World& w, engine::Transform* p) {
        return BuildRow<CoinQuest>(w, p, "CoinQuest", "coin:96", false);
    });
    templates.Register(kQuestTemplates[3], [](engine::World& w, engine::Transform* p) {
        return BuildRow<ItemQuest>(w, p, "ItemQuest", "powerup:magnet:96", true);
    });
}

QuestSpawner* BuildQuestLine(engine::World& world, engine::Transform* levelCanvas) {
    RegisterQuestTemplates(world);
    // Bottom-left corner, above the banner: the boards and power-up bars take the top left, the
    // booster buttons the bottom right. Room for three rows; the current quest sits at the bottom.
    auto* line = ui_art::Element(world, levelCanvas, "QuestLine", {0, 1}, {24, -200},
                                 {kRowWidth, 3 * QuestSpawner::kRowHeight + 2 * QuestSpawner::kRowGap});
    auto* spawner = line->gameObject()->AddComponent<QuestSpawner>();
    // The order matters to callers of AddQuest, which takes an index into this list: 0 is kills, 1
    // score, 2 coins, 3 items.
    spawner->questPfbs.assign(kQuestTemplates.begin(), kQuestTemplates.end());
    return spawner;
}

}  // namespace game

/*
 * Runs two pages of choices, one for the arena floor and one for the food, on the same pattern. A
 * press stores the button's index in the player data, and ReloadLayout then repaints every button
 * from the stored value, so the data and not the buttons holds the current choice. Init binds the
 * buttons once and repaints on every call, which makes it fit to run each time a page opens. The
 * floor page also changes the arena's picture at once.
 */
#include "game/ui/menus/background_content.h"

#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/arena/background_controller.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/hud/ui_art.h"
#include "game/ui/menus/menus_art.h"

namespace game {

namespace {

constexpr engine::Color kInk = engine::Color::FromRGBA8(0x1E, 0x1B, 0x3A);
constexpr engine::Color kMuted = engine::Color::FromRGBA8(0x6E, 0x64, 0x56);

PlayerDataManager* PlayerData() {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        engine::Log::Warning("A look was chosen but there is no GameManager; nothing is stored");
        return nullptr;
    }
    return &gm->PlayerDataManager();
}

// An empty handle or a button without an image is skipped, so one missing button does not stop the
// repaint of the others.
void SetSprite(const engine::Handle<engine::ui::Button>& button, const engine::Sprite& sprite) {
    engine::ui::Button* b = button.Get();
    if (!b) return;
    if (auto* image = b->gameObject()->GetComponent<engine::ui::Image>()) image->sprite = sprite;
}

}  // namespace

// --- BackgroundContent ---------------------------------------------------------------------

void BackgroundContent::Init() {
    // The buttons must be in the list before the first Init, because later ones are not bound.
    // Binding twice would run each press twice. The index is captured by value, so every handler
    // keeps its own.
    if (!bound_) {
        for (int i = 0; i < static_cast<int>(backgrounds.size()); ++i)
            if (auto* b = backgrounds[static_cast<std::size_t>(i)].Get())
                b->onClick.Subscribe([this, i] { OnClickBtnItem(i); }, this);
        bound_ = true;
    }
    // Outside the guard on purpose of order: the controller is fetched again on each Init, so a
    // replaced one is picked up. Without a GameManager the old handle stays.
    if (GameManager* gm = GameManager::Instance()) bgController = gm->bgController;
    ReloadLayout();
}

void BackgroundContent::ReloadLayout() {
    PlayerDataManager* data = PlayerData();
    if (!data) return;
    // Repainting all buttons also clears the mark from the previous choice, so nobody has to
    // remember which one it was. A stored index with no button leaves none marked.
    const int stored = data->GetBackground();
    for (std::size_t i = 0; i < backgrounds.size(); ++i) {
        const bool chosen = static_cast<int>(i) == stored;
        const std::vector<engine::Sprite>& pictures = chosen ? imgBtnSelect : imgBtn;
        // The picture lists may be shorter than the button list; a button beyond them keeps the
        // picture it has.
        if (i < pictures.size()) SetSprite(backgrounds[i], pictures[i]);
    }
}

void BackgroundContent::OnClickBtnItem(int index) {
    PlayerDataManager* data = PlayerData();
    if (!data) return;
    // The pressed index itself is stored, also for the changing floor. The floor drawn for it
    // below is not stored, so the last button stays the marked one.
    data->SetBackground(index);
    // Both the last index and the number of fixed floors. With nine buttons n is 8: pressing 3
    // shows floor 3, while pressing 8 takes the random branch. With a single button n is 0 and
    // floor 0 is shown.
    const int n = static_cast<int>(backgrounds.size()) - 1;
    if (BackgroundController* bg = bgController.Get()) {
        // The last button is the changing floor: show one of the fixed floors now; the level
        // loads go on changing it.
        if (index >= n)
            bg->SetImage(n > 0 ? engine::Random::Range(0, n) : 0);
        else
            bg->SetImage(index);
    }
    // Has to come after SetBackground, because it reads the choice back from the player data.
    ReloadLayout();
}

// --- FoodContent ---------------------------------------------------------------------------

void FoodContent::Init() {
    if (!bound_) {
        for (int i = 0; i < static_cast<int>(foods.size()); ++i)
            if (auto* b = foods[static_cast<std::size_t>(i)].Get())
                b->onClick.Subscribe([this, i] { OnClickBtnItem(i); }, this);
        bound_ = true;
    }
    ReloadLayout();
}

void FoodContent::ReloadLayout() {
    PlayerDataManager* data = PlayerData();
    if (!data) return;
    // All food cards share one plain and one chosen picture, so no list lookup is needed here; the
    // preview and label on each card tell them apart.
    const int stored = data->GetFood();
    for (std::size_t i = 0; i < foods.size(); ++i)
        SetSprite(foods[i], static_cast<int>(i) == stored ? imgBtnSelect : imgBtn);
}

void FoodContent::OnClickBtnItem(int index) {
    PlayerDataManager* data = PlayerData();
    if (!data) return;
    // Unlike the floor page, this handler only stores the choice and repaints; it does not touch
    // the arena.
    data->SetFood(index);
    ReloadLayout();
}

// --- the pages -----------------------------------------------------------------------------

BackgroundContent* BuildBackgroundContent(engine::World& world, engine::Transform* parent) {
    using namespace ui_art;
    auto* page = Fill(world, parent, "Arena");
    auto* content = page->gameObject()->AddComponent<BackgroundContent>();
    AddText(Element(world, &page->transform(), "Title", {0.5f, 0}, {0, 10}, {840, 80}), "Choose the arena floor", 56,
            kInk);
    constexpr int kChoices = 9;  // eight floors and the changing one
    for (int i = 0; i < kChoices; ++i) {
        // Fills rows of three from the left. Floor 5 is column 2, row 1, so it lands at x = 280, y
        // = 390. The last row ends at 930, just above the hint at 960.
        const int column = i % 3, row = i / 3;
        auto* rect = Element(world, &page->transform(), "Floor" + std::to_string(i), {0.5f, 0},
                             {static_cast<float>(column - 1) * 280.0f, 110.0f + static_cast<float>(row) * 280.0f},
                             {260, 260});
        // Both pictures and the button are added in the same pass, which keeps the three lists in
        // step; ReloadLayout pairs them by index.
        content->imgBtn.push_back(menus_art::BackgroundThumbSprite(i, false));
        content->imgBtnSelect.push_back(menus_art::BackgroundThumbSprite(i, true));
        AddImage(rect, content->imgBtn.back());
        content->backgrounds.push_back(rect->gameObject()->AddComponent<engine::ui::Button>());
    }
    AddText(Element(world, &page->transform(), "Hint", {0.5f, 0}, {0, 960}, {840, 70}),
            "The last floor changes every match.", 42, kMuted, false);
    // The page starts hidden with every button in its plain look; Init marks the stored choice.
    page->gameObject()->SetActive(false);
    return content;
}

FoodContent* BuildFoodContent(engine::World& world, engine::Transform* parent) {
    using namespace ui_art;
    auto* page = Fill(world, parent, "Food");
    auto* content = page->gameObject()->AddComponent<FoodContent>();
    AddText(Element(world, &page->transform(), "Title", {0.5f, 0}, {0, 10}, {840, 80}), "Choose the food", 56, kInk);
    // Set before the loop, because each card takes its first picture from imgBtn.
    content->imgBtn = menus_art::FoodCardSprite(false);
    content->imgBtnSelect = menus_art::FoodCardSprite(true);
    // The position of a name is the index that gets stored and the one its preview is drawn for,
    // so reordering the names alone would mislabel the cards. The loop's 4 must match their
    // number.
    const char* names[] = {"Orbs", "Candies", "Fruits", "Mix"};
    for (int i = 0; i < 4; ++i) {
        // Fills rows of two. Style 3 is column 1, row 1, so it lands at x = 215, y = 460, and its
        // bottom edge at 760 clears the hint at 820.
        const int column = i % 2, row = i / 2;
        auto* rect = Element(world, &page->transform(), std::string("Style") + std::to_string(i), {0.5f, 0},
                             {column == 0 ? -215.0f : 215.0f, 120.0f + static_cast<float>(row) * 340.0f}, {400, 300});
        AddImage(rect, content->imgBtn);
        AddImage(Element(world, &rect->transform(), "Preview", {0.5f, 0}, {0, 40}, {330, 130}),
                 menus_art::FoodPreviewSprite(i))
            ->raycastTarget = false;
        AddText(Element(world, &rect->transform(), "Label", {0.5f, 1}, {0, -40}, {340, 80}), names[i], 54,
                engine::Color::White());
        content->foods.push_back(rect->gameObject()->AddComponent<engine::ui::Button>());
    }
    AddText(Element(world, &page->transform(), "Hint", {0.5f, 0}, {0, 820}, {840, 70}),
            "Mix changes the food every match.", 42, kMuted, false);
    page->gameObject()->SetActive(false);
    return content;
}

}  // namespace game

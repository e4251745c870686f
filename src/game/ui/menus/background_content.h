#pragma once
// The settings panel's "arena" and "food" pages: a grid of choices, the chosen one framed gold.
//
// BackgroundContent: nine floors, the last one "changing" (the floor then changes with every
// level load). Choosing stores "Background" and shows the floor at once — a random one of the
// fixed floors for the changing choice. FoodContent: three food styles and the changing choice
// (stored "Food"; the food spawner reads it at each level load).

#include <vector>

#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/selectable.h"
#include "game/ui/menus/setting_controller.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace game {

class BackgroundController;

class BackgroundContent : public Content {
public:
    // Binds button i to OnClickBtnItem(i) (once), takes the game's background, ReloadLayout().
    void Init() override;
    void ReloadLayout();
    void OnClickBtnItem(int index);

    std::vector<engine::Handle<engine::ui::Button>> backgrounds;
    std::vector<engine::Sprite> imgBtn;        // per button, not chosen
    std::vector<engine::Sprite> imgBtnSelect;  // per button, chosen
    engine::Handle<BackgroundController> bgController;

private:
    bool bound_ = false;
};

class FoodContent : public Content {
public:
    void Init() override;
    void ReloadLayout();
    void OnClickBtnItem(int index);

    std::vector<engine::Handle<engine::ui::Button>> foods;
    engine::Sprite imgBtn;        // every button not chosen
    engine::Sprite imgBtnSelect;  // the chosen button

private:
    bool bound_ = false;
};

// The pages, filling `parent`, inactive.
BackgroundContent* BuildBackgroundContent(engine::World& world, engine::Transform* parent);
FoodContent* BuildFoodContent(engine::World& world, engine::Transform* parent);

}  // namespace game

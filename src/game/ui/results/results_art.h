#pragma once
// The pieces the result and upgrade screens are drawn with: booster badges, upgrade buttons with
// their price and ad marks, stat rows, and a flat picture of the player's worm for a screen.

#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace game::results_art {

inline constexpr engine::Color kInk = engine::Color::FromRGBA8(0x2A, 0x24, 0x4A);
inline constexpr engine::Color kInkSoft = engine::Color::FromRGBA8(0x6B, 0x62, 0x8C);
inline constexpr engine::Color kGold = engine::Color::FromRGBA8(0xFF, 0xC8, 0x3D);
inline constexpr engine::Color kCream = engine::Color::FromRGBA8(0xFF, 0xF6, 0xE5);
inline constexpr engine::Color kNight = engine::Color::FromRGBA8(0x14, 0x16, 0x38);

// Icons drawn for the stat rows: a clock (time alive) and a crosshair (kills).
engine::Sprite ClockIcon();
engine::Sprite KillsIcon();

// Display name of a booster (BoosterType 0..5).
std::string_view BoosterName(int type);
// A round badge with the booster's symbol, `size` reference pixels across.
engine::ui::RectTransform* BoosterBadge(engine::World& world, engine::Transform* parent, int type, engine::Vec2 anchor,
                                        engine::Vec2 offset, float size);

// The marks an upgrade button carries; their child order differs between the views.
enum class Mark { Text, Price, Ad, Badge };
// An upgrade button whose children are made in `order` (child 0 is always the text):
// Price = a coin, Ad = a video sign, Badge = the booster's badge (for `type`).
engine::ui::Button* UpgradeButton(engine::World& world, engine::Transform* parent, std::string name,
                                  engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size,
                                  std::initializer_list<Mark> order, int type = 0);
// The text of an upgrade button (its child 0).
engine::ui::Text* ButtonText(engine::ui::Button* button);
// A level bar: the frame with a yellow fill (returned) of `size`.
engine::ui::Image* LevelBar(engine::World& world, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 offset,
                            engine::Vec2 size);
// A big round action button with an icon and a caption (Home, Retry).
engine::ui::Button* ActionButton(engine::World& world, engine::Transform* parent, std::string name,
                                 std::string_view colour, std::string_view icon, std::string caption,
                                 engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size);
// A stat row (icon, caption, value) inside a card; returns the row's object and its value label.
struct StatRow {
    engine::GameObject* row = nullptr;
    engine::ui::Text* value = nullptr;
};
StatRow MakeStatRow(engine::World& world, engine::Transform* parent, std::string name, const engine::Sprite& icon,
                    std::string caption, float y, float width);

// A flat picture of a worm (head and a curve of body segments) for screens; Show draws a look.
class UiWormPicture : public engine::Component {
public:
    // The skin's head (with the mask when one is given) and body.
    void Show(int skin, int mask);
    engine::Handle<engine::ui::Image> head;
    std::vector<engine::Handle<engine::ui::Image>> segments;
};
UiWormPicture* BuildWormPicture(engine::World& world, engine::Transform* parent, engine::Vec2 anchor,
                                engine::Vec2 offset, float segmentSize, int segmentCount);

}  // namespace game::results_art

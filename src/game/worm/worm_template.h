#pragma once
// The worm object templates: the player's worm, a bot worm and the pooled body segment.
//
//   game::RegisterWormTemplates(world);
//   auto* root = world.templates().Instantiate(game::WormTemplates::kPlayer);
//
// A worm root carries MassManager and WormManager; its children are the chain: child 0 the head
// (tag "Head", layer "Head", circle trigger, HeadColliderController), then kStartLength − 1 body
// segments (tag "Mass", layer "Mass", box collider, pooled from kMass). The head's own children:
//   0 "Sprite"   head picture (its child 0 "Outline" takes the outline colour)
//   1 "Body"     the body line (StripRenderer through every segment centre)
//   2 "Pet"      where a pet follows from
//   3 "Feeler"   the point just ahead of the head the bot feelers start from
//   4 "FoodDetector"  tag "MagneticField", circle trigger on layer "MagneticField"
//   5 "Flag"     TrailRenderer
// The player's worm also carries OwnOutline on its root (the own-worm rim of the settings).
// Pictures come from the procedural skins (content::art HeadKey / BodyKey), registered once as
// textures under their keys.

#include <string_view>

#include "engine/math.h"
#include "engine/render/sprite.h"

namespace engine {
class World;
}

namespace game {

struct WormTemplates {
    static constexpr std::string_view kPlayer = "Worm/Player";
    static constexpr std::string_view kBot = "Worm/Bot";
    static constexpr std::string_view kMass = "Worm/Mass";
    static constexpr std::string_view kFoodDetectorLayer = "MagneticField";
    static constexpr std::string_view kFoodDetectorTag = "MagneticField";

    // Segments a new worm has, head included.
    static constexpr int kStartLength = 30;
    // Collider sizes, in a segment's own units (they scale with the worm's thickness). The box
    // is longer than three spacings so that the every-third colliders overlap along the body.
    static constexpr float kMassBoxWidth = 0.9f;
    static constexpr float kMassBoxLength = 2.7f;
    static constexpr float kHeadRadius = 0.5f;
    static constexpr float kFoodDetectorRadius = 1.2f;
    // Width of the drawn body at thickness 1 (world units) and its texture size.
    static constexpr int kBodyTexLength = 128;
    static constexpr int kBodyTexThickness = 100;
    static constexpr int kHeadTexSize = 128;
    // Diameter of the head's outline ring at thickness 1 (world units; the head picture's disc is
    // 1.2 across).
    static constexpr float kHeadOutlineSize = 1.4f;
    // The body line's own thin dark edge (its outline pass), world units on each side.
    static constexpr float kBodyEdgeWidth = 0.05f;
    static constexpr engine::Color kBodyEdgeColor{0, 0, 0, 0.35f};
};

// Registers the three templates and switches off the layer pairs a worm never needs to hear
// about (body against body, body against food detector, ...) when a physics backend is set.
void RegisterWormTemplates(engine::World& world);
// Switches off those layer pairs (call again after a physics backend is plugged in).
void ConfigureWormLayers();

// Skin pictures, made on first use and kept as textures named by their art keys.
engine::Sprite WormHeadSprite(int skin);
engine::Sprite WormBodySprite(int skin);
// The skin's head with a mask (1..8) drawn over it.
engine::Sprite WormMaskedHeadSprite(int skin, int mask);
// The face a flag id (1..399) shows on the flag's trail.
engine::Sprite WormFlagSprite(int flag);
// A sprite of a texture from the player data's skin list, sized like the generated ones.
engine::Sprite WormSpriteOfTexture(engine::TextureId texture, bool isHead);
// A soft white disc for outlines and segment sprites.
engine::Sprite WormDiscSprite();

}  // namespace game

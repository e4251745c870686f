#pragma once
// SkinCharacterController: the preview worm of the wardrobe shop, the top chart and the other
// screens. It shows a skin (head picture and body texture), a flag (a face on a little pennant
// behind the head; 0 = none) and a mask (a head with the mask drawn over it; 0 = none).
//
// Init() shows what the player has equipped. PreviewWardrobe shows an item without making it
// current (the shop's "try on"); ChangeWardrobe makes it current and dresses the lobby's
// decorative worm the same way.
//
//   game::SkinCharacterController* preview = game::BuildPreviewWorm(world, parent);
//   preview->Init();
//   preview->PreviewWardrobe(game::TypeEquipment::SKIN, 12);

#include <vector>

#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/world.h"
#include "game/data/types.h"
#include "game/worm/shop_character_animation.h"

namespace game {

class SkinCharacterController : public engine::Component {
public:
    int currentFlag = 0;
    int currentSkin = 0;
    int currentMask = 0;
    std::vector<engine::Handle<engine::SpriteRenderer>> wormSkin;  // [0] the head
    engine::Handle<engine::StripRenderer> lineRenderer;
    engine::Handle<engine::StripRenderer> flagRenderer;
    engine::Handle<::game::ShopCharacterAnimation> ShopCharacterAnimation;

    // Body points the preview's flag is drawn through, from the neck.
    static constexpr int kFlagPoints = 4;

    // The equipped skin, flag and mask, shown.
    void Init();
    // Shows an item of `type` (FLAG, SKIN or MASK; CUSTOMIZE does nothing) without keeping it.
    void PreviewWardrobe(TypeEquipment type, int idSkin);
    // Keeps `idSkin` as the current item of its type, shows it and dresses the lobby worm.
    void ChangeWardrobe(TypeEquipment currentItemType, int idSkin);

    // The pictures the preview uses (the player data's lists first, else the generated art).
    static engine::Sprite SkinHead(int skin);
    static engine::Sprite SkinBody(int skin);
    static engine::Sprite FlagFace(int flag);
    static engine::Sprite MaskedHead(int skin, int mask);

    // The flag follows the waving body.
    void LateUpdate() override;

private:
    void ShowSkin(int skin);
    void ShowFlag(int flag);
    void ShowMask(int mask);
    void DressLobbyWorm();
    engine::SpriteRenderer* Head() const;

    std::vector<engine::Vec3> flagPoints_;
};

// A preview worm with everything it needs: a head facing right, `points` body points spaced
// along -x, the body strip with a soft outline, a pennant flag and the wave animation. The root
// carries the controller; place and scale the root to fit the screen.
SkinCharacterController* BuildPreviewWorm(engine::World& world, engine::Transform* parent = nullptr, int points = 14);

}  // namespace game

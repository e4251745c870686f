// The worm's look beyond the worm itself: the flag trail, the preview worm with its wave, the
// lobby worm it dresses, and the pet that follows its owner.

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/core/character_animator_hashed_key.h"
#include "game/core/level_manager.h"
#include "game/data/player_data_manager.h"
#include "game/worm/cascader_rotate.h"
#include "game/worm/flag_manager.h"
#include "game/worm/pet_controller.h"
#include "game/worm/skin_character_controller.h"
#include "game/worm/worm_test_world.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::TypeEquipment;

struct Appearance : worm_test::WormWorld {
    game::PlayerDataManager& Data() { return gm->PlayerDataManager(); }
    // Calls the builder on each use, so a test keeps the returned pointer instead of calling this
    // again.
    game::SkinCharacterController* Preview() { return game::BuildPreviewWorm(world); }
    // Entry 0 of wormSkin draws the head. Comparing its texture id is enough to tell which head
    // sprite is on.
    static engine::TextureId HeadTexture(game::SkinCharacterController* p) { return p->wormSkin[0]->sprite.texture; }
};

// --- flag ------------------------------------------------------------------------------------------

TEST_F(Appearance, FlagWidthAndLengthGrowWithTheWormAndBadWidthsFallBackToOne) {
    engine::GameObject* o = world.CreateGameObject("Flag");
    auto* trail = o->AddComponent<engine::TrailRenderer>();
    auto* flag = o->AddComponent<game::FlagManager>();
    // The test never assigns flagTrail. The flag manager has to pick up the trail renderer that
    // was added to the same object before it.
    ASSERT_EQ(flag->flagTrail.Get(), trail);
    struct Case {
        float modifier, width, seconds;
        bool warns;
    };
    // Width is 1.5 times the modifier and trail time 0.3 s times the modifier, so 2 gives 3.0 and
    // 0.6 s. Zero, negative and NaN values are treated as 1 and logged. NaN has its own case
    // because it compares false with everything, so a plain "not above zero" test written as <= 0
    // would let it through.
    const std::vector<Case> cases{{1, 1.5f, 0.3f, false},
                                  {2, 3.0f, 0.6f, false},
                                  {0, 1.5f, 0.3f, true},
                                  {-2, 1.5f, 0.3f, true},
                                  {std::numeric_limits<float>::quiet_NaN(), 1.5f, 0.3f, true}};
    for (const Case& c : cases) {
        // Cleared for each case, so that a warning from an earlier one cannot satisfy this one.
        log.Clear();
        flag->SetWidth(c.modifier);
        EXPECT_FLOAT_EQ(trail->widthMultiplier, c.width) << c.modifier;
        EXPECT_FLOAT_EQ(trail->time, c.seconds) << c.modifier;
        EXPECT_EQ(log.Contains("Flag width"), c.warns) << c.modifier;
    }
    const engine::Sprite face = game::WormFlagSprite(42);
    flag->SetTexture(face);
    EXPECT_EQ(trail->texture, face.texture);

    // The trail records points as its object moves, so the flag is carried along for ten frames.
    // Without points to remove, the Clear check below would prove nothing.
    for (int i = 0; i < 10; ++i) {
        o->transform().SetPosition({static_cast<float>(i), 0, 0});
        Run(1);
    }
    ASSERT_GT(trail->positionCount(), 0);
    flag->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(Appearance, FlagZeroHidesTheFlagOnTheArenaWormAndOnThePreview) {
    game::WormManager* worm = MakeWorm(true);
    worm->ChangeFlag(7);
    engine::GameObject* arenaFlag = worm->Head()->GetChild(game::WormManager::kFlagChild)->gameObject();
    // The flag must be visible first, so that hiding it with id 0 is a real change and not its
    // starting state.
    ASSERT_TRUE(arenaFlag->activeSelf());
    worm->ChangeFlag(0);
    EXPECT_FALSE(arenaFlag->activeSelf());

    game::SkinCharacterController* preview = Preview();
    preview->PreviewWardrobe(TypeEquipment::FLAG, 7);
    ASSERT_TRUE(preview->flagRenderer->gameObject()->activeSelf());
    EXPECT_EQ(preview->flagRenderer->texture, game::SkinCharacterController::FlagFace(7).texture);
    preview->PreviewWardrobe(TypeEquipment::FLAG, 0);
    EXPECT_FALSE(preview->flagRenderer->gameObject()->activeSelf());
}

// --- preview worm ----------------------------------------------------------------------------------

TEST_F(Appearance, PreviewInitShowsTheStoredSkinFlagAndMask) {
    Data().SetIdEquipSkin(TypeEquipment::SKIN, 7);
    Data().SetIdEquipSkin(TypeEquipment::FLAG, 12);
    Data().SetIdEquipSkin(TypeEquipment::MASK, 3);
    game::SkinCharacterController* preview = Preview();
    preview->Init();
    EXPECT_EQ(preview->currentSkin, 7);
    EXPECT_EQ(preview->currentFlag, 12);
    EXPECT_EQ(preview->currentMask, 3);
    // Skin and mask are drawn as one combined head sprite chosen by both ids, not as a mask laid
    // over the skin's head.
    EXPECT_EQ(HeadTexture(preview), game::SkinCharacterController::MaskedHead(7, 3).texture);
    const engine::Sprite body = game::SkinCharacterController::SkinBody(7);
    EXPECT_EQ(preview->lineRenderer->texture, body.texture);
    // The line's width follows the height of the body sprite divided by 100, so a sprite 130 high
    // would give a modifier of 1.3.
    EXPECT_FLOAT_EQ(preview->ShopCharacterAnimation->LineRendererWidthModifier, body.size.y / 100.0f);
    EXPECT_TRUE(preview->flagRenderer->gameObject()->activeSelf());
    EXPECT_EQ(preview->flagRenderer->texture, game::SkinCharacterController::FlagFace(12).texture);

    // A stored skin that does not exist shows skin 0 with a warning, not a crash.
    Data().SetIdEquipSkin(TypeEquipment::SKIN, 999);
    // The mask is taken off as well, so the head to compare with is the plain head of skin 0 and
    // not a masked one.
    Data().SetIdEquipSkin(TypeEquipment::MASK, 0);
    preview->Init();
    EXPECT_EQ(preview->currentSkin, 0);
    EXPECT_EQ(HeadTexture(preview), game::SkinCharacterController::SkinHead(0).texture);
    EXPECT_TRUE(log.Contains("Skin 999"));
}

TEST_F(Appearance, PreviewingASkinUnderACurrentMaskShowsTheSkinsOwnHeadUntilTheMaskIsShown) {
    Data().SetIdEquipSkin(TypeEquipment::SKIN, 2);
    Data().SetIdEquipSkin(TypeEquipment::MASK, 4);
    game::SkinCharacterController* preview = Preview();
    preview->Init();
    // Previewing a skin leaves the current mask out of the picture, so the plain head of skin 9
    // appears although mask 4 is current.
    preview->PreviewWardrobe(TypeEquipment::SKIN, 9);
    EXPECT_EQ(HeadTexture(preview), game::SkinCharacterController::SkinHead(9).texture);
    EXPECT_EQ(preview->currentSkin, 2) << "a preview keeps the current ids";
    EXPECT_EQ(preview->currentMask, 4);
    // The mask is combined with the current skin 2, not with skin 9 from the preview before it,
    // because previews do not change the current ids.
    preview->PreviewWardrobe(TypeEquipment::MASK, 4);
    EXPECT_EQ(HeadTexture(preview), game::SkinCharacterController::MaskedHead(2, 4).texture);
    preview->PreviewWardrobe(TypeEquipment::MASK, 0);
    EXPECT_EQ(HeadTexture(preview), game::SkinCharacterController::SkinHead(2).texture);
    const engine::TextureId before = HeadTexture(preview);
    // CUSTOMIZE is the pet slot, so previewing it must leave the worm's head as it was.
    preview->PreviewWardrobe(TypeEquipment::CUSTOMIZE, 3);
    EXPECT_EQ(HeadTexture(preview), before);
}

TEST_F(Appearance, ChangingTheWardrobeKeepsItAndDressesTheLobbyWorm) {
    engine::GameObject* levelObject = world.CreateGameObject("Level");
    auto* level = levelObject->AddComponent<game::LevelManager>();
    engine::GameObject* lobby = world.CreateGameObject("Lobby", &levelObject->transform());
    // The preview is not handed the lobby worm. The level and its lobby object are set up first,
    // and the lobby worm is built beneath them, before the wardrobe changes.
    level->LobbyManager = lobby;
    engine::GameObject* lobbyRoot = game::BuildLobbyWorm(world, &lobby->transform(), {0, -3, 0});
    ASSERT_NE(lobbyRoot, nullptr);
    game::WormManager* lobbyWorm = lobbyRoot->GetComponent<game::WormManager>();
    Run(1);

    game::SkinCharacterController* preview = Preview();
    preview->Init();
    // The mask goes on before the skin changes. This order is the point of the test: unlike a skin
    // preview, a real skin change has to rebuild the head with the mask that is already worn.
    preview->ChangeWardrobe(TypeEquipment::MASK, 5);
    preview->ChangeWardrobe(TypeEquipment::FLAG, 33);
    preview->ChangeWardrobe(TypeEquipment::SKIN, 11);
    EXPECT_EQ(preview->currentSkin, 11);
    EXPECT_EQ(preview->currentFlag, 33);
    EXPECT_EQ(preview->currentMask, 5);
    // The mask stays on over the new skin.
    EXPECT_EQ(HeadTexture(preview), game::SkinCharacterController::MaskedHead(11, 5).texture);
    EXPECT_EQ(lobbyWorm->skin, 11);
    EXPECT_EQ(lobbyWorm->flag, 33);
    EXPECT_EQ(lobbyWorm->mask, 5);
    EXPECT_EQ(lobbyWorm->OutlineColor, (engine::Color{1, 1, 1, 0.25f}));
}

TEST_F(Appearance, TheWaveTravelsDownThePreviewAtTheFixedSpacing) {
    game::SkinCharacterController* preview = Preview();
    game::ShopCharacterAnimation* anim = preview->ShopCharacterAnimation.Get();
    anim->LineRendererWidthModifier = 1.3f;
    anim->waveAmplitude = 1.5f;
    const float t = 0.7f;
    anim->Animate(t);
    ASSERT_GE(anim->wormNode.size(), 10u);
    const float spacing = 0.42f;  // z scale 100 × 0.42 ÷ 100
    for (std::size_t i = 0; i < anim->wormNode.size(); ++i) {
        const Vec3 p = anim->wormNode[i]->transform().position();
        // A sine running at 2.5 radians per second, with each point 12 degrees behind the one
        // before it. At t = 0.7 point 0 has sin(1.75) = 0.984, so its height is 0.984 * 0.4 * 1.5
        // = 0.59. Thirty points make a full wave.
        const float w = std::sin(2.5f * t - 12.0f * static_cast<float>(i) * engine::kPi / 180.0f);
        EXPECT_NEAR(p.y, w * 0.4f * 1.5f, 1e-4f) << "point " << i;
        // The points extend to the left from x = 0, so point 10 sits at -4.2. The wave moves
        // points up and down but leaves their horizontal spacing alone.
        EXPECT_NEAR(p.x, -spacing * static_cast<float>(i), 1e-4f) << "point " << i;
        // The drawn line has to pass through the same heights as the nodes, or body and nodes
        // would drift apart.
        EXPECT_NEAR(preview->lineRenderer->GetPosition(static_cast<int>(i)).y, p.y, 1e-5f);
    }
    EXPECT_FLOAT_EQ(preview->lineRenderer->widthMultiplier, 1.3f);
    // The wave moves on with the clock.
    const float before = anim->wormNode[3]->transform().position().y;
    // In 0.6 s the phase advances by 1.5 radians. Point 3 falls from about 0.54 to about 0.30, far
    // more than the 0.05 asked for.
    anim->Animate(t + 0.6f);
    EXPECT_GT(std::fabs(anim->wormNode[3]->transform().position().y - before), 0.05f);
}

// --- lobby worm ------------------------------------------------------------------------------------

TEST_F(Appearance, TheLobbyWormCirclesAtASwingingSpeedAndItsBodyFollows) {
    engine::GameObject* root = game::BuildLobbyWorm(world, nullptr, {0, 0, 0});
    ASSERT_NE(root, nullptr);
    auto* worm = root->GetComponent<game::WormManager>();
    auto* cascader = worm->Head()->gameObject()->GetComponent<game::CascaderRotate>();
    ASSERT_NE(cascader, nullptr);
    // It starts laid out on its circle: every segment at the spacing, none heaped at the head.
    const game::MassManager& m = *worm->massManager;
    // Starts at 1 because each segment is measured against the one in front of it, and segment 0
    // has none.
    for (int k = 1; k < m.massCount; ++k)
        ASSERT_NEAR(Vec3::Distance(m.massPoses[static_cast<std::size_t>(k)],
                                   m.massPoses[static_cast<std::size_t>(k - 1)]),
                    m.Spacing(), 0.01f)
            << "segment " << k;
    // A copy, while m is a reference to the live worm. After the loop the two can be compared to
    // see how far the head has gone.
    const Vec3 start = m.massPoses[0];
    // Both start outside the range the factor can take, so the first frame's reading replaces
    // them.
    float minSine = 10, maxSine = -10;
    for (int i = 0; i < 240; ++i) {
        const float before = worm->Head()->ZAngle();
        Run(1);
        // DeltaAngle gives the shortest signed turn, so a step across the wrap, such as 359 to 1
        // degrees, counts as 2 and not as -358.
        const float turned = engine::mathf::DeltaAngle(before, worm->Head()->ZAngle());
        EXPECT_NEAR(turned, cascader->angularVel * cascader->timeSine * static_cast<float>(worm_test::kFrame), 1e-3f);
        minSine = std::min(minSine, cascader->timeSine);
        maxSine = std::max(maxSine, cascader->timeSine);
    }
    // The speed factor swings between 0.4 and 1.6, which is 1 plus or minus 0.6. The first two
    // checks keep it inside those limits, and the next two show that it comes close to both ends,
    // so a constant factor would fail.
    EXPECT_GE(minSine, 0.4f - 1e-4f);
    EXPECT_LE(maxSine, 1.6f + 1e-4f);
    EXPECT_LT(minSine, 0.5f);
    EXPECT_GT(maxSine, 1.5f);
    // The body keeps its spacing behind the circling head.
    const float gap = Vec3::Distance(m.massPoses[0], m.massPoses[1]);
    EXPECT_NEAR(gap, m.Spacing(), 0.05f);
    // Without this check a worm that stood still would pass the spacing test above.
    EXPECT_GT(Vec3::Distance(m.massPoses[0], start), 1.0f);
}

// --- pets --------------------------------------------------------------------------------------------

struct Pets : Appearance {
    Pets() {
        // The templates have to be registered before InitPet is called, since the pets are created
        // from them.
        game::RegisterPetTemplates(world);
        ownerObject = world.CreateGameObject("Owner");
        // A plain Character is enough as an owner, so the pet tests need neither a worm nor a
        // match.
        owner = ownerObject->AddComponent<game::Character>();
    }
    engine::GameObject* ownerObject = nullptr;
    game::Character* owner = nullptr;
};

TEST_F(Pets, TheStoredPetIsCreatedBesideItsOwnerAndReplacedOrRemoved) {
    Data().SetIdEquipSkin(TypeEquipment::CUSTOMIZE, 2);
    // Without an argument InitPet uses the stored id. The later calls pass an id directly.
    owner->InitPet();
    game::PetController* pet = owner->pet.Get();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->GetId(), 2);
    // Ids start at 0 and the object names at 1, so id 2 is PET_3 and id 5 below is PET_6.
    EXPECT_EQ(pet->gameObject()->name, "PET_3");
    EXPECT_EQ(pet->owner.Get(), owner);
    EXPECT_NEAR(Vec3::Distance(pet->transform().position(), ownerObject->transform().position()), 3.0f, 1e-4f);
    EXPECT_EQ(pet->Animator()->TriggerCount("Action"), 1);

    // Asking for the id that is already there keeps the existing object. The pointer comparison
    // would catch a pet that was destroyed and built again.
    owner->InitPet(2);
    EXPECT_EQ(owner->pet.Get(), pet) << "the same pet stays";
    owner->InitPet(5);
    ASSERT_NE(owner->pet.Get(), nullptr);
    EXPECT_NE(owner->pet.Get(), pet);
    EXPECT_TRUE(pet->IsDestroyed());
    EXPECT_EQ(owner->pet->gameObject()->name, "PET_6");

    // Shown only while its owner is shown.
    ownerObject->SetActive(false);
    EXPECT_FALSE(owner->pet->gameObject()->activeSelf());
    ownerObject->SetActive(true);
    EXPECT_TRUE(owner->pet->gameObject()->activeSelf());

    // An id of -1 means no pet: the current one is dropped and the owner's handle reads null.
    owner->InitPet(-1);
    EXPECT_EQ(owner->pet.Get(), nullptr);
}

TEST_F(Pets, SpeedGrowsWithTheDistanceFullAtTwiceTheRadiusHalfAtTheRadius) {
    owner->InitPet(0);
    game::PetController* pet = owner->pet.Get();
    ASSERT_NE(pet, nullptr);
    struct Case {
        float distance, share;
    };
    // The share is the distance divided by 6, twice the follow radius of 3, so 1.5 gives 1.5 / 6 =
    // 0.25. At speed 8 the pet then moves at 2 units per second.
    const std::vector<Case> cases{{6, 1.0f}, {3, 0.5f}, {1.5f, 0.25f}};
    for (const Case& c : cases) {
        // The spot to reach is far off to the side, so one frame's step is never cut short.
        pet->offsetLastPosition = {0, -30, 0};
        pet->offsetTimeCounter = 10;
        // The owner stands at the origin, so x alone sets the distance. Placing the pet again for
        // each case removes what the step before it added.
        pet->transform().SetPosition({c.distance, 0, 0});
        const Vec3 before = pet->transform().position();
        Run(1);
        const float moved = Vec3::Distance(pet->transform().position(), before);
        EXPECT_NEAR(moved, pet->Speed() * c.share * static_cast<float>(worm_test::kFrame), 1e-3f) << c.distance;
        EXPECT_TRUE(pet->Animator()->GetBool("Run"));
    }
    EXPECT_FLOAT_EQ(pet->Speed(), 8.0f) << "the pet's own speed beats the owner's 7";
    // The pet uses the larger of the two speeds. At 7 the owner is slower than the pet's own 8,
    // and at 12 it takes over.
    owner->Speed = 12;
    EXPECT_FLOAT_EQ(pet->Speed(), 12.0f);
}

TEST_F(Pets, OneOffsetIsKeptForTwoSecondsThenAnotherIsChosenBehindTheOwner) {
    owner->InitPet(1);
    game::PetController* pet = owner->pet.Get();
    ASSERT_NE(pet, nullptr);
    const Vec3 first = pet->offsetLastPosition;
    // 119 frames stay inside the two seconds, and the 3 frames that follow bring the total to 122,
    // past the change at 120.
    Run(119);  // just under 2 s
    EXPECT_EQ(pet->offsetLastPosition, first);
    Run(3);
    const Vec3 second = pet->offsetLastPosition;
    EXPECT_NE(second, first);
    // Every offset is the follow radius long and at most 90° off straight behind (the owner
    // faces +y, so behind is -y: the offset never points ahead of the owner).
    for (const Vec3& o : {first, second}) {
        // Measured in the plane, without z. The radius of 3 is the same distance at which a new
        // pet is placed beside its owner.
        EXPECT_NEAR(Vec2(o.x, o.y).Magnitude(), 3.0f, 1e-4f);
        EXPECT_LE(o.y, 1e-4f);
    }
}

TEST_F(Pets, ThePetWalksUpBehindAMovingOwnerAndTurnsAtMostTenDegreesAFrame) {
    owner->InitPet(4);
    game::PetController* pet = owner->pet.Get();
    ASSERT_NE(pet, nullptr);
    // Taken before the first frame, so the turn limit is checked from the very first step.
    float lastHeading = pet->heading;
    for (int i = 0; i < 240; ++i) {
        // The owner walks at 5 units per second along +y, about 20 units in 240 frames. A pet that
        // did not follow would be left far behind.
        ownerObject->transform().Translate({0, 5.0f * static_cast<float>(worm_test::kFrame), 0});
        Run(1);
        // The previous heading is replaced after each frame, so the limit applies to a single
        // frame's turn and not to the total. The shortest-angle difference keeps a wrap past 360
        // from looking like a large turn.
        EXPECT_LE(std::fabs(engine::mathf::DeltaAngle(lastHeading, pet->heading)), 10.0f + 1e-4f);
        lastHeading = pet->heading;
    }
    const float distance = Vec3::Distance(pet->transform().position(), ownerObject->transform().position());
    // The pet's speed grows with distance as 8 * distance / 6, which matches the owner's 5 units
    // per second at 3.75. That leaves plenty of room below 6.5 for the changing offset.
    EXPECT_LT(distance, 6.5f) << "the pet keeps up with its owner";
    EXPECT_LT(pet->transform().position().y, ownerObject->transform().position().y) << "it trails behind";
}

}  // namespace

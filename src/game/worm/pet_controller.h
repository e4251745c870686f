#pragma once
// Pets: a little creature that trots after its owner.
//
// Character is anything a pet can follow (the player's worm head, a preview): a position, a
// forward axis (its up axis on the arena plane) and a speed. InitPet() creates the pet the player
// has equipped (the CUSTOMIZE choice; -1 = none) from the template "Pets/PET_1" … "Pets/PET_6"
// and shows it only while the character is shown.
//
// PetController keeps a spot `radiusBehindOwner` behind its owner, turned by a random angle of
// up to 90° either side and chosen anew every `offsetTimeDelay` seconds, and walks there along a
// straight path (PetNavAgent) at a speed that grows with its distance: full speed (the greater
// of the owner's and its own) at twice the radius, half speed at the radius. It turns toward
// where it walks by at most 10° a frame and plays its "Action" hop and "Run" trot on PetAnimator.
//
//   game::RegisterPetTemplates(world);
//   auto* character = head->AddComponent<game::Character>();
//   character->InitPet();

#include <map>
#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/core/animator_parameters.h"

namespace game {

class PetController;

enum class TypePet : int { PET_1 = 0, PET_2 = 1, PET_3 = 2, PET_4 = 3, PET_5 = 4, PET_6 = 5 };
inline constexpr int kPetTypeCount = 6;
// "PET_1" … "PET_6"; other ids give their number ("7").
std::string PetName(int id);
// "Pets/" followed by the name.
std::string PetTemplatePath(int id);
// Registers "Pets/PET_1" … "Pets/PET_6": a pet picture with its animation and controller.
void RegisterPetTemplates(engine::World& world);

// The pet's animation: a hop for the "Action" trigger, a trot while "Run" is set, a soft
// breathing when idle; it also faces the picture left or right.
class PetAnimator : public engine::Component, public AnimatorParameters {
public:
    static constexpr float kHopSeconds = 0.45f;
    static constexpr float kHopHeight = 0.45f;

    engine::Handle<engine::GameObject> body;  // the picture, a child of the pet

    void SetTrigger(std::string_view name) override;
    int GetInteger(std::string_view name) const override;
    void SetInteger(std::string_view name, int value) override;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Triggers fired so far, by name (what a test or a sound hook can watch).
    int TriggerCount(std::string_view name) const;
    void SetFacingRight(bool right) { facingRight_ = right; }
    bool FacingRight() const { return facingRight_; }

    void Update() override;

private:
    std::map<std::string, int, std::less<>> integers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> triggers_;
    float hopTime_ = -1;  // seconds into the current hop; < 0 none
    float clock_ = 0;
    bool facingRight_ = true;
};

// The pet's path to its target: a straight walk toward the destination, one frame at a time.
// It only plans: the pet reads nextPosition and moves itself.
struct PetNavAgent {
    engine::Vec3 destination{};
    engine::Vec3 nextPosition{};
    float speed = 0;
    bool updatePosition = true;
    bool updateRotation = true;

    void Warp(engine::Vec3 position) { nextPosition = destination = position; }
    // Advances nextPosition toward the destination by speed × dt (z is kept).
    void Step(float dt);
};

class Character : public engine::Component {
public:
    float Speed = 7;
    engine::Handle<PetController> pet;

    // The forward axis on the arena plane.
    engine::Vec3 Forward() const { return transform().up(); }
    // The equipped pet (the stored CUSTOMIZE id; -1 = none).
    void InitPet();
    // Pet `id` (-1 = none): an existing pet of another id is replaced.
    void InitPet(int id);

    void Update() override;  // a character on a worm runs at the worm's speed
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class PetController : public engine::Component {
public:
    static constexpr float kMaxTurnPerFrame = 10.0f;

    engine::Handle<PetAnimator> animator;
    PetNavAgent navMeshAgent;
    engine::Handle<Character> owner;
    int id = -1;
    float radiusBehindOwner = 3;
    engine::Handle<engine::GameObject> transPlayer;  // the owner's object
    float speed = 8;
    engine::Vec3 offsetLastPosition{};
    float offsetTimeDelay = 2;
    float offsetTimeCounter = 0;
    engine::Vec3 target{};
    float heading = 0;  // degrees, 0 = +y
    // The pet's own dice for its offsets: a pet is only looks, so it must not shift the draws the
    // match itself makes (food, bots) — a match plays the same with any pet or none. Seeded from
    // the id, so a replay still places the pet exactly.
    engine::Rng offsetRandom{0x5EED9E7ull};

    // The pet's id (read and set as one value; the engine's own Id() names the object).
    int GetId() const { return id; }
    void SetId(int value) {
        id = value;
        offsetRandom.Seed(0x5EED9E7ull + static_cast<std::uint64_t>(value));
    }
    // The greater of the owner's speed and the pet's.
    float Speed() const;
    PetAnimator* Animator() const { return animator.Get(); }

    void Awake() override;
    void Init(Character* player);
    void Update() override;

    // The offset for this frame: kept while the counter runs, else a new one (counter restarted).
    engine::Vec3 Offset(float dt);
    // The walking speed for a pet `distance` from its owner.
    float AgentSpeed(float distance) const;
};

}  // namespace game

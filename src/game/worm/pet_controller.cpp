/*
 * Builds the pet objects, animates their pictures and makes them walk behind a character. The
 * registered templates put a PetAnimator and a PetController on one root object, and
 * Character::InitPet instantiates one, numbers it, then hands itself over as owner. From then on
 * the pet pulls what it needs through handles: each frame PetController reads the owner's
 * position, facing and speed, lets PetNavAgent plan a step, moves its own transform and passes the
 * running flag and facing to PetAnimator. The pet is a separate object from its owner, so
 * Character has to show, hide and destroy it explicitly.
 */
#include "game/worm/pet_controller.h"

#include <cmath>
#include <string>

#include "content/art/art_cache.h"
#include "content/art/wardrobe.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "game/core/character_animator_hashed_key.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/worm/mass_manager.h"
#include "game/worm/vector_ulti.h"

namespace game {

namespace {

constexpr int kPetTexSize = 128;
constexpr float kPetWorldHeight = 1.35f;  // a little taller than a worm's head

std::string_view ActionName() { return ToString(CharacterAction::Action); }
std::string_view RunName() { return ToString(CharacterAction::Run); }

engine::Sprite PetSprite(int id) {
    const auto kind = static_cast<content::art::PetKind>(id);
    // The key is both the texture's cache name and the request handed to MakeArt, so a change to
    // its format affects both uses. The size is part of it, so another size gets its own texture.
    const std::string key = "pet:" + std::string(content::art::PetName(kind)) + ":" + std::to_string(kPetTexSize);
    engine::TextureId texture = engine::Textures::Find(key);
    if (!texture) texture = engine::Textures::Add(content::art::MakeArt(key), key);
    // 128 / 1.35 is about 94.8 pixels per world unit, which makes the picture 1.35 units tall.
    return engine::Sprite::FromTexture(texture, static_cast<float>(kPetTexSize) / kPetWorldHeight);
}

// The picture and the shadow are separate children: PetAnimator moves and squashes the body alone,
// so the shadow stays on the ground during a hop. Sorting order 19 against 20 draws the shadow
// beneath the body.
engine::GameObject* BuildPet(engine::World& world, engine::Transform* parent, int id) {
    engine::GameObject* root = world.CreateGameObject(PetName(id), parent);
    engine::GameObject* shadow = world.CreateGameObject("Shadow", &root->transform());
    auto* shadowSprite = shadow->AddComponent<engine::SpriteRenderer>();
    shadowSprite->sprite = engine::Sprite::FromTexture(engine::SoftDotTexture(), 64);
    shadowSprite->color = {0.02f, 0.03f, 0.1f, 0.35f};
    shadowSprite->SetSortingLayer("Worm");
    shadowSprite->sortingOrder = 19;
    shadow->transform().SetLocalPosition({0, -kPetWorldHeight * 0.42f, 0});
    shadow->transform().SetLocalScale({1.1f, 0.45f, 1});

    engine::GameObject* body = world.CreateGameObject("Body", &root->transform());
    auto* sprite = body->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = PetSprite(id);
    sprite->SetSortingLayer("Worm");
    sprite->sortingOrder = 20;

    auto* animator = root->AddComponent<PetAnimator>();
    animator->body = body;
    auto* pet = root->AddComponent<PetController>();
    pet->animator = animator;
    pet->SetId(id);
    return root;
}

}  // namespace

// Ids count from 0 but names from 1: id 0 gives "PET_1" and id 5 "PET_6", while ids outside the
// range, such as -1, give the bare number.
std::string PetName(int id) {
    if (id >= 0 && id < kPetTypeCount) return "PET_" + std::to_string(id + 1);
    return std::to_string(id);
}

std::string PetTemplatePath(int id) { return "Pets/" + PetName(id); }

void RegisterPetTemplates(engine::World& world) {
    for (int id = 0; id < kPetTypeCount; ++id)
        world.templates().Register(PetTemplatePath(id), [id](engine::World& w, engine::Transform* parent) {
            // The id is captured by value because this runs at instantiation, after the loop
            // variable is gone.
            return BuildPet(w, parent, id);
        });
}

// --- PetAnimator ------------------------------------------------------------------------------

void PetAnimator::SetTrigger(std::string_view name) {
    // The maps compare with std::less<>, so a string_view is looked up directly and a std::string
    // is built just for the first insertion.
    auto it = triggers_.find(name);
    if (it == triggers_.end())
        triggers_.emplace(std::string(name), 1);
    else
        ++it->second;
    // Every name is counted, but this one also starts the hop; firing it again in mid-hop restarts
    // the hop from the ground.
    if (name == ActionName()) hopTime_ = 0;
}

int PetAnimator::TriggerCount(std::string_view name) const {
    auto it = triggers_.find(name);
    return it == triggers_.end() ? 0 : it->second;
}

int PetAnimator::GetInteger(std::string_view name) const {
    auto it = integers_.find(name);
    return it == integers_.end() ? 0 : it->second;
}

void PetAnimator::SetInteger(std::string_view name, int value) {
    auto it = integers_.find(name);
    if (it == integers_.end())
        integers_.emplace(std::string(name), value);
    else
        it->second = value;
}

void PetAnimator::SetBool(std::string_view name, bool value) {
    auto it = bools_.find(name);
    if (it == bools_.end())
        bools_.emplace(std::string(name), value);
    else
        it->second = value;
}

bool PetAnimator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// A running hop takes precedence over the trot, and the trot over breathing. Both timers advance
// even when there is no picture to pose.
void PetAnimator::Update() {
    const float dt = engine::Time::DeltaTime();
    clock_ += dt;
    float lift = 0, tilt = 0, sx = 1, sy = 1;
    if (hopTime_ >= 0) {
        // The "Action" hop: up and down with a squash on take-off and landing.
        hopTime_ += dt;
        const float p = hopTime_ / kHopSeconds;
        if (p >= 1) {
            // On this last frame lift, tilt and scale keep their neutral defaults, so the picture
            // lands at rest before the trot or breathing takes over.
            hopTime_ = -1;
        } else {
            lift = std::sin(engine::kPi * p) * kHopHeight;
            // The cosine runs a full turn per hop: at p = 0 the scale is 1.12 wide by 0.88 high,
            // at the top (p = 0.5) 0.88 by 1.12, and on landing squashed again.
            const float squash = 0.12f * std::cos(2 * engine::kPi * p);
            sx = 1 + squash;
            sy = 1 - squash;
        }
    } else if (GetBool(RunName())) {
        // The trot: a quick bob and a rocking tilt.
        const float s = std::sin(clock_ * 14.0f);
        // The absolute value gives two bobs for each full left-right rock, one per side.
        lift = std::fabs(s) * 0.12f;
        tilt = s * 7.0f;
    } else {
        // Idle: breathing.
        sy = 1 + 0.035f * std::sin(clock_ * 3.0f);
        sx = 2 - sy;
    }
    engine::GameObject* picture = body.Get();
    if (!picture) return;
    picture->transform().SetLocalPosition({0, lift, 0});
    // The tilt is mirrored along with the flipped sprite, so the pet rocks the same way relative
    // to its facing.
    picture->transform().SetLocalZAngle(facingRight_ ? -tilt : tilt);
    picture->transform().SetLocalScale({sx, sy, 1});
    if (auto* sprite = picture->GetComponent<engine::SpriteRenderer>()) sprite->flipX = !facingRight_;
}

// --- PetNavAgent ---------------------------------------------------------------------------------

void PetNavAgent::Step(float dt) {
    engine::Vec2 from{nextPosition.x, nextPosition.y};
    const engine::Vec2 to{destination.x, destination.y};
    const engine::Vec2 d = to - from;
    const float dist = d.Magnitude();
    const float step = std::max(0.0f, speed) * std::max(0.0f, dt);
    // Landing exactly on the target when it is within reach prevents overshoot and avoids dividing
    // by a zero distance. With speed 8, dt 0.25 and 5 units to go, the step is 2 and the move is d
    // * 0.4.
    from = dist <= step || dist <= 0 ? to : from + d * (step / dist);
    nextPosition = {from.x, from.y, nextPosition.z};
}

// --- Character -----------------------------------------------------------------------------------

void Character::InitPet() {
    // Stays -1 without a GameManager, which removes any current pet.
    int id = -1;
    if (const GameManager* gm = GameManager::Instance())
        id = gm->PlayerDataManager().GetIdEquipSkin(TypeEquipment::CUSTOMIZE);
    InitPet(id);
}

void Character::InitPet(int id) {
    PetController* current = pet.Get();
    if (current && current->GetId() == id) return;
    // The old pet goes before the new one is made, so if the template fails the character is left
    // without a pet.
    if (current) {
        world().Destroy(current->gameObject());
        pet.Reset();
    }
    if (id < 0) return;
    engine::GameObject* object = world().templates().Instantiate(PetTemplatePath(id));
    PetController* created = object ? object->GetComponent<PetController>() : nullptr;
    if (!created) {
        if (object) {
            engine::Log::Error("The pet template '" + PetTemplatePath(id) + "' has no PetController");
            world().Destroy(object);
        }
        return;
    }
    // The id must be set before Init, because SetId seeds the dice from which Init draws the first
    // offset.
    created->SetId(id);
    created->Init(this);
    pet = created;
    // A pet created for a hidden character starts hidden; OnEnable shows it later.
    object->SetActive(isActiveAndEnabled());
}

void Character::Update() {
    // Without a MassManager on the parent, Speed keeps whatever value it was given.
    if (engine::Transform* parent = transform().parent())
        if (const MassManager* mass = parent->gameObject()->GetComponent<MassManager>()) Speed = mass->Velocity();
}

void Character::OnEnable() {
    if (PetController* p = pet.Get()) p->gameObject()->SetActive(true);
}

void Character::OnDisable() {
    if (PetController* p = pet.Get()) p->gameObject()->SetActive(false);
}

void Character::OnDestroy() {
    if (PetController* p = pet.Get()) world().Destroy(p->gameObject());
}

// --- PetController ---------------------------------------------------------------------------------

void PetController::Awake() {
    // The path only plans: the pet moves and turns itself.
    navMeshAgent.updatePosition = false;
    navMeshAgent.updateRotation = false;
    if (!animator) animator = GetComponent<PetAnimator>();
}

float PetController::Speed() const {
    const Character* o = owner.Get();
    return std::max(o ? o->Speed : 0.0f, speed);
}

float PetController::AgentSpeed(float distance) const {
    // Guards the division below. There is no upper limit: with radius 3 and speed 8, a pet 12
    // units away walks at 16, so a straggler catches up.
    if (radiusBehindOwner <= 0) return Speed();
    return Speed() * (distance / (2 * radiusBehindOwner));
}

engine::Vec3 PetController::Offset(float dt) {
    // The counter starts at 0, so the first call draws an offset. Between draws the offset is
    // fixed in world directions and does not swing round when the owner turns.
    if (offsetTimeCounter > 0) {
        offsetTimeCounter -= dt;
        return offsetLastPosition;
    }
    offsetTimeCounter = offsetTimeDelay;
    const Character* o = owner.Get();
    const engine::Vec3 forward = o ? o->Forward() : engine::Vec3{0, 1, 0};
    // The spot straight behind the owner, swung up to 90° to either side. The arena plane is
    // x-y: it stands in for the x-z plane of the angle helpers.
    const float behind = VectorUlti::GetAngleFromVector({-forward.x, 0, -forward.y});
    const float angle = behind + static_cast<float>(offsetRandom.Range(-90, 90));
    const engine::Vec3 dir3 = VectorUlti::GetVectorFromAngle(angle);
    engine::Vec2 dir = VectorUlti::ToVectorXZ(dir3);
    // Normalising keeps the spot exactly one radius away; a zero direction falls back to straight
    // down.
    dir = dir.Magnitude() > 0 ? dir / dir.Magnitude() : engine::Vec2{0, -1};
    offsetLastPosition = {dir.x * radiusBehindOwner, dir.y * radiusBehindOwner, 0};
    return offsetLastPosition;
}

void PetController::Init(Character* player) {
    if (!player) {
        engine::Log::Warning("A pet was given no owner to follow");
        return;
    }
    transPlayer = player->gameObject();
    owner = player;
    // A dt of 0 uses up no waiting time. Starting at the offset spot, with the agent warped there
    // too, spares the pet a walk from where it was instantiated.
    const engine::Vec3 offset = Offset(0);
    const engine::Vec3 ownerPos = player->transform().position();
    const engine::Vec3 start{ownerPos.x + offset.x, ownerPos.y + offset.y, transform().position().z};
    transform().SetPosition(start);
    navMeshAgent.Warp(start);
    if (PetAnimator* a = animator.Get()) a->SetTrigger(ActionName());
}

void PetController::Update() {
    Character* o = owner.Get();
    engine::GameObject* ownerObject = transPlayer.Get();
    if (!o || !ownerObject) return;
    // Returning here also pauses the offset countdown while a level loads.
    if (const GameManager* gm = GameManager::Instance(); gm && gm->IsLevelLoading()) return;
    const float dt = engine::Time::DeltaTime();
    const engine::Vec3 offset = Offset(dt);
    const engine::Vec3 ownerPos = ownerObject->transform().position();
    const engine::Vec3 current = transform().position();
    target = {ownerPos.x + offset.x, ownerPos.y + offset.y, current.z};
    navMeshAgent.destination = target;
    // Measured to the owner, not to the target spot, as AgentSpeed expects.
    const float distance = engine::Vec2::Distance({ownerPos.x, ownerPos.y}, {current.x, current.y});
    navMeshAgent.speed = AgentSpeed(distance);
    // The transform is the authority: the agent restarts from it each frame, so a pet moved by
    // other code carries on from its new place.
    navMeshAgent.nextPosition = current;
    navMeshAgent.Step(dt);
    const engine::Vec3 next = navMeshAgent.nextPosition;
    const engine::Vec2 move{next.x - current.x, next.y - current.y};
    const bool running = move.SqrMagnitude() > 0;
    if (PetAnimator* a = animator.Get()) a->SetBool(RunName(), running);
    if (running) {
        // Angles are counter-clockwise from +y: moving along +x gives -90, along -x gives 90.
        const float want = -std::atan2(move.x, move.y) * engine::kRad2Deg;
        const float d = engine::mathf::DeltaAngle(heading, want);
        // The limit is per frame, so a half turn takes 18 frames. It delays the change of facing,
        // not the walk itself.
        heading += std::fabs(d) <= kMaxTurnPerFrame ? d : (d > 0 ? kMaxTurnPerFrame : -kMaxTurnPerFrame);
        // An upright picture on a flat arena: the heading shows as facing left or right.
        if (PetAnimator* a = animator.Get()) {
            const float side = -std::sin(heading * engine::kDeg2Rad);
            // Heading -90 gives side 1 (right). Within about 5.7° of straight up or down the last
            // facing is kept, so the picture does not flicker between sides.
            if (std::fabs(side) > 0.1f) a->SetFacingRight(side > 0);
        }
    }
    transform().SetPosition(next);
}

}  // namespace game

#include "game/worm/cascader_rotate.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/worm/mass_manager.h"
#include "game/worm/worm_manager.h"
#include "game/worm/worm_template.h"

namespace game {

void CascaderRotate::Start() {
    if (massManager) return;
    if (MassManager* m = gameObject()->GetComponentInParent<MassManager>())
        massManager = m;
    else
        engine::Log::Warning("CascaderRotate '" + std::string(name()) + "' has no worm chain to move");
}

void CascaderRotate::Update() {
    timeSine = std::sin(engine::Time::TimeSinceStart() * timeSpeed) * 0.6f + 1.0f;
    // The screen's normal is the z axis: a turn in the arena plane.
    transform().SetZAngle(transform().ZAngle() + angularVel * timeSine * engine::Time::DeltaTime());
    if (MassManager* m = massManager.Get()) {
        m->Move();
        m->FollowHead();
    }
}

engine::GameObject* BuildLobbyWorm(engine::World& world, engine::Transform* parent, engine::Vec3 centre) {
    engine::GameObject* root = world.templates().Instantiate(WormTemplates::kBot, parent);
    if (!root) return nullptr;
    root->name = "LobbyWorm";
    WormManager* worm = root->GetComponent<WormManager>();
    if (!worm || !worm->Head()) {
        engine::Log::Error("The lobby worm's template has no worm on it");
        return root;
    }
    // The head starts on the right of its circle heading up (it turns counter-clockwise), and
    // the body lies along the circle behind it, so no heap of segments is left at the start.
    MassManager& m = *worm->massManager;
    const float radius = m.velocity / (CascaderRotate{}.angularVel * engine::kDeg2Rad);
    worm->SpawnAt(centre + engine::Vec3{radius, 0, 0}, engine::Quat::Identity());
    const float spacing = m.Spacing();
    for (int k = 0; k < m.massCount; ++k) {
        const float a = -static_cast<float>(k) * spacing / radius;
        const engine::Vec3 p{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z};
        m.massPoses[static_cast<std::size_t>(k)] = p;
        engine::Transform* segment = m.massList[static_cast<std::size_t>(k)];
        segment->SetPosition(p);
        segment->SetZAngle(a * engine::kRad2Deg);  // up along the circle, toward the head
    }
    m.RefreshLine();
    // It wears what the player has equipped, with the plain white outline.
    int skin = 0, flag = 0, mask = 0;
    if (const GameManager* gm = GameManager::Instance()) {
        const PlayerDataManager& data = gm->PlayerDataManager();
        skin = data.GetIdEquipSkin(TypeEquipment::SKIN);
        flag = data.GetIdEquipSkin(TypeEquipment::FLAG);
        mask = data.GetIdEquipSkin(TypeEquipment::MASK);
    }
    worm->EquipWardrobe(skin, flag, mask);
    worm->Head()->gameObject()->AddComponent<CascaderRotate>()->massManager = worm->massManager;
    return root;
}

}  // namespace game

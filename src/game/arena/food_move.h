#pragma once
// FoodMove: a food piece flying to the head whose food detector ("MagneticField", head child 4)
// it entered. It stops where it is when any of its trigger contacts ends, when the head is no
// longer active, or when the piece is enabled or disabled (recycled). The head eats it when it
// reaches the head's own trigger.

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/physics2d.h"

namespace game {

class FoodMove : public engine::Component {
public:
    static constexpr float kAttractedScale = 0.8f;

    // Flight speed toward the head, units per second (faster than a boosting head).
    float velocity = 20;
    // Being attracted.
    bool IsTrigger = false;
    // The head it flies to.
    engine::Handle<engine::GameObject> headTransform;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    void StopAttraction();
};

}  // namespace game

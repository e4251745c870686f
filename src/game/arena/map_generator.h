#pragma once
// MapGenerator: places one obstacle on each site when an Endless, Time or Treasure match starts.
// The obstacles are children of their sites, so hiding the generator's object (by day) hides
// them all. Placing happens once per level: a second Init does nothing.

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"

namespace game {

class MapGenerator : public engine::Component {
public:
    // Obstacle templates; each site takes one uniformly.
    std::vector<std::string> Obstacles;
    // The obstacle sites.
    std::vector<engine::Handle<engine::GameObject>> Points;
    bool RandomRotation = true;

    MapGenerator();

    void Init();
    bool IsPlaced() const { return placed_; }

private:
    bool placed_ = false;
};

}  // namespace game

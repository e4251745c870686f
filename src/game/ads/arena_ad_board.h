#pragma once
// ArenaAdBoard: places one of two in-arena ad boards (60 % the first, 40 % the second) where the
// level canvas's seventh child shows on screen. Wired from the scene configuration.

#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"

namespace game {

class ArenaAdBoard : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> listAds;

    void SetupAd();
    void DisableAllAds();
};

}  // namespace game

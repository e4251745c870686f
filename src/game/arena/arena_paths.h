#pragma once
// Template paths of the arena items, shared by the spawners' defaults and the templates that
// register them (game/arena/arena_templates.h).

#include <string>
#include <string_view>

namespace game::arena_paths {

inline constexpr std::string_view kCoin = "Arena/Coin";
inline constexpr std::string_view kSpeed = "Arena/Speed";
inline constexpr std::string_view kMagnet = "Arena/Magnet";
inline constexpr std::string_view kZoom = "Arena/Zoom";
inline constexpr std::string_view kX2 = "Arena/x2";
inline constexpr std::string_view kChest = "Arena/Chest";
inline constexpr int kFoodSets = 3;
inline constexpr int kFoodPerSet = 9;
inline constexpr int kObstacleKinds = 6;

// "Arena/Food/<set>/<piece>".
inline std::string Food(int set, int piece) {
    return "Arena/Food/" + std::to_string(set) + "/" + std::to_string(piece);
}
// "Arena/Obstacle/<n>".
inline std::string Obstacle(int n) { return "Arena/Obstacle/" + std::to_string(n); }

}  // namespace game::arena_paths

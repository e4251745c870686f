#pragma once
// Sorting layers of the world renderer, drawn in list order (later layers on top):
//   Background, Default, Food, Worm, Effects, Foreground
// A renderer keeps the layer as its value (position in the list); within a layer the sorting
// order decides, then the order in which the renderers were enabled.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
public:
    static constexpr int kBackground = 0;
    static constexpr int kDefault = 1;
    static constexpr int kFood = 2;
    static constexpr int kWorm = 3;
    static constexpr int kEffects = 4;
    static constexpr int kForeground = 5;

    // Layer value of a name; unknown names log once and give Default.
    static int ValueOf(std::string_view name);
    // Name of a layer value ("" when out of range).
    static std::string_view NameOf(int value);
    static int Count();
    // Replaces the list (a game with other layers); an empty list restores the defaults.
    static void SetLayers(std::vector<std::string> names);
};

}  // namespace engine

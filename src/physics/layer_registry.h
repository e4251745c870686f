#pragma once
// Layer names and the collision matrix.
//
// A layer is an index 0..31. Five names exist from the start; more are added by name (for
// example a food detector layer). The matrix is symmetric and starts with every pair
// touching; the game switches off the pairs it never wants to hear about (body against body,
// food against food), which also keeps them out of the contact search.

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "physics/types.h"

namespace physics {

class LayerRegistry {
public:
    static constexpr int kMaxLayers = 32;
    static constexpr int kDefault = 0;
    static constexpr int kHead = 1;
    static constexpr int kMass = 2;
    static constexpr int kBound = 3;
    static constexpr int kConsumable = 4;

    LayerRegistry();

    // Index of `name`, adding it in the first free slot when it is new. Empty when the name is
    // empty or all 32 layers are taken (logged).
    std::optional<int> Add(std::string_view name);
    std::optional<int> Find(std::string_view name) const;
    // Name of a layer; empty for an unnamed or out-of-range index.
    std::string_view Name(int layer) const;

    // Mask of the named layers; unknown names are logged and left out.
    LayerMask MaskOf(std::initializer_list<std::string_view> names) const;

    // Symmetric: SetCollision(a, b, x) also sets (b, a). Out-of-range indices are logged.
    void SetCollision(int a, int b, bool touch);
    bool Collides(int a, int b) const;
    // Layers that touch `layer`.
    LayerMask CollisionMask(int layer) const;

private:
    static bool InRange(int layer) { return layer >= 0 && layer < kMaxLayers; }

    std::array<std::string, kMaxLayers> names_;
    std::array<uint32_t, kMaxLayers> matrix_{};
};

}  // namespace physics

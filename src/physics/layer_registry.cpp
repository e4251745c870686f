/*
 * Keeps up to 32 layer names in fixed slots and, per layer, a 32-bit row saying which layers it
 * touches. An empty name marks a free slot, so adding and looking up both scan the names, while
 * the collision calls work on indices alone.
 */
#include "physics/layer_registry.h"

#include <string>

#include "engine/log.h"

namespace physics {

LayerRegistry::LayerRegistry() {
    names_[kDefault] = "Default";
    names_[kHead] = "Head";
    names_[kMass] = "Mass";
    names_[kBound] = "Bound";
    names_[kConsumable] = "Consumable";
    // Unnamed slots start with all bits set too, so a layer added later touches every layer until
    // a pair is switched off.
    matrix_.fill(0xFFFFFFFFu);
}

std::optional<int> LayerRegistry::Add(std::string_view name) {
    if (name.empty()) {
        engine::Log::Warning("physics: a layer needs a name; nothing added");
        return std::nullopt;
    }
    // Adding a known name again returns its index and uses up no second slot.
    if (auto existing = Find(name)) return existing;
    for (int i = 0; i < kMaxLayers; ++i) {
        if (names_[i].empty()) {
            names_[i] = std::string(name);
            return i;
        }
    }
    engine::Log::Error("physics: all 32 layers are in use; layer '" + std::string(name) + "' not added");
    return std::nullopt;
}

std::optional<int> LayerRegistry::Find(std::string_view name) const {
    // Without this test an empty name would match the first free slot.
    if (name.empty()) return std::nullopt;
    for (int i = 0; i < kMaxLayers; ++i)
        if (names_[i] == name) return i;
    return std::nullopt;
}

std::string_view LayerRegistry::Name(int layer) const {
    // The view points into the registry's own string, so it must not outlive the registry.
    return InRange(layer) ? std::string_view(names_[layer]) : std::string_view();
}

LayerMask LayerRegistry::MaskOf(std::initializer_list<std::string_view> names) const {
    LayerMask mask;
    for (std::string_view name : names) {
        if (auto index = Find(name)) {
            mask = mask | LayerMask::Of(*index);
        } else {
            engine::Log::Warning("physics: unknown layer '" + std::string(name) + "' left out of a mask");
        }
    }
    return mask;
}

void LayerRegistry::SetCollision(int a, int b, bool touch) {
    if (!InRange(a) || !InRange(b)) {
        engine::Log::Warning("physics: layer pair (" + std::to_string(a) + ", " + std::to_string(b) +
                             ") is out of range 0..31; collision matrix unchanged");
        return;
    }
    // Both rows change because Collides reads only row a: switching off (1, 2) clears bit 2 in row
    // 1 and bit 1 in row 2.
    const uint32_t bitA = 1u << a;
    const uint32_t bitB = 1u << b;
    if (touch) {
        matrix_[a] |= bitB;
        matrix_[b] |= bitA;
    } else {
        matrix_[a] &= ~bitB;
        matrix_[b] &= ~bitA;
    }
}

// The range checks come first, as shifting a 32-bit value by 32 or more, or by a negative count,
// is undefined.
bool LayerRegistry::Collides(int a, int b) const { return InRange(a) && InRange(b) && (matrix_[a] & (1u << b)) != 0; }

LayerMask LayerRegistry::CollisionMask(int layer) const {
    return InRange(layer) ? LayerMask{matrix_[layer]} : LayerMask::None();
}

}  // namespace physics

#pragma once
// Animation parameter keys of the pets and the shop previews, hashed once per action.
//
//   animator.SetTrigger(CharacterAnimatorHashedKey::ToAnimatorHashedKey(CharacterAction::Action));
//
// The key of an action is the 32-bit FNV-1a hash of its name ("Action", "Run"), the hash the
// animation parameters are looked up by; it is computed on the first request and cached.

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace game {

// Animation parameters of characters, by the name the animation controller knows them under.
enum class CharacterAction : int { Action = 0, Run = 1 };

constexpr std::string_view ToString(CharacterAction action) {
    switch (action) {
        case CharacterAction::Action: return "Action";
        case CharacterAction::Run: return "Run";
    }
    return {};
}

// Hash of an animation parameter name.
constexpr int AnimatorParameterHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

class CharacterAnimatorHashedKey {
public:
    static int ToAnimatorHashedKey(CharacterAction action) {
        auto it = cache_.find(action);
        if (it != cache_.end()) return it->second;
        int key = AnimatorParameterHash(ToString(action));
        cache_.emplace(action, key);
        return key;
    }
    static std::size_t CachedCount() { return cache_.size(); }

private:
    static inline std::unordered_map<CharacterAction, int> cache_;
};

}  // namespace game

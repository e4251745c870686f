/*
 * Maps layer names to their positions in one shared, replaceable list. Lookups are linear and
 * case-sensitive.
 */
#include "engine/render/sorting_layer.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {
namespace {
std::vector<std::string> DefaultLayers() { return {"Background", "Default", "Food", "Worm", "Effects", "Foreground"}; }
struct State {
    std::vector<std::string> names = DefaultLayers();
    std::vector<std::string> reported;  // unknown names already logged
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int SortingLayer::ValueOf(std::string_view name) {
    State& s = S();
    for (std::size_t i = 0; i < s.names.size(); ++i)
        if (s.names[i] == name) return static_cast<int>(i);
    // Remembering the name keeps a lookup repeated every frame from flooding the log.
    if (std::find(s.reported.begin(), s.reported.end(), name) == s.reported.end()) {
        s.reported.emplace_back(name);
        Log::Warning("Unknown sorting layer '" + std::string(name) + "': drawn in 'Default'");
    }
    // A replaced list may lack "Default"; the first layer then stands in.
    int fallback = 0;
    for (std::size_t i = 0; i < s.names.size(); ++i)
        if (s.names[i] == "Default") fallback = static_cast<int>(i);
    return fallback;
}

// The view points into the stored list, so it must not be kept across SetLayers.
std::string_view SortingLayer::NameOf(int value) {
    State& s = S();
    if (value < 0 || value >= static_cast<int>(s.names.size())) return {};
    return s.names[static_cast<std::size_t>(value)];
}

int SortingLayer::Count() { return static_cast<int>(S().names.size()); }

void SortingLayer::SetLayers(std::vector<std::string> names) {
    S().names = names.empty() ? DefaultLayers() : std::move(names);
    // A name unknown to the old list may be reported again for the new one. Values handed out
    // earlier are not remapped.
    S().reported.clear();
}

}  // namespace engine

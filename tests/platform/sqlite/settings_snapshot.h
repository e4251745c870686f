#pragma once
// Everything a settings store holds, as comparable text ("i:3", "f:0x3f800000", "s:coins"),
// so tests can check a whole store against what it should hold, types included.

#include <bit>
#include <climits>
#include <cstdint>
#include <map>
#include <string>

#include "engine/settings_store.h"

namespace platform::testing {

using Snapshot = std::map<std::string, std::string>;

inline Snapshot TakeSnapshot(const engine::SettingsStore& store) {
    Snapshot snapshot;
    for (const std::string& key : store.Keys()) {
        // A value of another type reads as the default, so two different defaults tell the type.
        if (store.GetInt(key, INT_MIN) == store.GetInt(key, INT_MAX)) {
            snapshot[key] = "i:" + std::to_string(store.GetInt(key));
        } else if (store.GetString(key, "\x01") == store.GetString(key, "\x02")) {
            snapshot[key] = "s:" + store.GetString(key);
        } else {
            // Floats by bit pattern, so NaN and -0 compare exactly.
            snapshot[key] = "f:" + std::to_string(std::bit_cast<std::uint32_t>(store.GetFloat(key)));
        }
    }
    return snapshot;
}

}  // namespace platform::testing

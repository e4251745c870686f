#pragma once
// The persistent key-value store of player progress (ints, floats, strings).
//
// Every write is durable when the call returns: nothing is batched, so a crash
// or a kill never loses an acknowledged write. The game reaches the store
// through `Prefs`, which points at one backend (SQLite in the app, memory in
// tests).

#include <memory>
#include <string>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    // The same as GetString, written into `out` (which keeps its capacity): a value read often,
    // such as in the middle of a match, costs no allocation in a store that keeps its values.
    virtual void CopyString(std::string_view key, std::string& out, std::string_view defaultValue = {}) const {
        out = GetString(key, defaultValue);
    }
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // Several ints written as one change: after a crash or a kill either all of them are stored or
    // none (a purchase takes the gold and grants the item together). A store that writes each
    // value at once on its own may write them one by one.
    virtual void SetInts(std::span<const std::pair<std::string, int>> values) {
        for (const auto& [key, value] : values) SetInt(key, value);
    }
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Every stored key, sorted (reports and tests).
    virtual std::vector<std::string> Keys() const = 0;
};

// Keeps everything in memory; used by tests and headless benchmarks.
class MemorySettingsStore;
std::unique_ptr<SettingsStore> MakeMemorySettingsStore();

// The store the game uses. Reading a value of another type than it was
// written with gives the default (an int key read as a string is "not set").
class Prefs {
public:
    static void SetStore(SettingsStore* store);
    static SettingsStore& Store();

    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void CopyString(std::string_view key, std::string& out, std::string_view defaultValue = {}) {
        Store().CopyString(key, out, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static void SetInts(std::span<const std::pair<std::string, int>> values) { Store().SetInts(values); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
};

}  // namespace engine

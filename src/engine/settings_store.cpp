/*
 * Keeps settings in a sorted in-memory map and routes the game's `Prefs` calls to the store in
 * use. Setters go through `Slot`, which finds or makes the entry, and getters give the caller's
 * default when the key is missing or holds another type. `Prefs::Store` picks the store on each
 * call: the one passed to `SetStore`, or a process-wide memory store while none is set.
 */
#include "engine/settings_store.h"

#include <map>
#include <variant>

#include "engine/log.h"

namespace engine {

class MemorySettingsStore final : public SettingsStore {
public:
    // Types are not converted: after `SetFloat("x", 1.5f)`, `GetInt("x", 3)` returns 3, though
    // `HasKey("x")` is true.
    int GetInt(std::string_view key, int defaultValue) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return defaultValue;
        if (const int* v = std::get_if<int>(&it->second)) return *v;
        return defaultValue;
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return defaultValue;
        if (const float* v = std::get_if<float>(&it->second)) return *v;
        return defaultValue;
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::string(defaultValue);
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
        return std::string(defaultValue);
    }
    // Assigns the stored string straight into `out`, without the temporary that the base version
    // gets from `GetString`.
    void CopyString(std::string_view key, std::string& out, std::string_view defaultValue) const override {
        auto it = values_.find(key);
        const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
        if (v)
            out.assign(*v);
        else
            out.assign(defaultValue);
    }
    void SetInt(std::string_view key, int value) override { Slot(key) = value; }
    void SetFloat(std::string_view key, float value) override { Slot(key) = value; }
    void SetString(std::string_view key, std::string_view value) override {
        Value& slot = Slot(key);
        // A string rewritten in place keeps its capacity.
        if (std::string* text = std::get_if<std::string>(&slot))
            text->assign(value);
        else
            slot = std::string(value);
    }
    bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    void DeleteKey(std::string_view key) override {
        auto it = values_.find(key);
        if (it != values_.end()) values_.erase(it);
    }
    void DeleteAll() override { values_.clear(); }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        keys.reserve(values_.size());
        for (const auto& [k, v] : values_) keys.push_back(k);
        return keys;
    }

private:
    using Value = std::variant<int, float, std::string>;

    // The key's value, made (as int 0) when missing; a key already stored costs no allocation.
    Value& Slot(std::string_view key) {
        auto it = values_.find(key);
        if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
        return it->second;
    }

    // `std::less<>` lets `find` compare a `string_view` directly, without building a
    // `std::string`; the map's order is what makes `Keys` sorted.
    std::map<std::string, Value, std::less<>> values_;
};

std::unique_ptr<SettingsStore> MakeMemorySettingsStore() { return std::make_unique<MemorySettingsStore>(); }

namespace {
SettingsStore*& CurrentStore() {
    static SettingsStore* store = nullptr;
    return store;
}
}  // namespace

// The pointer is not owned, so the store must outlive its use through `Prefs`; null brings back
// the memory fallback.
void Prefs::SetStore(SettingsStore* store) { CurrentStore() = store; }

// The fallback is made on first need and then kept: its values reappear if the store is set to
// null again, and are not copied into a store set later.
SettingsStore& Prefs::Store() {
    if (!CurrentStore()) {
        // A game without a configured store still runs; progress just is not kept.
        static std::unique_ptr<SettingsStore> fallback = MakeMemorySettingsStore();
        static bool warned = false;
        if (!warned) {
            Log::Warning("Prefs: no settings store configured, keeping values in memory");
            warned = true;
        }
        return *fallback;
    }
    return *CurrentStore();
}

}  // namespace engine

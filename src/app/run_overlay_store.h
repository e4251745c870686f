#pragma once
// A settings store that keeps a few keys to this run: reads of those keys see what the run set,
// writes to them never reach the player's store underneath. Every other key goes straight
// through. `--level N` plays a level without touching the stored level record or the highest
// level reached, so trying a level never changes a player's progress.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings_store.h"

namespace app {

class RunOverlayStore final : public engine::SettingsStore {
public:
    RunOverlayStore(engine::SettingsStore& base, std::vector<std::string> ownKeys);

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;

private:
    bool Owns(std::string_view key) const { return own_.find(key) != own_.end(); }
    // An owned key this run has not set or deleted still reads as the player's value.
    bool FallsThrough(std::string_view key) const { return !run_->HasKey(key) && deleted_.find(key) == deleted_.end(); }

    engine::SettingsStore& base_;
    std::set<std::string, std::less<>> own_;
    std::set<std::string, std::less<>> deleted_;
    std::unique_ptr<engine::SettingsStore> run_;
};

}  // namespace app

/*
 * Layers a memory store over a base settings store for a chosen set of own keys. Writes and single
 * deletes of those keys stay in memory, while other keys go straight to the base. Reads of an own
 * key use the base only while it falls through.
 */
#include "app/run_overlay_store.h"

#include <algorithm>

namespace app {

RunOverlayStore::RunOverlayStore(engine::SettingsStore& base, std::vector<std::string> ownKeys)
    : base_(base), own_(ownKeys.begin(), ownKeys.end()), run_(engine::MakeMemorySettingsStore()) {}

int RunOverlayStore::GetInt(std::string_view key, int defaultValue) const {
    if (!Owns(key)) return base_.GetInt(key, defaultValue);
    // Once the key no longer falls through, run_ alone answers, so the base's value cannot show up
    // in place of defaultValue.
    return FallsThrough(key) ? base_.GetInt(key, defaultValue) : run_->GetInt(key, defaultValue);
}

float RunOverlayStore::GetFloat(std::string_view key, float defaultValue) const {
    if (!Owns(key)) return base_.GetFloat(key, defaultValue);
    return FallsThrough(key) ? base_.GetFloat(key, defaultValue) : run_->GetFloat(key, defaultValue);
}

std::string RunOverlayStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!Owns(key)) return base_.GetString(key, defaultValue);
    return FallsThrough(key) ? base_.GetString(key, defaultValue) : run_->GetString(key, defaultValue);
}

void RunOverlayStore::SetInt(std::string_view key, int value) {
    if (!Owns(key)) return base_.SetInt(key, value);
    run_->SetInt(key, value);
}

void RunOverlayStore::SetFloat(std::string_view key, float value) {
    if (!Owns(key)) return base_.SetFloat(key, value);
    run_->SetFloat(key, value);
}

void RunOverlayStore::SetString(std::string_view key, std::string_view value) {
    if (!Owns(key)) return base_.SetString(key, value);
    run_->SetString(key, value);
}

bool RunOverlayStore::HasKey(std::string_view key) const {
    if (!Owns(key)) return base_.HasKey(key);
    return FallsThrough(key) ? base_.HasKey(key) : run_->HasKey(key);
}

void RunOverlayStore::DeleteKey(std::string_view key) {
    if (!Owns(key)) return base_.DeleteKey(key);
    run_->DeleteKey(key);
    // The base keeps its value, and run_ without the key looks as if it was never set, so the
    // delete has to be recorded here. A later Set leaves this entry in place.
    deleted_.emplace(key);
}

void RunOverlayStore::DeleteAll() {
    // Unlike DeleteKey, this clears the base too.
    base_.DeleteAll();
    run_->DeleteAll();
    deleted_ = own_;
}

std::vector<std::string> RunOverlayStore::Keys() const {
    std::vector<std::string> keys;
    for (std::string& key : base_.Keys())
        if (!Owns(key) || FallsThrough(key)) keys.push_back(std::move(key));
    for (std::string& key : run_->Keys()) keys.push_back(std::move(key));
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace app

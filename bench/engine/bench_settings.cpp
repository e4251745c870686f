// What one settings write and one settings read cost the main thread.
//
// Writes are timed in wall-clock time: nearly all of a write is waiting for storage to
// confirm (fsync), which CPU time would not show. The database lives in a fresh folder
// under the temp folder (set TMPDIR to measure another disk; a tmpfs makes fsync free and
// the figures meaningless).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/sqlite/sqlite_settings_store.h"

namespace {
namespace fs = std::filesystem;

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "wriggle-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A store with a realistic amount of progress in it (a few hundred keys).
platform::SettingsOpenResult OpenFilledStore(const fs::path& folder, platform::SettingsDurability durability) {
    platform::SettingsOpenResult opened =
        platform::SqliteSettingsStore::Open(folder / "settings.db", {.durability = durability});
    for (int i = 0; i < 300; ++i) opened.store->SetInt("level." + std::to_string(i) + ".best", i * 10);
    return opened;
}

void SetIntWith(benchmark::State& state, platform::SettingsDurability durability) {
    BenchFolder folder;
    platform::SettingsOpenResult opened = OpenFilledStore(folder.Path(), durability);
    if (opened.store->IsMemoryOnly()) {
        state.SkipWithError("no database could be opened in the temp folder");
        return;
    }
    int coins = 0;
    // A new value every time: an unchanged value is not written at all.
    for (auto _ : state) opened.store->SetInt("coins", ++coins);
    state.SetItemsProcessed(state.iterations());
}

void BM_SettingsSetIntSynchronousFull(benchmark::State& state) {
    SetIntWith(state, platform::SettingsDurability::Full);
}
BENCHMARK(BM_SettingsSetIntSynchronousFull)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SettingsSetIntSynchronousNormal(benchmark::State& state) {
    SetIntWith(state, platform::SettingsDurability::Normal);
}
BENCHMARK(BM_SettingsSetIntSynchronousNormal)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SettingsGetInt(benchmark::State& state) {
    BenchFolder folder;
    platform::SettingsOpenResult opened = OpenFilledStore(folder.Path(), platform::SettingsDurability::Normal);
    const std::string key = "level.150.best";
    for (auto _ : state) benchmark::DoNotOptimize(opened.store->GetInt(key));
}
BENCHMARK(BM_SettingsGetInt)->Unit(benchmark::kNanosecond);

}  // namespace

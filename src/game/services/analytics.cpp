/*
 * Passes the game's events to the analytics SDK, asking Enabled() afresh on each call, so
 * reporting follows GameService's flag as it changes.
 */
#include "game/services/analytics.h"

#include <cstdio>

#include "engine/settings_store.h"
#include "game/services/game_service.h"
#include "sdk/analytics_sdk.h"

namespace game {

bool Analytics::Enabled() {
    GameService* service = GameService::Instance();
    return service && service->ServicesInitialized;
}

void Analytics::SetUserProperty(std::string_view key, std::string_view value) {
    if (Enabled()) sdk::AnalyticsSdk::SetUserProperty(key, value);
}

void Analytics::LogTapToPlay() {
    if (Enabled()) sdk::AnalyticsSdk::LogEvent("tap_to_play");
}

void Analytics::LogFirstLogJoystick() {
    if (!Enabled()) return;
    // The mark is read and written only while analytics is enabled, so a first use before that
    // does not use up the single event.
    if (engine::Prefs::GetInt(kFirstUseJoystickKey, 0) != 0) return;
    sdk::AnalyticsSdk::LogEvent("first_use_joystik");
    engine::Prefs::SetInt(kFirstUseJoystickKey, 1);
}

std::string Analytics::LevelEventName(std::string_view prefix, int lvl) {
    char digits[16];
    // Pads to three digits and keeps longer numbers whole: 7 gives "007", 1234 gives "1234". The
    // buffer holds any 32-bit int with its sign.
    std::snprintf(digits, sizeof digits, "%03d", lvl);
    return std::string(prefix) + digits;
}

void Analytics::LogEndGameWin(int lvl) {
    if (Enabled()) sdk::AnalyticsSdk::LogEvent(LevelEventName("level_win_", lvl));
}

void Analytics::LogEndGameLose(int lvl) {
    if (Enabled()) sdk::AnalyticsSdk::LogEvent(LevelEventName("level_lose_", lvl));
}

void Analytics::LogEventWatchVideo(std::string_view name) {
    if (Enabled()) sdk::AnalyticsSdk::LogEvent("event_watch_video", "watch_video", name);
}

void Analytics::LogEventByName(std::string_view name) {
    if (Enabled()) sdk::AnalyticsSdk::LogEvent(name);
}

}  // namespace game

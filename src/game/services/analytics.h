#pragma once
// Analytics: the events the game reports about what players do. Every operation does nothing
// (and queues nothing) until GameService has set the services up (ServicesInitialized); the
// SDK underneath keeps a local event log (see sdk/analytics_sdk.h).
//
//   Analytics::LogEndGameWin(12);                        // "level_win_012"
//   Analytics::LogEventWatchVideo("video_reward_revive"); // "event_watch_video", watch_video=...
//
// Events through LogEventByName: "Monetize_reward_no_internet", "Monetize_interstitial_no_internet",
// "Monetize_no_reward", "Monetize_no_interstitial", "Monetize_no_reward_no_interstitial", and a
// rewarded placement's own name after its video granted the reward.

#include <string>
#include <string_view>

namespace game {

class Analytics {
public:
    static constexpr std::string_view kFirstUseJoystickKey = "first_use_joystik";

    static bool Enabled();
    static void SetUserProperty(std::string_view key, std::string_view value);
    static void LogTapToPlay();
    // Once per installation, and only once it could really be logged.
    static void LogFirstLogJoystick();
    static void LogEndGameWin(int lvl);
    static void LogEndGameLose(int lvl);
    static void LogEventWatchVideo(std::string_view name);
    static void LogEventByName(std::string_view name);

    // "level_win_007", "level_win_1234": at least three digits, never cut.
    static std::string LevelEventName(std::string_view prefix, int lvl);
};

}  // namespace game

#pragma once
// NotificationManager: the game's two reminders, each 24 hours ahead — "come back and play"
// (open-app), set at every start, and "your free spin is ready" (lucky wheel), set when the free
// spin is used. It registers the two channels and keeps one pending reminder of each kind,
// moving it forward instead of piling up new ones:
//
//   the remembered reminder is scheduled -> replaced (new texts, 24 h from now, same id)
//                              delivered -> removed, and nothing new this time
//                              unknown   -> a new reminder, whose id is remembered
//                              otherwise (the service unavailable) -> nothing
//
// The phone service keeps reminders across runs (sdk/local_notifications.h), so at start the
// manager takes up the reminder each channel still has scheduled instead of beginning from none:
// the open-app reminder of the last run is moved forward, not doubled. Titles and texts are
// drawn from data/notifications.json (`DataNotification`). The service is pumped once a real
// second, so a reminder that falls due while the game runs reaches the desktop within a second.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/core/singleton.h"
#include "sdk/local_notifications.h"

namespace game {

enum class TypeNoti { None = 0, Spin = 1, Open_App = 2 };

struct DataNoti {
    std::vector<std::string> ListTitles;
    std::vector<std::string> ListContents;
};

struct DataNotification {
    std::map<TypeNoti, DataNoti> DictDataNoti;
};

// {"DictDataNoti": {"Spin": {"ListTitles": [...], "ListContents": [...]}, "Open_App": {...}}};
// unknown kinds and non-text entries are skipped with a log line.
DataNotification ParseDataNotification(const nlohmann::json& j, std::string_view source);
// From the asset folder (data/notifications.json); a missing or malformed file gives none.
DataNotification LoadDataNotification();

class NotificationManager : public Singleton<NotificationManager> {
public:
    static constexpr const char* CHANNEL_LUCKY = "channel_lucky";
    static constexpr const char* CHANNEL_OPEN_APP = "channel_open_app";
    // A reminder's distance ahead, in seconds.
    static constexpr long long kReminderDelay = 24 * 3600;

    // The texts (from the asset unless set before the first frame), the channels, the open-app
    // reminder.
    void Start() override;
    void Update() override;

    void InitNotiChanel();
    void SendNotiOpenApp();
    void SendNotiLuckyWheel();

    int identifierSpin = 0;
    int identifierOpenApp = 0;
    sdk::NotificationChannel luckyChanel;
    sdk::NotificationChannel openAppChanel;
    DataNotification data;

private:
    void KeepReminder(TypeNoti kind, const char* channel, int& identifier);
    float untilPoll_ = 0;
    bool dataLoaded_ = false;
};

}  // namespace game

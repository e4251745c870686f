/*
 * Keeps one pending reminder of each kind with the notification service. Start loads the texts,
 * registers the channels, takes up ids left from an earlier run and then sets the open-app
 * reminder; the spin reminder is set on request. Both go through KeepReminder, which draws a title
 * and a text and lets the status of the remembered id decide what happens. Update pumps the
 * service so that due reminders are handled.
 */
#include "game/services/notification_manager.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/world.h"
#include "game/data/asset_path.h"
#include "game/data/helper.h"
#include "sdk/services_config.h"

namespace game {

namespace {

// A missing list yields an empty one; KeepReminder later refuses a kind with either list empty.
std::vector<std::string> Texts(const nlohmann::json& j, const char* key, std::string_view source) {
    std::vector<std::string> texts;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) {
        engine::Log::Warning(std::string(source) + ": a reminder kind has no " + key);
        return texts;
    }
    for (const nlohmann::json& t : *it)
        if (t.is_string())
            texts.push_back(t.get<std::string>());
        else
            engine::Log::Warning(std::string(source) + ": an entry of " + key + " is not a text; skipped");
    return texts;
}

// Drawn from the services' own generator, so a reminder's text never shifts the game's random
// sequence (a seed still replays a match exactly).
const std::string& Pick(const std::vector<std::string>& list) {
    // The list must not be empty, as there would be no valid index; KeepReminder checks both lists
    // before it draws.
    return list[static_cast<std::size_t>(sdk::ServicesRng().Range(0, static_cast<int>(list.size())))];
}

// Relies on Helper::Now() ticking in whole seconds, since kReminderDelay is added to this count as
// seconds.
std::int64_t NowSeconds() { return Helper::Now().time_since_epoch().count(); }

}  // namespace

DataNotification ParseDataNotification(const nlohmann::json& j, std::string_view source) {
    DataNotification data;
    auto dict = j.is_object() ? j.find("DictDataNoti") : j.end();
    if (!j.is_object() || dict == j.end() || !dict->is_object()) {
        engine::Log::Error(std::string(source) + ": no DictDataNoti object; the reminders have no texts");
        return data;
    }
    for (auto it = dict->begin(); it != dict->end(); ++it) {
        TypeNoti kind = TypeNoti::None;
        if (it.key() == "Spin")
            kind = TypeNoti::Spin;
        else if (it.key() == "Open_App")
            kind = TypeNoti::Open_App;
        // Tested before the map is touched, so a skipped kind leaves no entry behind.
        if (kind == TypeNoti::None || !it->is_object()) {
            engine::Log::Warning(std::string(source) + ": unknown reminder kind '" + it.key() + "'; skipped");
            continue;
        }
        data.DictDataNoti[kind] = {Texts(*it, "ListTitles", source), Texts(*it, "ListContents", source)};
    }
    return data;
}

DataNotification LoadDataNotification() {
    constexpr std::string_view name = "data/notifications.json";
    auto j = ReadAssetJson(name);
    return j ? ParseDataNotification(*j, name) : DataNotification{};
}

void NotificationManager::Start() {
    if (data.DictDataNoti.empty()) data = LoadDataNotification();
    // Has to precede the reminder: it fills identifierOpenApp from the service, without which the
    // reminder of an earlier run would not be recognised and a second one could be scheduled.
    InitNotiChanel();
    SendNotiOpenApp();
}

void NotificationManager::Update() {
    // Unscaled time keeps the polling going while game time is slowed or stopped. The counter
    // starts at 0, so the first frame polls.
    untilPoll_ -= engine::Time::UnscaledDeltaTime();
    if (untilPoll_ > 0) return;
    // Set, not added to: after a frame of 3 seconds there is one poll, with no catching up.
    untilPoll_ = 1;
    sdk::LocalNotifications::Poll(NowSeconds());
}

void NotificationManager::InitNotiChanel() {
    luckyChanel = {CHANNEL_LUCKY, "Spin Channel", "Spin notifications", 3, false, false, false, false};
    openAppChanel = {CHANNEL_OPEN_APP, "Open App Channel", "Open App notifications", 3, false, false, false, false};
    sdk::LocalNotifications::RegisterNotificationChannel(luckyChanel);
    sdk::LocalNotifications::RegisterNotificationChannel(openAppChanel);
    // The reminders an earlier run left scheduled are this run's pending ones.
    if (identifierSpin == 0) identifierSpin = sdk::LocalNotifications::ScheduledOn(CHANNEL_LUCKY);
    if (identifierOpenApp == 0) identifierOpenApp = sdk::LocalNotifications::ScheduledOn(CHANNEL_OPEN_APP);
}

void NotificationManager::SendNotiOpenApp() { KeepReminder(TypeNoti::Open_App, CHANNEL_OPEN_APP, identifierOpenApp); }

void NotificationManager::SendNotiLuckyWheel() { KeepReminder(TypeNoti::Spin, CHANNEL_LUCKY, identifierSpin); }

// `identifier` is a reference to the member of that kind, so the id of a newly sent reminder is
// remembered for the next call.
void NotificationManager::KeepReminder(TypeNoti kind, const char* channel, int& identifier) {
    auto texts = data.DictDataNoti.find(kind);
    if (texts == data.DictDataNoti.end() || texts->second.ListTitles.empty() || texts->second.ListContents.empty()) {
        engine::Log::Warning(std::string("NotificationManager: no texts for the reminders of ") + channel);
        return;
    }
    sdk::LocalNotification reminder;
    // Both draws happen before the status is known, so they advance the services' generator even
    // when nothing is scheduled.
    reminder.title = Pick(texts->second.ListTitles);
    reminder.text = Pick(texts->second.ListContents);
    reminder.smallIcon = "icon_small";
    reminder.largeIcon = "icon_large";
    // With a present time of 1000000 the reminder falls due at 1086400.
    reminder.fireTime = NowSeconds() + kReminderDelay;

    switch (sdk::LocalNotifications::CheckScheduledNotificationStatus(identifier)) {
        case sdk::NotificationStatus::Scheduled:
            sdk::LocalNotifications::UpdateScheduledNotification(identifier, reminder, channel);
            break;
        case sdk::NotificationStatus::Delivered: sdk::LocalNotifications::CancelNotification(identifier); break;
        case sdk::NotificationStatus::Unknown:
            identifier = sdk::LocalNotifications::SendNotification(reminder, channel);
            break;
        default: break;
    }
}

}  // namespace game

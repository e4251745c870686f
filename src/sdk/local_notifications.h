#pragma once
// LocalNotifications: the phone's local notification service — channels, reminders scheduled for
// a fire time, replaced, cancelled, and their status — delivered on this desktop as real desktop
// notifications (platform/notify).
//
//   sdk::LocalNotifications::RegisterNotificationChannel({"channel_lucky", "Spin Channel", ...});
//   int id = sdk::LocalNotifications::SendNotification(reminder, "channel_lucky");
//   sdk::LocalNotifications::UpdateScheduledNotification(id, later, "channel_lucky");
//   ... every frame: sdk::LocalNotifications::Poll(now);
//
// Like a phone, the service outlives the game: scheduled and delivered reminders are kept in
// "local_notifications.json" in the data folder, written at every change, so a reminder set today
// is still known tomorrow. A reminder that falls due while the game runs is shown at once; one
// that fell due while the game was closed is shown by the first Poll of the next start when it
// is at most kLateLimit overdue, else it is marked delivered without being shown (a day-old
// reminder is no reminder). Either way it is delivered once: its status turns Delivered in the
// same write. Times are seconds of the game's calendar clock (local time), as the caller gives
// them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

enum class NotificationStatus { Unknown = 0, Scheduled = 1, Delivered = 2, Unavailable = 3 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // default
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    bool canBypassDnd = false;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::int64_t fireTime = 0;  // calendar seconds
};

struct StoredNotification {
    int id = 0;
    std::string channel;
    LocalNotification notification;
    NotificationStatus status = NotificationStatus::Scheduled;
};

class LocalNotifications {
public:
    // A reminder overdue by more than this when the game starts is not shown.
    static constexpr std::int64_t kLateLimit = 24 * 3600;

    static void RegisterNotificationChannel(const NotificationChannel& channel);
    // Schedules a reminder on a registered channel; its id (> 0), or 0 when the service is
    // unavailable (no data folder to keep it in, an unknown channel).
    static int SendNotification(const LocalNotification& notification, std::string_view channel);
    // Replaces a scheduled reminder's texts, icons, fire time and channel; the id stays.
    static void UpdateScheduledNotification(int id, const LocalNotification& notification, std::string_view channel);
    static NotificationStatus CheckScheduledNotificationStatus(int id);
    // Removes a reminder, scheduled or delivered.
    static void CancelNotification(int id);
    // The scheduled reminder of a channel (the latest when several are), or 0.
    static int ScheduledOn(std::string_view channel);
    // Delivers the reminders due at `now`; how many were shown.
    static int Poll(std::int64_t now);

    // Every reminder the service holds (tests, the run report).
    static std::vector<StoredNotification> All();
    static std::optional<NotificationChannel> Channel(std::string_view id);

    // What shows a due reminder; by default the desktop's notification service. Tests record.
    using Deliverer = std::function<void(const StoredNotification&, const NotificationChannel&)>;
    static void SetDeliverer(Deliverer deliverer);
    // Forgets what was loaded, so the next call reads the file again (a new start, in tests).
    static void Reset();
};

}  // namespace sdk

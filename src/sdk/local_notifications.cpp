/*
 * Keeps reminders and their channels in memory, mirrored to a JSON file in the data folder, and
 * delivers those that fall due. Calls that read or change the list go through Load first, which
 * rereads the file only when the data folder's generation has changed or after a Reset; changes
 * are written back whole by Save. Delivery happens only inside Poll, so the owner must call it
 * regularly with the current time, in the same unit as fireTime. A due reminder goes to the
 * deliverer if one is set, otherwise to the desktop.
 */
#include "sdk/local_notifications.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log.h"
#include "platform/files/data_folder.h"
#include "platform/files/read_file.h"
#include "platform/notify/desktop_notifications.h"

namespace sdk {

namespace {

constexpr const char* kFileName = "local_notifications.json";
constexpr std::size_t kMaxFileBytes = 256 * 1024;
// Reminders kept at most; the oldest delivered ones go first.
constexpr std::size_t kMaxKept = 64;
// The launcher's icon, which the desktop finds in the icon theme.
constexpr const char* kDesktopIcon = "com.wrigglestudio.wrigglearena";

struct State {
    bool loaded = false;
    std::uint64_t generation = 0;  // of the data folder the reminders were read from
    std::vector<NotificationChannel> channels;
    std::vector<StoredNotification> notifications;
    // Starts at 1, which leaves 0 free to mean "no reminder" in the calls that return an id.
    int nextId = 1;
    LocalNotifications::Deliverer deliverer;
    // Made on the first desktop delivery, so it stays null while a deliverer takes the reminders.
    std::unique_ptr<platform::DesktopNotifier> desktop;
};

State& S() {
    static State state;
    return state;
}

nlohmann::json ToJson(const State& s) {
    nlohmann::json j;
    j["nextId"] = s.nextId;
    j["channels"] = nlohmann::json::array();
    for (const NotificationChannel& c : s.channels)
        j["channels"].push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    j["notifications"] = nlohmann::json::array();
    for (const StoredNotification& n : s.notifications)
        j["notifications"].push_back({{"id", n.id},
                                      {"channel", n.channel},
                                      {"title", n.notification.title},
                                      {"text", n.notification.text},
                                      {"smallIcon", n.notification.smallIcon},
                                      {"largeIcon", n.notification.largeIcon},
                                      {"fireTime", n.notification.fireTime},
                                      {"status", static_cast<int>(n.status)}});
    return j;
}

// Reads one value leniently: a missing key or a value of the wrong type gives the fallback instead
// of throwing. Numbers must be stored as integers, so 5.0 counts as the wrong type.
template <typename T>
T Field(const nlohmann::json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->get<std::string>() : fallback;
    } else {
        return it->is_number_integer() ? it->get<T>() : fallback;
    }
}

void Load(State& s) {
    const std::uint64_t generation = platform::DataFolderGeneration();
    if (s.loaded && s.generation == generation) return;
    // Marked as loaded before reading, so a missing or damaged file is not read and warned about
    // again on each call; the lists simply stay empty for this generation.
    s.loaded = true;
    s.generation = generation;
    s.channels.clear();
    s.notifications.clear();
    s.nextId = 1;
    const std::optional<std::filesystem::path> path = platform::DataPath(kFileName);
    if (!path) return;
    std::error_code ec;
    if (!std::filesystem::exists(*path, ec)) return;
    std::string why;
    const std::optional<std::string> text = platform::ReadBoundedFile(*path, kMaxFileBytes, why);
    if (!text) {
        engine::Log::Warning("local notifications: " + why + "; starting with none");
        return;
    }
    // With exceptions turned off, a parse error yields a discarded value, which is not an object
    // and so ends in the warning below.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Warning("local notifications: the kept reminders are damaged; starting with none");
        return;
    }
    s.nextId = std::max(1, Field<int>(j, "nextId", 1));
    if (auto it = j.find("channels"); it != j.end() && it->is_array())
        for (const nlohmann::json& c : *it)
            if (c.is_object() && !Field<std::string>(c, "id", "").empty())
                s.channels.push_back({Field<std::string>(c, "id", ""), Field<std::string>(c, "name", ""),
                                      Field<std::string>(c, "description", ""), Field<int>(c, "importance", 3)});
    if (auto it = j.find("notifications"); it != j.end() && it->is_array())
        for (const nlohmann::json& n : *it) {
            if (!n.is_object()) continue;
            StoredNotification stored;
            stored.id = Field<int>(n, "id", 0);
            const int status = Field<int>(n, "status", 0);
            // Entries without a positive id or with a status other than 1 or 2 are dropped, so the
            // cast to the enum below sees only those two values.
            if (stored.id <= 0 || (status != 1 && status != 2)) continue;
            stored.channel = Field<std::string>(n, "channel", "");
            stored.notification.title = Field<std::string>(n, "title", "");
            stored.notification.text = Field<std::string>(n, "text", "");
            stored.notification.smallIcon = Field<std::string>(n, "smallIcon", "");
            stored.notification.largeIcon = Field<std::string>(n, "largeIcon", "");
            stored.notification.fireTime = Field<std::int64_t>(n, "fireTime", 0);
            stored.status = static_cast<NotificationStatus>(status);
            // Keeps new ids clear of the kept ones even if the file's counter is behind: a nextId
            // of 3 with a reminder 7 becomes 8. This comes before the size check, so entries past
            // the limit count too.
            s.nextId = std::max(s.nextId, stored.id + 1);
            if (s.notifications.size() < kMaxKept) s.notifications.push_back(std::move(stored));
        }
}

// Writes the whole state to a temporary file and renames it over the real one, so a write that is
// cut short leaves the previous file in place. Without a data folder it does nothing.
void Save(const State& s) {
    const std::optional<std::filesystem::path> path = platform::DataPath(kFileName);
    if (!path) return;
    std::filesystem::path temp = *path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // Invalid UTF-8 in a title or text is written as the replacement character; the default
        // handler would throw here.
        out << ToJson(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!out) {
            engine::Log::Warning("local notifications: could not write " + temp.string());
            return;
        }
    }
    // The inner block has closed the stream by now, so the buffered text is flushed before the
    // rename.
    std::error_code ec;
    std::filesystem::rename(temp, *path, ec);
    if (ec) engine::Log::Warning("local notifications: could not keep " + path->string() + ": " + ec.message());
}

// The pointer goes into the vector, so it holds only until reminders are added or removed.
StoredNotification* Find(State& s, int id) {
    for (StoredNotification& n : s.notifications)
        if (n.id == id) return &n;
    return nullptr;
}

const NotificationChannel* FindChannel(const State& s, std::string_view id) {
    for (const NotificationChannel& c : s.channels)
        if (c.id == id) return &c;
    return nullptr;
}

// Only the title and text reach the desktop; the reminder's own icon names are not used, and the
// launcher's icon stands in for them.
void DeliverToDesktop(State& s, const StoredNotification& n) {
    if (!s.desktop) s.desktop = std::make_unique<platform::DesktopNotifier>();
    platform::DesktopNotification desktop;
    desktop.title = n.notification.title;
    desktop.body = n.notification.text;
    desktop.icon = kDesktopIcon;
    s.desktop->Post(std::move(desktop));
}

}  // namespace

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    State& s = S();
    Load(s);
    // A channel without an id is ignored; Load skips such entries in the file as well.
    if (channel.id.empty()) return;
    for (NotificationChannel& c : s.channels)
        if (c.id == channel.id) {
            c = channel;
            return;
        }
    s.channels.push_back(channel);
    Save(s);
}

// Returns the new reminder's id, or 0 when the channel is unknown or there is no data folder. The
// channel must therefore be registered first.
int LocalNotifications::SendNotification(const LocalNotification& notification, std::string_view channel) {
    State& s = S();
    Load(s);
    if (!FindChannel(s, channel)) {
        engine::Log::Warning("local notifications: no reminder on the unknown channel '" + std::string(channel) + "'");
        return 0;
    }
    if (!platform::DataFolder()) return 0;  // nowhere to keep it (the data folder's own line says why)
    // Room for the new one: the oldest delivered reminders go first, then the oldest of all.
    while (s.notifications.size() >= kMaxKept) {
        auto delivered = std::find_if(s.notifications.begin(), s.notifications.end(), [](const StoredNotification& n) {
            return n.status == NotificationStatus::Delivered;
        });
        // New reminders are appended, so the first match is the oldest. With 64 kept, one is
        // erased and the new one brings the count back to 64.
        s.notifications.erase(delivered != s.notifications.end() ? delivered : s.notifications.begin());
    }
    StoredNotification stored{s.nextId++, std::string(channel), notification, NotificationStatus::Scheduled};
    s.notifications.push_back(stored);
    Save(s);
    return stored.id;
}

void LocalNotifications::UpdateScheduledNotification(int id, const LocalNotification& notification,
                                                     std::string_view channel) {
    State& s = S();
    Load(s);
    StoredNotification* n = Find(s, id);
    // Only a reminder still waiting can be changed, and only onto a known channel; otherwise the
    // call does nothing. The id stays the same.
    if (!n || n->status != NotificationStatus::Scheduled || !FindChannel(s, channel)) return;
    n->notification = notification;
    n->channel = std::string(channel);
    Save(s);
}

NotificationStatus LocalNotifications::CheckScheduledNotificationStatus(int id) {
    State& s = S();
    Load(s);
    // Checked before the lookup, so a missing data folder is told apart from an id that is not in
    // the list.
    if (!platform::DataFolder()) return NotificationStatus::Unavailable;
    const StoredNotification* n = Find(s, id);
    return n ? n->status : NotificationStatus::Unknown;
}

void LocalNotifications::CancelNotification(int id) {
    State& s = S();
    Load(s);
    auto it = std::find_if(s.notifications.begin(), s.notifications.end(),
                           [id](const StoredNotification& n) { return n.id == id; });
    if (it == s.notifications.end()) return;
    s.notifications.erase(it);
    Save(s);
}

// Ids rise as reminders are made, so the highest one is the latest still waiting on this channel:
// 4 and 9 give 9. The result is 0 when none waits.
int LocalNotifications::ScheduledOn(std::string_view channel) {
    State& s = S();
    Load(s);
    int id = 0;
    for (const StoredNotification& n : s.notifications)
        if (n.channel == channel && n.status == NotificationStatus::Scheduled) id = std::max(id, n.id);
    return id;
}

// Marks what is due at `now` as delivered and returns how many reminders were handed on, leaving
// out those that came too late.
int LocalNotifications::Poll(std::int64_t now) {
    State& s = S();
    if (s.desktop) s.desktop->Poll();
    Load(s);
    int shown = 0;
    bool changed = false;
    for (StoredNotification& n : s.notifications) {
        if (n.status != NotificationStatus::Scheduled || n.notification.fireTime > now) continue;
        // Set before the lateness check, so an overdue reminder is also settled and does not come
        // up again at the next poll.
        n.status = NotificationStatus::Delivered;
        changed = true;
        // A reminder exactly kLateLimit late is still shown; only a later one is passed over.
        if (now - n.notification.fireTime > kLateLimit) {
            engine::Log::Info("local notifications: reminder " + std::to_string(n.id) + " fell due long ago; not shown");
            continue;
        }
        const NotificationChannel* channel = FindChannel(s, n.channel);
        // Stands in for a channel that is no longer in the list: its id doubles as the name, with
        // the same importance of 3 that Load falls back to.
        const NotificationChannel fallback{n.channel, n.channel, "", 3};
        if (s.deliverer)
            s.deliverer(n, channel ? *channel : fallback);
        else
            DeliverToDesktop(s, n);
        ++shown;
    }
    // One write covers the whole pass, and a poll with nothing due leaves the file alone.
    if (changed) Save(s);
    return shown;
}

std::vector<StoredNotification> LocalNotifications::All() {
    State& s = S();
    Load(s);
    return s.notifications;
}

std::optional<NotificationChannel> LocalNotifications::Channel(std::string_view id) {
    State& s = S();
    Load(s);
    if (const NotificationChannel* c = FindChannel(s, id)) return *c;
    return std::nullopt;
}

// An empty deliverer sends reminders to the desktop again.
void LocalNotifications::SetDeliverer(Deliverer deliverer) { S().deliverer = std::move(deliverer); }

// Forgets only what is in memory: the file stays, and the next call that needs the list reads it
// again. The deliverer is kept.
void LocalNotifications::Reset() {
    State& s = S();
    s.loaded = false;
    s.channels.clear();
    s.notifications.clear();
    s.nextId = 1;
    s.desktop.reset();
}

}  // namespace sdk

#pragma once
// Desktop notifications: the freedesktop Notifications service (org.freedesktop.Notifications on
// the session D-Bus, the bubbles of GNOME, KDE, xfce4-notifyd, dunst, mako...), reached through
// sd-bus from libsystemd.
//
//   platform::DesktopNotifier notifier;
//   notifier.Post({.title = "Your wheel is ready", .body = "Spin it for free!"});
//   ... every frame: notifier.Poll();   // hands back the ids the desktop gave, on this thread
//
// The bus calls run on a worker thread of the notifier, so a slow or hung notification daemon
// never holds a frame (each call gives up after kCallTimeout). The session bus is the one
// DBUS_SESSION_BUS_ADDRESS names (or the user's default). No bus, no service on it, or a
// refused call is one log line per notifier (not an error): a headless machine simply shows
// nothing.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

struct DesktopNotification {
    std::string appName = "Wriggle Arena";
    std::string title;
    std::string body;
    // An icon name of the icon theme or a file:// URI; empty: the launcher's icon.
    std::string icon;
    // The desktop file the notification belongs to (the "desktop-entry" hint), without ".desktop".
    std::string desktopEntry = "com.wrigglestudio.wrigglearena";
    // Milliseconds on screen; -1: the desktop's default.
    std::int32_t expireMs = -1;
    // 0 low, 1 normal, 2 critical.
    std::uint8_t urgency = 1;
};

// One call answered: the id the desktop gave (0 when it was not shown).
struct DesktopNotificationResult {
    std::uint64_t ticket = 0;
    std::uint32_t id = 0;
};

class DesktopNotifier {
public:
    static constexpr std::chrono::milliseconds kCallTimeout{2000};
    using Done = std::function<void(const DesktopNotificationResult&)>;

    DesktopNotifier();
    // Waits for the call in progress (at most kCallTimeout); calls not started are dropped.
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Queues a notification; `done` (optional) runs at a later Poll with the desktop's id.
    // Returns the ticket that result carries.
    std::uint64_t Post(DesktopNotification notification, Done done = {});
    // Asks the desktop to take a shown notification down.
    void Close(std::uint32_t id);
    // Runs the handlers of finished calls on this thread; how many ran.
    std::size_t Poll();
    // Blocks until every queued call has been made (tests); false after `timeout`.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // Notifications the desktop accepted so far.
    std::size_t Shown() const;

private:
    struct Job {
        std::uint64_t ticket = 0;
        bool close = false;
        std::uint32_t closeId = 0;
        DesktopNotification notification;
        Done done;
    };
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<std::pair<Done, DesktopNotificationResult>> finished_;
    // Lines for the log, written by Poll on the game's thread (the log is not thread-safe).
    std::vector<std::string> logs_;
    bool busy_ = false;
    bool stop_ = false;
    std::uint64_t nextTicket_ = 1;
    std::size_t shown_ = 0;
    std::thread worker_;
};

}  // namespace platform

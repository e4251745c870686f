/*
 * The constructor spawns the daemon, waits for its socket and only then swaps the environment
 * variable, so ok() tells whether the bus can be used. StartServer runs Serve on a thread of its
 * own, which connects, claims the name and pumps messages. sd-bus calls OnNotify on that thread,
 * while Received and WaitFor read the results from the test's thread under mutex_. Three atomic
 * flags carry readiness, failure and the stop request between the two threads. The destructor ends
 * the server thread first, then restores the variable, then ends the daemon.
 */
#pragma once
// A session bus of the test's own: dbus-daemon started on a socket in a temporary folder, with a
// small notification server on it (org.freedesktop.Notifications, written with sd-bus) that
// records every notification it is sent. DBUS_SESSION_BUS_ADDRESS points at it while the object
// lives, so nothing reaches the desktop of whoever runs the tests. Tests skip when dbus-daemon
// is missing.

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/test_temp_folder.h"

extern char** environ;

namespace sdk_test {

struct ReceivedNotification {
    std::string app, icon, title, body, desktopEntry;
    // -1 marks a notification that carried no urgency hint; a hint is read as a byte, 0 to 255, so
    // it cannot be mistaken for that.
    int urgency = -1;
    int expire = 0;
};

class PrivateSessionBus {
public:
    PrivateSessionBus() {
        if (folder_.Path().empty()) return;
        const std::string socket = (folder_ / "bus").string();
        std::ofstream(folder_ / "bus.conf") << "<busconfig><type>session</type><listen>unix:path=" << socket
                                            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                               "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>";
        const std::string config = "--config-file=" + (folder_ / "bus.conf").string();
        // --nofork keeps the daemon a direct child, so pid_ is the very process the destructor has
        // to signal and wait for.
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(config.c_str()),
                        const_cast<char*>("--nofork"), const_cast<char*>("--nopidfile"), nullptr};
        if (posix_spawnp(&pid_, "dbus-daemon", nullptr, nullptr, argv, environ) != 0) {
            pid_ = 0;
            return;
        }
        // The socket appears some time after the spawn returns; 100 tries of 20 ms allow about two
        // seconds. If it never appears, address_ stays empty and ok() is false, but pid_ stays set
        // so the destructor still ends the process.
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!std::filesystem::exists(socket)) return;
        address_ = "unix:path=" + socket;
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        // hadPrevious_ tells a variable that was unset from one that was set but empty.
        if (const char* old = getenv("DBUS_SESSION_BUS_ADDRESS")) previous_ = old, hadPrevious_ = true;
        setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }

    ~PrivateSessionBus() {
        // The thread uses this object's members and the daemon's socket, so it is joined before
        // either goes away.
        StopServer();
        if (!address_.empty()) {
            if (hadPrevious_)
                setenv("DBUS_SESSION_BUS_ADDRESS", previous_.c_str(), 1);
            else
                unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Reaps the child, which would otherwise stay a zombie until the test program exits.
            waitpid(pid_, nullptr, 0);
        }
    }

    bool ok() const { return !address_.empty(); }

    // Starts the notification server; true once it owns its name on the bus.
    bool StartServer() {
        ready_ = false;
        server_ = std::thread([this] { Serve(); });
        // Polls for up to about two seconds; failed_ ends the wait early when Serve gives up.
        for (int i = 0; i < 200 && !ready_ && !failed_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ready_;
    }
    void StopServer() {
        stop_ = true;
        if (server_.joinable()) server_.join();
    }

    std::vector<ReceivedNotification> Received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    // Waits until `count` notifications arrived (or two seconds passed).
    bool WaitFor(std::size_t count) {
        // Up to 200 looks, 10 ms apart. Received takes mutex_ on each look, so the caller must not
        // hold it.
        for (int i = 0; i < 200; ++i) {
            if (Received().size() >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    // Runs inside sd_bus_process. The reads must follow the signature susssasa{sv}i in order,
    // because each one moves the message's cursor; a negative return makes sd-bus answer the
    // caller with an error.
    static int OnNotify(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* bus = static_cast<PrivateSessionBus*>(self);
        ReceivedNotification n;
        const char *app = nullptr, *icon = nullptr, *title = nullptr, *body = nullptr;
        uint32_t replaces = 0;
        int r = sd_bus_message_read(m, "susss", &app, &replaces, &icon, &title, &body);
        if (r < 0) return r;
        // The pointers refer to memory inside the message, so the texts are copied into the
        // record.
        n.app = app, n.icon = icon, n.title = title, n.body = body;
        if ((r = sd_bus_message_skip(m, "as")) < 0) return r;
        if ((r = sd_bus_message_enter_container(m, 'a', "{sv}")) < 0) return r;
        // Entering returns 0 at the end of the array, which ends the loop.
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            const char* key = nullptr;
            sd_bus_message_read(m, "s", &key);
            const std::string k = key ? key : "";
            if (k == "urgency") {
                uint8_t u = 0;
                sd_bus_message_read(m, "v", "y", &u);
                n.urgency = u;
            } else if (k == "desktop-entry") {
                const char* entry = nullptr;
                sd_bus_message_read(m, "v", "s", &entry);
                n.desktopEntry = entry ? entry : "";
            } else {
                // An unknown hint's value still has to be consumed, or leaving the dictionary
                // entry would fail and the cursor would stay inside it.
                sd_bus_message_skip(m, "v");
            }
            sd_bus_message_exit_container(m);
        }
        sd_bus_message_exit_container(m);
        int32_t expire = 0;
        sd_bus_message_read(m, "i", &expire);
        n.expire = expire;
        uint32_t id = 0;
        {
            std::lock_guard lock(bus->mutex_);
            bus->received_.push_back(n);
            // Taken under the same lock as the append, so ids run 1, 2, 3 in order of arrival and
            // are never 0. The replaced id is read but not used: a replacement is recorded as one
            // more entry.
            id = static_cast<uint32_t>(bus->received_.size());
        }
        return sd_bus_reply_method_return(m, "u", id);
    }
    static int OnClose(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, ""); }

    void Serve() {
        // Static because sd-bus keeps using the table after registration.
        static const sd_bus_vtable vtable[] = {
            SD_BUS_VTABLE_START(0), SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", OnNotify, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD("CloseNotification", "u", "", OnClose, SD_BUS_VTABLE_UNPRIVILEGED), SD_BUS_VTABLE_END};
        sd_bus* bus = nullptr;
        sd_bus_slot* slot = nullptr;
        // The chain stops at the first step that fails. The object is registered before the name
        // is requested, so a client that sees the name finds Notify already there.
        if (sd_bus_new(&bus) < 0 || sd_bus_set_address(bus, address_.c_str()) < 0 ||
            sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0 ||
            sd_bus_add_object_vtable(bus, &slot, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                     vtable, this) < 0 ||
            sd_bus_request_name(bus, "org.freedesktop.Notifications", 0) < 0) {
            failed_ = true;
            sd_bus_slot_unref(slot);
            sd_bus_unref(bus);
            return;
        }
        ready_ = true;
        while (!stop_) {
            const int r = sd_bus_process(bus, nullptr);
            if (r < 0) break;
            // The timeout is in microseconds: an idle loop wakes every 20 ms to look at stop_,
            // which bounds how long StopServer waits in join.
            if (r == 0) sd_bus_wait(bus, 20000);
        }
        sd_bus_slot_unref(slot);
        sd_bus_flush_close_unref(bus);
    }

    platform::testing::TempFolder folder_;
    pid_t pid_ = 0;
    std::string address_;
    std::string previous_;
    bool hadPrevious_ = false;
    std::thread server_;
    std::atomic<bool> ready_{false}, failed_{false}, stop_{false};
    std::mutex mutex_;
    std::vector<ReceivedNotification> received_;
};

}  // namespace sdk_test

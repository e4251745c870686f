/*
 * Shows desktop notifications over D-Bus from a worker thread, so the caller does not wait for the
 * desktop. Post and Close put jobs in jobs_; Run takes them in order, makes the bus call and
 * leaves results in finished_ and log lines in logs_. Poll collects both and runs the handlers on
 * the thread that calls it, so results wait until someone polls. mutex_ guards the queues, flags
 * and counters shared by the two sides, and it is not held during a bus call or a handler.
 */
#include "platform/notify/desktop_notifications.h"

#include <systemd/sd-bus.h>

#include <cstring>
#include <utility>

#include "engine/log.h"

namespace platform {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// Text that goes on the bus must be valid UTF-8 (sd-bus refuses the message otherwise): bytes
// that do not form UTF-8 become '?'.
std::string ValidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of the sequence: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives
        // 3, 0xF0 gives 4, and a stray continuation byte such as 0x80 gives 0.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; ok && k < length; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        // A zero byte is replaced too, because the text is passed on through c_str() and would end
        // there.
        if (ok && c != 0) {
            out.append(text, i, length);
            i += length;
        } else {
            out.push_back('?');
            // Moves on by one byte, so good text after a bad byte is kept: "caf", 0xE9, "!"
            // becomes "caf?!".
            ++i;
        }
    }
    return out;
}

// The session bus for the worker, opened on first use. A failure is remembered so the log says
// it once.
class Bus {
public:
    ~Bus() {
        if (bus_) sd_bus_flush_close_unref(bus_);
    }
    sd_bus* Get(std::string& problem) {
        // After a failed open this returns null and leaves `problem` empty.
        if (bus_ || failed_) return bus_;
        const int r = sd_bus_open_user(&bus_);
        if (r < 0) {
            bus_ = nullptr;
            failed_ = true;
            problem = std::string("no session bus (") + strerror(-r) + "): desktop notifications are off";
            return nullptr;
        }
        // sd-bus counts in microseconds: 2000 ms becomes 2000000.
        sd_bus_set_method_call_timeout(bus_, static_cast<uint64_t>(DesktopNotifier::kCallTimeout.count()) * 1000);
        return bus_;
    }

private:
    sd_bus* bus_ = nullptr;
    bool failed_ = false;
};

std::uint32_t CallNotify(sd_bus* bus, const DesktopNotification& n, std::string& problem) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // Named copies, because the call below takes bare pointers that must stay valid until it
    // returns.
    const std::string app = ValidUtf8(n.appName), icon = ValidUtf8(n.icon), title = ValidUtf8(n.title),
                      body = ValidUtf8(n.body), entry = ValidUtf8(n.desktopEntry);
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
    int r = sd_bus_call_method(bus, kService, kPath, kInterface, "Notify", &error, &reply, "susssasa{sv}i", app.c_str(),
                               std::uint32_t{0}, icon.c_str(), title.c_str(), body.c_str(), 0, 2, "urgency", "y",
                               n.urgency, "desktop-entry", "s", entry.c_str(), n.expireMs);
    // Stays 0 unless the reply is read, and 0 is what the handler gets for a notification that was
    // not shown.
    std::uint32_t id = 0;
    if (r >= 0) r = sd_bus_message_read(reply, "u", &id);
    if (r < 0) {
        problem = std::string("the desktop's notification service did not take a notification: ") +
                  (error.message ? error.message : strerror(-r));
        id = 0;
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return id;
}

void CallClose(sd_bus* bus, std::uint32_t id) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_call_method(bus, kService, kPath, kInterface, "CloseNotification", &error, nullptr, "u", id);
    sd_bus_error_free(&error);  // a notification already gone is no news
}

}  // namespace

// worker_ is the last member declared, so the mutex, conditions and queues that Run uses exist
// before the thread starts. Keep it last.
DesktopNotifier::DesktopNotifier() : worker_([this] { Run(); }) {}

DesktopNotifier::~DesktopNotifier() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

std::uint64_t DesktopNotifier::Post(DesktopNotification notification, Done done) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = nextTicket_++;
        // Tickets start at 1; the jobs queued by Close carry 0 and give no result.
        jobs_.push_back({ticket, false, 0, std::move(notification), std::move(done)});
    }
    wake_.notify_one();
    return ticket;
}

void DesktopNotifier::Close(std::uint32_t id) {
    if (id == 0) return;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({0, true, id, {}, {}});
    }
    wake_.notify_one();
}

std::size_t DesktopNotifier::Poll() {
    std::vector<std::pair<Done, DesktopNotificationResult>> ready;
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty() && logs_.empty()) return 0;
        // Taken out under the lock and run without it, so a handler may call Post or Close without
        // a deadlock.
        ready.swap(finished_);
        lines.swap(logs_);
    }
    for (const std::string& line : lines) engine::Log::Info(line);
    for (auto& [done, result] : ready)
        if (done) done(result);
    return ready.size();
}

bool DesktopNotifier::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // jobs_ alone is not enough: a job leaves the queue before its call is made. Run sets busy_
    // under the same lock as the pop, so there is no moment when a job is in neither.
    return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && !busy_; });
}

std::size_t DesktopNotifier::Shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

void DesktopNotifier::Run() {
    // Lives on the worker's stack, so the connection is opened, used and closed on one thread.
    Bus bus;
    bool told = false;  // one line per notifier about a missing service
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            busy_ = false;
            idle_.notify_all();
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
        }
        std::string problem;
        DesktopNotificationResult result{job.ticket, 0};
        if (sd_bus* b = bus.Get(problem)) {
            if (job.close)
                CallClose(b, job.closeId);
            else
                result.id = CallNotify(b, job.notification, problem);
        }
        std::lock_guard lock(mutex_);
        if (!problem.empty() && !told) {
            logs_.push_back(problem);
            told = true;
        }
        // Without a bus the result still goes out, with id 0, so the handler of a Post is not left
        // waiting.
        if (!job.close) {
            if (result.id != 0) ++shown_;
            finished_.emplace_back(std::move(job.done), result);
        }
    }
}

}  // namespace platform

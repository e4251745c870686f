// Reminders on the desktop: the notification client against a private session bus with a
// recording notification server, and the phone-style service that keeps reminders across starts
// and delivers each one once.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/log.h"
#include "platform/files/data_folder.h"
#include "platform/files/test_temp_folder.h"
#include "platform/notify/desktop_notifications.h"
#include "sdk/local_notifications.h"
#include "sdk/private_session_bus.h"

namespace {

using namespace std::chrono_literals;

// The notifier is declared after the bus, so it is destroyed first, while the bus it talks to is
// still up. The first post sets only a title and a body and so shows the defaults; the second
// shows what is done with bad bytes and a raised urgency.
TEST(DesktopNotifier, SendsTheNotificationOverTheSessionBus) {
    sdk_test::PrivateSessionBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_TRUE(bus.StartServer());

    platform::DesktopNotifier notifier;
    std::vector<std::uint32_t> ids;
    notifier.Post({.title = "Spin time!", .body = "Your free spin is back."},
                  [&](const platform::DesktopNotificationResult& r) { ids.push_back(r.id); });
    // Bytes that are not UTF-8 would make the bus refuse the whole message.
    notifier.Post({.title = std::string("Bad \xff\xfe title"), .body = "ok", .urgency = 2},
                  [&](const platform::DesktopNotificationResult& r) { ids.push_back(r.id); });
    // WaitIdle lets the sending finish and Poll then reports 2, one result for each post. The ids
    // are compared only after that.
    ASSERT_TRUE(notifier.WaitIdle(5s));
    EXPECT_EQ(notifier.Poll(), 2u);

    const auto received = bus.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].app, "Wriggle Arena");
    EXPECT_EQ(received[0].title, "Spin time!");
    EXPECT_EQ(received[0].body, "Your free spin is back.");
    // The first post names no urgency or expiry, so 1 and -1 are what goes out when nothing is
    // asked for.
    EXPECT_EQ(received[0].urgency, 1);
    EXPECT_EQ(received[0].desktopEntry, "com.wrigglestudio.wrigglearena");
    EXPECT_EQ(received[0].expire, -1);
    EXPECT_EQ(received[1].title, "Bad ?? title");
    EXPECT_EQ(received[1].urgency, 2);
    // Results come in the order of the posts, each with a positive id. A failed post reports id 0,
    // as the next test shows.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(notifier.Shown(), 2u);
}

// Two ways to have no notifications: a bus without the service, then no bus. In both, several
// posts must leave a single log line, so that a desktop without notifications doesn't fill the
// log.
TEST(DesktopNotifier, NoServiceOrNoBusIsOneLogLine) {
    engine::LogCapture log;
    {
        // A bus with nobody serving notifications on it.
        sdk_test::PrivateSessionBus bus;
        if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not installed";
        // StartServer is not called here, so the connection to the bus works and only the
        // notification service is absent.
        platform::DesktopNotifier notifier;
        std::vector<std::uint32_t> ids;
        for (int i = 0; i < 3; ++i)
            notifier.Post({.title = "x"}, [&](const platform::DesktopNotificationResult& r) { ids.push_back(r.id); });
        ASSERT_TRUE(notifier.WaitIdle(10s));
        notifier.Poll();
        // A failed post still runs its callback, with id 0: three posts give three zeros but one
        // log line.
        EXPECT_EQ(ids, (std::vector<std::uint32_t>{0, 0, 0}));
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "notification service"), 1);
    }
    // Both blocks share one capture, so it is emptied to let the second block count only its own
    // lines.
    log.Clear();
    {
        // No bus at all: the address names a socket nobody listens on.
        platform::testing::TempFolder folder;
        // The folder was just made for this block, so nothing can be listening at a path inside
        // it.
        const std::string address = "unix:path=" + (folder / "none").string();
        const char* old = getenv("DBUS_SESSION_BUS_ADDRESS");
        // The value is copied because setenv may invalidate the pointer getenv returned. After
        // that, old serves only to tell whether the variable was set.
        const std::string previous = old ? old : "";
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        platform::DesktopNotifier notifier;
        notifier.Post({.title = "x"});
        notifier.Post({.title = "y"});
        ASSERT_TRUE(notifier.WaitIdle(5s));
        notifier.Poll();
        // The variable belongs to the whole process, so later tests would see the dead address.
        // One that was unset goes back to unset, which is not the same as empty.
        if (old)
            setenv("DBUS_SESSION_BUS_ADDRESS", previous.c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "no session bus"), 1);
        EXPECT_EQ(notifier.Shown(), 0u);
    }
}

// The service is static, so its state would pass from one test to the next: it is reset on both
// sides of each test, and its file lives in a temporary data folder. Deliveries are recorded in
// shown and channels, at matching indices.
class LocalNotificationsTest : public ::testing::Test {
protected:
    // The members are built before SetUp runs, so the data folder already points at the temporary
    // one when the service is first used. The deliverer survives a later Reset: reminders polled
    // after Restart still reach shown.
    void SetUp() override {
        sdk::LocalNotifications::Reset();
        sdk::LocalNotifications::SetDeliverer(
            [this](const sdk::StoredNotification& n, const sdk::NotificationChannel& c) {
                shown.push_back(n);
                channels.push_back(c.id);
            });
        sdk::LocalNotifications::RegisterNotificationChannel({"channel_lucky", "Spin Channel", "Spin notifications"});
    }
    // The deliverer holds this, so it is cleared before the fixture is destroyed. The temporary
    // data folder is still in force during this Reset.
    void TearDown() override {
        sdk::LocalNotifications::SetDeliverer({});
        sdk::LocalNotifications::Reset();
    }
    // The game closed and started again: the service reads what it kept.
    void Restart() { sdk::LocalNotifications::Reset(); }
    // Fire times are in seconds, on the same clock as the time given to Poll.
    static sdk::LocalNotification At(std::int64_t fireTime, std::string title = "Spin time!") {
        return {std::move(title), "Your free spin is back.", "icon_small", "icon_large", fireTime};
    }

    // The folder comes before the override that uses its path, so on destruction the override ends
    // before the folder goes.
    platform::testing::TempFolder folder;
    platform::ScopedDataFolder data{folder.Path()};
    std::vector<sdk::StoredNotification> shown;
    std::vector<std::string> channels;
};

TEST_F(LocalNotificationsTest, ADueReminderIsDeliveredOnceEvenAcrossStarts) {
    const int id = sdk::LocalNotifications::SendNotification(At(1000), "channel_lucky");
    ASSERT_GT(id, 0);
    EXPECT_EQ(sdk::LocalNotifications::CheckScheduledNotificationStatus(id), sdk::NotificationStatus::Scheduled);
    // The fire time itself counts as due: nothing at 999, one delivery at 1000, and no repeat at
    // 1001.
    EXPECT_EQ(sdk::LocalNotifications::Poll(999), 0);
    EXPECT_EQ(sdk::LocalNotifications::Poll(1000), 1);
    EXPECT_EQ(sdk::LocalNotifications::Poll(1001), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].notification.title, "Spin time!");
    EXPECT_EQ(channels[0], "channel_lucky");
    EXPECT_EQ(sdk::LocalNotifications::CheckScheduledNotificationStatus(id), sdk::NotificationStatus::Delivered);

    Restart();
    // 5000 is well past the fire time, so only the delivered status read back from the file
    // prevents a second showing.
    EXPECT_EQ(sdk::LocalNotifications::Poll(5000), 0);
    EXPECT_EQ(sdk::LocalNotifications::CheckScheduledNotificationStatus(id), sdk::NotificationStatus::Delivered);
    // A new reminder after a restart never reuses an id.
    EXPECT_GT(sdk::LocalNotifications::SendNotification(At(9000), "channel_lucky"), id);
    // Cancelling also works on a delivered reminder and forgets it, so its status goes from
    // Delivered to Unknown.
    sdk::LocalNotifications::CancelNotification(id);
    EXPECT_EQ(sdk::LocalNotifications::CheckScheduledNotificationStatus(id), sdk::NotificationStatus::Unknown);
}

TEST_F(LocalNotificationsTest, RemindersDueWhileClosedAreShownAtTheNextStartUnlessStale) {
    const int recent = sdk::LocalNotifications::SendNotification(At(1000, "recent"), "channel_lucky");
    const int stale = sdk::LocalNotifications::SendNotification(At(100, "stale"), "channel_lucky");
    const int later = sdk::LocalNotifications::SendNotification(At(100000, "later"), "channel_lucky");
    Restart();
    // The game starts again 10 hours after the first fell due.
    const std::int64_t now = 1000 + 10 * 3600;
    // Guards the test's own numbers: recent is 36000 s late and must stay under the limit to be
    // shown.
    ASSERT_LT(now - 1000, sdk::LocalNotifications::kLateLimit);
    ASSERT_GT(now + 100000 - 100, 0);
    // At now = 37000 the first fire time of stale, 100, is only 900 s later than recent's and may
    // still be within the limit. The update puts it exactly one second beyond.
    sdk::LocalNotifications::UpdateScheduledNotification(
        stale, At(now - sdk::LocalNotifications::kLateLimit - 1, "stale"), "channel_lucky");
    EXPECT_EQ(sdk::LocalNotifications::Poll(now), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].notification.title, "recent");
    // A stale reminder is not shown or counted, yet it ends as Delivered, so later polls have
    // nothing left to do for it.
    EXPECT_EQ(sdk::LocalNotifications::CheckScheduledNotificationStatus(stale), sdk::NotificationStatus::Delivered);
    EXPECT_EQ(sdk::LocalNotifications::CheckScheduledNotificationStatus(recent), sdk::NotificationStatus::Delivered);
    EXPECT_EQ(sdk::LocalNotifications::CheckScheduledNotificationStatus(later), sdk::NotificationStatus::Scheduled);
    // The two delivered reminders share this channel but are passed over; the one still waiting,
    // due at 100000, is returned.
    EXPECT_EQ(sdk::LocalNotifications::ScheduledOn("channel_lucky"), later);
}

TEST_F(LocalNotificationsTest, UnknownChannelsDamagedFilesAndMissingFolders) {
    engine::LogCapture log;
    // 0 is the answer for a refused reminder; real ids are positive.
    EXPECT_EQ(sdk::LocalNotifications::SendNotification(At(10), "channel_nobody"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "unknown channel"), 1);

    // The JSON is cut off in the middle of an entry. The temporary stream closes at the end of the
    // statement, so the text is on disk before Restart.
    std::ofstream(folder / "local_notifications.json") << "{ \"notifications\": [ {\"id\": ";
    Restart();
    EXPECT_TRUE(sdk::LocalNotifications::All().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "damaged"), 1);

    // Entries of the wrong shape are skipped, the good one kept.
    std::ofstream(folder / "local_notifications.json")
        << R"({"nextId": "x", "notifications": [7, {"id": -3, "status": 1}, {"id": 4, "status": 9},
             {"id": 5, "channel": "channel_lucky", "title": 12, "fireTime": 50, "status": 1}]})";
    Restart();
    // 7 is not an object, -3 is not a usable id and status 9 is refused, which leaves id 5. Its
    // title is a number, so it reads as empty without costing the entry.
    const auto all = sdk::LocalNotifications::All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, 5);
    EXPECT_EQ(all[0].notification.title, "");
    // The file held no channels: they are registered again at every start.
    EXPECT_EQ(sdk::LocalNotifications::SendNotification(At(10), "channel_lucky"), 0);
    sdk::LocalNotifications::RegisterNotificationChannel({"channel_lucky", "Spin Channel", "Spin notifications"});
    // The nextId in the file is not a number, so numbering goes on from the kept entry: 5 + 1 = 6.
    EXPECT_EQ(sdk::LocalNotifications::SendNotification(At(10), "channel_lucky"), 6);
}

// The whole path without a recording deliverer: Poll hands the due reminder to the desktop client,
// which sends it over the private bus.
TEST(LocalNotificationsOnTheDesktop, ADueReminderReachesTheNotificationServer) {
    sdk_test::PrivateSessionBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_TRUE(bus.StartServer());
    platform::testing::TempFolder folder;
    platform::ScopedDataFolder data{folder.Path()};
    sdk::LocalNotifications::Reset();
    sdk::LocalNotifications::RegisterNotificationChannel(
        {"channel_open_app", "Open App Channel", "Open App notifications"});
    sdk::LocalNotifications::SendNotification({"The arena misses you", "Come back!", "icon_small", "icon_large", 500},
                                              "channel_open_app");
    EXPECT_EQ(sdk::LocalNotifications::Poll(600), 1);
    EXPECT_EQ(sdk::LocalNotifications::Poll(700), 0);
    ASSERT_TRUE(bus.WaitFor(1));
    // WaitFor returns once one notification is in. The pause gives a wrongly repeated one time to
    // arrive, so that the count of exactly one means something.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto received = bus.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].title, "The arena misses you");
    EXPECT_EQ(received[0].body, "Come back!");
    // The reminder's own icon names are not passed on; the desktop gets the application's icon.
    EXPECT_EQ(received[0].icon, "com.wrigglestudio.wrigglearena");
    sdk::LocalNotifications::Reset();  // the desktop client goes before the bus does
}

}  // namespace

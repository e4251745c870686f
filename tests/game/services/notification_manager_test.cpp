// The game's reminders: one pending open-app reminder however often the game starts, the
// lucky-wheel reminder moved forward by each free spin, removed once delivered, and texts of the
// right kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "game/data/helper.h"
#include "game/services/notification_manager.h"
#include "game/support/service_world.h"
#include "platform/files/data_folder.h"
#include "platform/files/test_temp_folder.h"
#include "sdk/local_notifications.h"

namespace {

using namespace std::chrono;
using game::NotificationManager;
using sdk::NotificationStatus;

const game::LocalTime kStart = local_days{year{2025} / March / 3} + hours{9};

game::DataNotification Texts() {
    game::DataNotification data;
    data.DictDataNoti[game::TypeNoti::Spin] = {{"Spin A", "Spin B"}, {"spin text"}};
    data.DictDataNoti[game::TypeNoti::Open_App] = {{"Open A", "Open B", "Open C"}, {"open text 1", "open text 2"}};
    return data;
}

class Reminders : public ::testing::Test {
protected:
    void SetUp() override {
        now = kStart;
        game::Helper::SetClock([this] { return now; });
        sdk::LocalNotifications::Reset();
        sdk::LocalNotifications::SetDeliverer(
            [this](const sdk::StoredNotification& n, const sdk::NotificationChannel&) { delivered.push_back(n); });
    }
    void TearDown() override {
        game::Helper::SetClock({});
        sdk::LocalNotifications::SetDeliverer({});
        sdk::LocalNotifications::Reset();
    }

    // One start of the game: a new process (the service reads what it kept), a new manager.
    struct Run {
        game_test::ServiceWorld services;
        NotificationManager* manager = nullptr;
    };
    std::unique_ptr<Run> Start() {
        sdk::LocalNotifications::Reset();
        auto run = std::make_unique<Run>();
        run->manager = &run->services.Add<NotificationManager>("NotificationManager");
        run->manager->data = Texts();
        run->services.world.Frame(1.0 / 60);
        return run;
    }
    std::vector<sdk::StoredNotification> Pending(const char* channel) {
        std::vector<sdk::StoredNotification> pending;
        for (const auto& n : sdk::LocalNotifications::All())
            if (n.channel == channel && n.status == NotificationStatus::Scheduled) pending.push_back(n);
        return pending;
    }
    static std::int64_t Seconds(game::LocalTime t) { return t.time_since_epoch().count(); }

    platform::testing::TempFolder folder;
    platform::ScopedDataFolder data{folder.Path()};
    game::LocalTime now;
    std::vector<sdk::StoredNotification> delivered;
};

TEST_F(Reminders, ManyStartsKeepOneOpenAppReminderMovedToADayAfterTheLastStart) {
    int firstId = 0;
    for (int start = 0; start < 6; ++start) {
        auto run = Start();
        if (start == 0) firstId = run->manager->identifierOpenApp;
        EXPECT_EQ(run->manager->identifierOpenApp, firstId);
        now += hours{3};
    }
    const auto pending = Pending(NotificationManager::CHANNEL_OPEN_APP);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, firstId);
    EXPECT_EQ(pending[0].notification.fireTime, Seconds(kStart + hours{15} + hours{24}));
    EXPECT_TRUE(Pending(NotificationManager::CHANNEL_LUCKY).empty());
    EXPECT_TRUE(delivered.empty());

    // The channels are the two of the game, at default importance, nothing else switched on.
    const auto lucky = sdk::LocalNotifications::Channel("channel_lucky");
    ASSERT_TRUE(lucky);
    EXPECT_EQ(lucky->name, "Spin Channel");
    EXPECT_EQ(lucky->description, "Spin notifications");
    EXPECT_EQ(lucky->importance, 3);
    EXPECT_EQ(sdk::LocalNotifications::Channel("channel_open_app")->name, "Open App Channel");
}

TEST_F(Reminders, TwoFreeSpinsTenMinutesApartMoveTheSameReminder) {
    auto run = Start();
    run->manager->SendNotiLuckyWheel();
    const int id = run->manager->identifierSpin;
    ASSERT_GT(id, 0);
    now += minutes{10};
    run->manager->SendNotiLuckyWheel();
    EXPECT_EQ(run->manager->identifierSpin, id);
    const auto pending = Pending(NotificationManager::CHANNEL_LUCKY);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].notification.fireTime, Seconds(kStart + minutes{10} + hours{24}));
    // Each kind draws its own texts.
    EXPECT_TRUE(pending[0].notification.title == "Spin A" || pending[0].notification.title == "Spin B");
    EXPECT_EQ(pending[0].notification.text, "spin text");
    const auto open = Pending(NotificationManager::CHANNEL_OPEN_APP);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].notification.title.rfind("Open ", 0), 0u);
    EXPECT_EQ(open[0].notification.text.rfind("open text", 0), 0u);
    EXPECT_EQ(open[0].notification.smallIcon, "icon_small");
    EXPECT_EQ(open[0].notification.largeIcon, "icon_large");
}

TEST_F(Reminders, ADeliveredReminderIsShownOnceThenRemovedByTheNextSpin) {
    auto run = Start();
    run->manager->SendNotiLuckyWheel();
    const int id = run->manager->identifierSpin;
    // A day later, still playing: the spin reminder falls due and reaches the desktop once.
    now += hours{24} + seconds{1};
    for (int i = 0; i < 200; ++i) run->services.world.Frame(1.0 / 60);
    // The open-app reminder, set at the same moment at start, fell due too; each came once.
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(std::count_if(delivered.begin(), delivered.end(), [&](const auto& n) { return n.id == id; }), 1);
    EXPECT_EQ(sdk::LocalNotifications::CheckScheduledNotificationStatus(id), NotificationStatus::Delivered);
    // The next free spin removes the delivered one and schedules nothing this time...
    delivered.clear();
    run->manager->SendNotiLuckyWheel();
    EXPECT_EQ(sdk::LocalNotifications::CheckScheduledNotificationStatus(id), NotificationStatus::Unknown);
    EXPECT_TRUE(Pending(NotificationManager::CHANNEL_LUCKY).empty());
    // ...and the one after that schedules a new reminder.
    run->manager->SendNotiLuckyWheel();
    EXPECT_NE(run->manager->identifierSpin, id);
    EXPECT_EQ(Pending(NotificationManager::CHANNEL_LUCKY).size(), 1u);
    for (int i = 0; i < 200; ++i) run->services.world.Frame(1.0 / 60);
    EXPECT_TRUE(delivered.empty());
}

TEST_F(Reminders, AtStartTheSpinReminderThatFellDueIsShownAndTheOpenAppOneMovesOn) {
    {
        auto run = Start();
        run->manager->SendNotiLuckyWheel();
    }
    // Closed for 30 hours: both fell due while the game was closed.
    now += hours{30};
    auto run = Start();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].channel, NotificationManager::CHANNEL_LUCKY);
    // The player opened the game: the open-app reminder is not shown but moved a day ahead.
    const auto open = Pending(NotificationManager::CHANNEL_OPEN_APP);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].notification.fireTime, Seconds(now + hours{24}));
    // Another start shows nothing again.
    delivered.clear();
    auto again = Start();
    EXPECT_TRUE(delivered.empty());
}

TEST(ReminderTexts, TheAssetHoldsTextsOfBothKindsAndBadEntriesAreSkipped) {
    const game::DataNotification shipped = game::LoadDataNotification();
    for (game::TypeNoti kind : {game::TypeNoti::Spin, game::TypeNoti::Open_App}) {
        ASSERT_TRUE(shipped.DictDataNoti.contains(kind));
        EXPECT_FALSE(shipped.DictDataNoti.at(kind).ListTitles.empty());
        EXPECT_FALSE(shipped.DictDataNoti.at(kind).ListContents.empty());
    }
    engine::LogCapture log;
    const auto parsed = game::ParseDataNotification(
        nlohmann::json::parse(R"({"DictDataNoti": {"Spin": {"ListTitles": ["a", 3], "ListContents": "x"}, "Nope": {}}})"),
        "test");
    ASSERT_TRUE(parsed.DictDataNoti.contains(game::TypeNoti::Spin));
    EXPECT_EQ(parsed.DictDataNoti.at(game::TypeNoti::Spin).ListTitles, std::vector<std::string>{"a"});
    EXPECT_TRUE(parsed.DictDataNoti.at(game::TypeNoti::Spin).ListContents.empty());
    EXPECT_FALSE(parsed.DictDataNoti.contains(game::TypeNoti::None));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
    EXPECT_TRUE(game::ParseDataNotification(nlohmann::json::array(), "test").DictDataNoti.empty());
}

}  // namespace

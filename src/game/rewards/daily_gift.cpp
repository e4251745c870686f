/*
 * Keeps the record of the daily gift and drives the lobby button that opens it. OpenTime is the
 * state: 0 means a fresh cycle, 1 the first gift taken, 2 both taken, and the stored opening times
 * decide when the next step is due. The UI loads the record once in Start, asks IsAvailable every
 * frame, and on a press calls Open, which stores the new state. IsAvailable must run before Open,
 * since it is what turns a finished cycle back to 0.
 */
#include "game/rewards/daily_gift.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "game/rewards/rewards_common.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {
constexpr std::string_view kKey = "DailyGift";

nlohmann::ordered_json TimeJson(const SerializeDateTime& t) {
    // Parsed back into JSON so that the date nests as a value instead of an escaped string. The
    // last argument turns exceptions off.
    return nlohmann::ordered_json::parse(t.ToString(), nullptr, false);
}
}  // namespace

DailyGift DailyGift::Instance() { return Parse(engine::Prefs::GetString(kKey)); }

DailyGift DailyGift::Parse(const std::string& text) {
    DailyGift gift;
    if (text.size() < 3) return gift;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    auto damaged = [&](const std::string& why) {
        engine::Log::Warning("The stored daily gift is damaged (" + why + "); a fresh cycle starts");
        return DailyGift{};
    };
    // Text that is no JSON also ends here: without exceptions the parser returns a discarded
    // value, which is no object.
    if (!j.is_object()) return damaged("not a JSON object");
    for (auto [name, field] : {std::pair{"firstOpen", &gift.firstOpen}, std::pair{"secondOpen", &gift.secondOpen}}) {
        // A missing field keeps its default; whether it was needed is decided below, once OpenTime
        // is known.
        if (!j.contains(name)) continue;
        std::string problem;
        std::optional<SerializeDateTime> t = SerializeDateTime::FromJson(j[name].dump(), &problem);
        if (!t) return damaged(std::string(name) + ": " + problem);
        *field = *t;
    }
    const auto open = j.find("OpenTime");
    if (open != j.end()) {
        if (!open->is_number_integer()) return damaged("OpenTime is not a whole number");
        gift.OpenTime = open->get<int>();
    }
    if (gift.OpenTime < 0 || gift.OpenTime > 2) return damaged("OpenTime " + std::to_string(gift.OpenTime));
    // Dates are required only as far as the count says they were used: with OpenTime 1 an empty
    // secondOpen passes.
    if (gift.OpenTime >= 1 && !gift.firstOpen.ToDatetime()) return damaged("firstOpen is no date");
    if (gift.OpenTime == 2 && !gift.secondOpen.ToDatetime()) return damaged("secondOpen is no date");
    return gift;
}

std::string DailyGift::ToJson() const {
    nlohmann::ordered_json j;
    j["firstOpen"] = TimeJson(firstOpen);
    j["secondOpen"] = TimeJson(secondOpen);
    j["OpenTime"] = OpenTime;
    return j.dump();
}

// Not const because a time in the future is replaced and saved, so even a query such as
// TimeToNextOpen can write to the preferences.
long long DailyGift::Since(SerializeDateTime& stored) {
    const std::optional<LocalTime> t = stored.ToDatetime();
    if (!t) return kCycleSeconds;  // no date to wait from (Parse let none through)
    return rewards::SecondsSince(*t, "The daily gift's last opening", [&](LocalTime now) {
        stored = SerializeDateTime(now);
        Save();
    });
}

bool DailyGift::IsAvailable() {
    if (OpenTime == 0) return true;
    if (OpenTime == 1) {
        const long long e = Since(firstOpen);
        // The full cycle is tested first because it also satisfies the shorter wait. With 599
        // seconds gone the answer is no, with 600 the second gift is due, and with 86400 a new
        // cycle begins.
        if (e >= kCycleSeconds) {
            OpenTime = 0;
            return true;
        }
        return e >= kSecondGiftSeconds;
    }
    if (Since(secondOpen) >= kCycleSeconds) {
        // Changed in memory only; the next Open saves it.
        OpenTime = 0;
        return true;
    }
    return false;
}

// Does not check the wait itself. From 0 it stamps firstOpen and goes to 1, from 1 it stamps
// secondOpen and goes to 2.
void DailyGift::Open() {
    if (OpenTime == 0 || OpenTime == 1) {
        (OpenTime == 0 ? firstOpen : secondOpen) = SerializeDateTime(Helper::Now());
        OpenTime += 1;
    } else {
        OpenTime = 1;
    }
    Save();
}

void DailyGift::Save() const { engine::Prefs::SetString(kKey, ToJson()); }

int DailyGift::TimeToNextOpen() {
    if (OpenTime == 0) return 0;
    const long long e = OpenTime == 1 ? Since(firstOpen) : Since(secondOpen);
    // With OpenTime 1 and 250 seconds gone, 350 are left. The clamp turns an overdue gift into 0
    // and keeps the result within an int.
    const long long left = (OpenTime == 1 ? kSecondGiftSeconds : kCycleSeconds) - e;
    return static_cast<int>(std::clamp<long long>(left, 0, 1000000000));
}

// Two units at most, the rest cut off: 5025 gives "1h 23m", 350 gives "5m 50s" and 0 gives "0s".
std::string DailyGift::WaitText(int s) {
    if (s >= 3600) return std::to_string(s / 3600) + "h " + std::to_string(s % 3600 / 60) + "m";
    if (s >= 60) return std::to_string(s / 60) + "m " + std::to_string(s % 60) + "s";
    return std::to_string(s) + "s";
}

void DailyGiftUI::Start() {
    dailyGift = DailyGift::Instance();
    if (engine::ui::Button* b = btnReward.Get()) b->onClick.Subscribe([this] { OnClickBtnReward(); }, this);
}

void DailyGiftUI::Update() {
    engine::ui::Button* button = btnReward.Get();
    // Asked every frame, so the button wakes by itself when the wait runs out while the lobby is
    // open.
    if (dailyGift.IsAvailable()) {
        if (button && !button->interactable) button->interactable = true;
        if (engine::ui::Text* label = timer.Get()) label->text = "Free!";
    } else {
        UpdateTime();
        if (button) button->interactable = false;
    }
}

void DailyGiftUI::UpdateTime() {
    if (engine::ui::Text* label = timer.Get()) label->text = DailyGift::WaitText(dailyGift.TimeToNextOpen());
}

void DailyGiftUI::OnClickBtnReward() {
    if (!dailyGift.IsAvailable()) return;  // a press that slipped through while waiting
    // The opening is stored before the popup appears, so restarting the game at that point does
    // not bring the gift back.
    dailyGift.Open();
    const int amount = engine::Random::Range(200, 500);
    if (UiController* ui = rewards::Ui()) ui->OpenPopupQuest(amount);
}

}  // namespace game

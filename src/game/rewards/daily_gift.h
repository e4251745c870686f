#pragma once
// The daily gift: a lobby button with a timer label that hands out free gold twice a cycle — a
// first gift, a second one 600 s later, then nothing until 24 hours after the second (or after the
// first, when the second was not taken). The cycle is the record DailyGift, stored as JSON under
// "DailyGift"; a gift opens the quest reward popup with 200..499 gold, which that popup pays.
//
// Times come from the calendar (Helper::Now). A stored time later than now is "not yet due": it
// is moved to now (and stored), so winding the clock back restarts the wait rather than paying.
// A damaged record (bad JSON, impossible dates, a count outside 0..2) is logged once and read as a
// fresh one.

#include <string>

#include "engine/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/data/helper.h"

namespace game {

struct DailyGift {
    static constexpr int kSecondGiftSeconds = 600;
    static constexpr int kCycleSeconds = 86400;

    SerializeDateTime firstOpen;
    SerializeDateTime secondOpen;
    int OpenTime = 0;

    // The stored record; a text shorter than 3 characters is a fresh record.
    static DailyGift Instance();
    static DailyGift Parse(const std::string& text);
    std::string ToJson() const;

    bool IsAvailable();
    void Open();
    void Save() const;
    int TimeToNextOpen();
    // "Free!" while available, else the wait: "{0}h {1}m", "{0}m {1}s" or "{0}s".
    static std::string WaitText(int seconds);

private:
    // Seconds since a stored time, the time moved to now when it lies in the future.
    long long Since(SerializeDateTime& stored);
};

class DailyGiftUI : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void UpdateTime();
    void OnClickBtnReward();

    engine::Handle<engine::ui::Button> btnReward;
    engine::Handle<engine::ui::Text> timer;
    DailyGift dailyGift;
};

}  // namespace game

#pragma once
// UiTopChart: the two leaderboards over the lobby — a global board that changes every month and a
// weekly board that changes with the week of the month. There is no server: every row is worked
// out from today's date (UTC), so every player sees the same names, scores and looks for the same
// month or week. The player's own row sits pinned under the list with a rank worked out from the
// best score.
//
//   Global (k = year * 12 + month):
//     row i: name = names[(k + i) mod n], score = (k/6 - 271 i) * (k/2 - 841 i),
//            skin = (996 year + 83 month - 57 + 83 i) mod W
//     player: rank = int(((50000000 - best) / 50000000)^2 * 1000000), the result a float
//   Weekly (k = year * 48 + month * 4 + day / 7): the board turns on days 7, 14, 21 and 28; the
//     days from the 28th to the 6th of the next month share one k (month * 4 + 4 is the next
//     month's month * 4 + 0), so that "week" runs over the month's end.
//     row i: name = names[(k + i) mod n], score = (k/37 - 119 i) * (k/23 - 203 i),
//            skin = (83 k - 57 + 83 i) mod W
//     player: the same with 5000000
// All of it in 32-bit integers (wrapping, division toward zero); the list is not re-sorted, so
// rows far down can show a growing or negative score. n is the name generator's whole list and W
// the number of skins; a row's face is its score mod the number of faces.
//
// Opened by UiController::OpenUiTopChart (ShowTab(0), then shown) from the lobby's chart button.

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class UiController;

// One generated row of a board.
struct TopChartRow {
    int rank = 0;
    std::string name;
    int score = 0;
    int skin = 0;
    bool operator==(const TopChartRow&) const = default;
};

// A calendar day in UTC.
struct TopChartDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};

// The boards' arithmetic, free of any screen so it can be checked on its own.
namespace top_chart {
int GlobalKey(const TopChartDate& date);
int WeeklyKey(const TopChartDate& date);
std::vector<TopChartRow> GlobalRows(const TopChartDate& date, std::span<const std::string> names, int wardrobeCount,
                                    int rowCount);
std::vector<TopChartRow> WeeklyRows(const TopChartDate& date, std::span<const std::string> names, int wardrobeCount,
                                    int rowCount);
int GlobalPlayerRank(int bestScore);
int WeeklyPlayerRank(int bestScore);

// Today in UTC from the chart's clock (the system clock unless a test or a scripted run set one).
TopChartDate Today();
using UtcClock = std::function<std::chrono::sys_seconds()>;
// Replaces the chart's clock; an empty function restores the system clock.
void SetClock(UtcClock clock);
TopChartDate DateOf(std::chrono::sys_seconds time);
}  // namespace top_chart

// One row: "{rank}. {name}", the score with group separators, and the row's little worm — the
// skin's head wearing the row's face, or the player's own look for the player's row.
class ItemTopChart : public engine::Component {
public:
    // `skin` < 0: the player's equipped skin and face; else skin `skin` with face `score` mod the
    // number of faces.
    void Init(int rank, const std::string& name, int score, int skin);

    engine::Handle<engine::ui::Text> nameRankText;
    engine::Handle<engine::ui::Text> scoreText;
    // The row's figure: the head and the face drawn over it.
    engine::Handle<engine::ui::Image> figureHead;
    engine::Handle<engine::ui::Image> figureFace;
    // The medal behind the top three ranks (hidden below them).
    engine::Handle<engine::GameObject> medal;
    // What Init showed last (for the screen's tests and the run report).
    int shownSkin = 0;
    int shownFlag = 0;
};

class ContentTopChart : public engine::Component {
public:
    virtual void Init() {}
    std::vector<engine::Handle<ItemTopChart>> listItemsTopChart;
    engine::Handle<ItemTopChart> playerRank;

protected:
    // Fills the rows and the player's row.
    void Fill(const std::vector<TopChartRow>& rows, int playerRankValue);
};

// Changes monthly.
class ContentGlobal : public ContentTopChart {
public:
    void Init() override;
    std::vector<std::string> namesList;
};

// Changes with the week of the month.
class ContentWeek : public ContentTopChart {
public:
    void Init() override;
    std::vector<std::string> namesList;
};

class UiTopChart : public UICanvas {
public:
    // Binds the back button and the tab buttons (tab i shows content i).
    void OnCreate() override;
    void Show(bool _isShown, bool isHideMain) override;
    void Init() { ShowTab(0); }
    // Only `contents[tab]` active (and recomputed), its tab button selected.
    void ShowTab(int tab);
    void OnClickBtnBack();
    int CurrentTab() const { return currentTab_; }

    engine::Handle<engine::ui::Button> btnBack;
    std::vector<engine::Handle<engine::ui::Button>> listBtnTabs;
    std::vector<engine::Handle<ContentTopChart>> contents;
    // [0] tab not selected, [1] selected.
    std::vector<engine::Sprite> imgTab;

private:
    bool bound_ = false;
    int currentTab_ = -1;
};

// Rows per board.
inline constexpr int kTopChartRows = 24;

// Builds the top chart under controller.Screens (inactive) and sets controller.UiTopChart.
void BuildUiTopChart(engine::World& world, UiController& controller);

}  // namespace game

// The top chart: boards generated from the date (the same rows all month or all week, new rows
// across a boundary), the player's rank from the best score, and the screen the lobby opens.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/ui/scroll_rect.h"
#include "game/data/profile.h"
#include "game/hud/name_generator.h"
#include "game/scenes/game_world.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/menus/ui_top_chart.h"
#include "game/ui/ui_controller.h"

namespace {

using game::TopChartDate;
namespace top_chart = game::top_chart;

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (std::string_view n : game::NameGenerator::AllNames()) names.emplace_back(n);
    return names;
}

std::vector<int> Scores(const std::vector<game::TopChartRow>& rows) {
    std::vector<int> scores;
    for (const auto& row : rows) scores.push_back(row.score);
    return scores;
}

TEST(TopChartBoards, FifteenthOfJuneTwentyTwentyFour) {
    const TopChartDate day{2024, 6, 15};
    const std::vector<std::string> names = Names();
    EXPECT_EQ(top_chart::GlobalKey(day), 24294);
    EXPECT_EQ(top_chart::WeeklyKey(day), 97178);

    const auto global = top_chart::GlobalRows(day, names, 40, 3);
    EXPECT_EQ(Scores(global), (std::vector<int>{49183203, 42714068, 36700755}));
    const auto weekly = top_chart::WeeklyRows(day, names, 40, 3);
    EXPECT_EQ(Scores(weekly), (std::vector<int>{11094850, 10083154, 9119772}));

    const int n = static_cast<int>(names.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(global[i].rank, i + 1);
        EXPECT_EQ(global[i].name, names[(24294 + i) % n]);
        EXPECT_EQ(global[i].skin, (996 * 2024 + 83 * 6 - 57 + 83 * i) % 40);
        EXPECT_EQ(weekly[i].name, names[(97178 + i) % n]);
        EXPECT_EQ(weekly[i].skin, (83 * 97178 - 57 + 83 * i) % 40);
    }
}

TEST(TopChartBoards, RowsFarDownAreNotResorted) {
    // The weekly factors pass zero at different rows: rows 21 and 22 go negative, then both
    // factors are negative and the score grows again.
    const auto weekly = top_chart::WeeklyRows({2024, 6, 15}, Names(), 40, 24);
    EXPECT_LT(weekly[21].score, 0);
    EXPECT_LT(weekly[22].score, 0);
    EXPECT_GT(weekly[23].score, 0);
    EXPECT_EQ(weekly[21].score, (2626 - 119 * 21) * (4225 - 203 * 21));
    // The global board's scores fall to row 14 and rise again after it.
    const auto global = top_chart::GlobalRows({2024, 6, 15}, Names(), 40, 20);
    EXPECT_LT(global[15].score, global[14].score);
    EXPECT_GT(global[16].score, global[15].score);
}

TEST(TopChartBoards, SameRowsWithinAPeriodNewRowsAcrossItsBoundary) {
    struct Case {
        TopChartDate a, b;
        bool sameGlobal, sameWeekly;
    };
    const Case cases[] = {
        {{2024, 6, 1}, {2024, 6, 30}, true, false},   // one month, different weeks
        {{2024, 6, 7}, {2024, 6, 13}, true, true},    // one week
        {{2024, 6, 6}, {2024, 6, 7}, true, false},    // day 7 starts the second week
        {{2024, 6, 27}, {2024, 6, 28}, true, false},  // day 28 starts the short fifth week
        {{2024, 1, 28}, {2024, 1, 31}, true, true},   // days 28 to 31 are one week
        // A new month brings a new global board; the weekly one runs on from the 28th to the 6th.
        {{2024, 6, 30}, {2024, 7, 1}, false, true},
        {{2024, 12, 31}, {2025, 1, 6}, false, true},
        {{2024, 2, 29}, {2024, 3, 1}, false, true},
        {{2024, 6, 28}, {2024, 7, 7}, false, false},
        {{2024, 7, 6}, {2024, 7, 7}, true, false},
    };
    const std::vector<std::string> names = Names();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a.year) + "-" + std::to_string(c.a.month) + "-" + std::to_string(c.a.day) +
                     " vs " + std::to_string(c.b.year) + "-" + std::to_string(c.b.month) + "-" +
                     std::to_string(c.b.day));
        EXPECT_EQ(top_chart::GlobalRows(c.a, names, 40, 10) == top_chart::GlobalRows(c.b, names, 40, 10), c.sameGlobal);
        EXPECT_EQ(top_chart::WeeklyRows(c.a, names, 40, 10) == top_chart::WeeklyRows(c.b, names, 40, 10), c.sameWeekly);
    }
}

TEST(TopChartBoards, DayComesFromUtcNotLocalTime) {
    using namespace std::chrono;
    // 23:30 UTC on the last day of June is still June, whatever the local zone says.
    const sys_seconds lateJune = sys_days{year{2024} / June / 30} + hours{23} + minutes{30};
    const TopChartDate d = top_chart::DateOf(lateJune);
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.month, 6);
    EXPECT_EQ(d.day, 30);
    const TopChartDate next = top_chart::DateOf(lateJune + minutes{30});
    EXPECT_EQ(next.month, 7);
    EXPECT_EQ(next.day, 1);
}

TEST(TopChartBoards, PlayerRankFromTheBestScore) {
    struct Case {
        int best, global, weekly;
    };
    const Case cases[] = {
        {0, 1000000, 1000000},        {1000, 999960, 999600},    {5000000, 810000, 0},  // the weekly board's top
        {25000000, 250000, 16000000},                             // past it the weekly rank grows again
        {50000000, 0, 81000000},      {49183203, 266, 78086216},  // the global leader's score of 15 June 2024
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best);
        EXPECT_EQ(top_chart::GlobalPlayerRank(c.best), c.global);
        EXPECT_EQ(top_chart::WeeklyPlayerRank(c.best), c.weekly);
    }
}

class TopChartScreen : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace std::chrono;
        top_chart::SetClock([] { return sys_seconds{sys_days{year{2024} / June / 15}} + hours{12}; });
        ASSERT_TRUE(game.RunUntil([this] { return game.InLobby(); }, 15));
    }
    void TearDown() override { top_chart::SetClock({}); }
    game::UiController& Ui() { return *game.Gm()->uiController.Get(); }
    game::UiTopChart& Chart() { return *Ui().UiTopChart.Get(); }
    static std::string Text(const engine::Handle<engine::ui::Text>& t) { return t.Get()->text; }

    game_test::GameWorld game;
};

TEST_F(TopChartScreen, LobbyButtonOpensTheGlobalBoardOverTheLobby) {
    game::ProfileHelper::SetBestScore(1000);
    game::ProfileHelper::SetPlayerName("Wiggles");
    game::UiMainLobby* lobby = Ui().UiMainLobby.Get();
    ASSERT_NE(lobby->btnTopChart.Get(), nullptr);
    lobby->btnTopChart.Get()->onClick.Invoke();
    game.Run(2);

    ASSERT_TRUE(Chart().IsShow());
    EXPECT_TRUE(lobby->IsShow());
    EXPECT_EQ(Chart().CurrentTab(), 0);
    auto* global = Chart().contents[0].Get();
    EXPECT_TRUE(global->gameObject()->activeSelf());
    EXPECT_FALSE(Chart().contents[1].Get()->gameObject()->activeSelf());
    const std::vector<std::string> names = Names();
    const int n = static_cast<int>(names.size());
    EXPECT_EQ(Text(global->listItemsTopChart[0].Get()->nameRankText), "1. " + names[24294 % n]);
    EXPECT_EQ(Text(global->listItemsTopChart[0].Get()->scoreText), "49,183,203");
    EXPECT_EQ(Text(global->listItemsTopChart[2].Get()->scoreText), "36,700,755");
    // The row's face is its score mod the number of faces.
    EXPECT_EQ(global->listItemsTopChart[0].Get()->shownFlag, 49183203 % 400);
    EXPECT_EQ(Text(global->playerRank.Get()->nameRankText), "999960. Wiggles");
    EXPECT_EQ(Text(global->playerRank.Get()->scoreText), "1,000");
    // 24 rows in pages of eight, swiped up and down.
    auto* list = global->gameObject()->GetComponentInChildren<engine::ui::ScrollRect>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->PageCount(), 3);

    // The weekly tab: only its board shows, with the weekly rows and rank.
    Chart().listBtnTabs[1].Get()->onClick.Invoke();
    EXPECT_FALSE(global->gameObject()->activeSelf());
    auto* weekly = Chart().contents[1].Get();
    EXPECT_TRUE(weekly->gameObject()->activeSelf());
    EXPECT_EQ(Text(weekly->listItemsTopChart[0].Get()->scoreText), "11,094,850");
    EXPECT_EQ(Text(weekly->playerRank.Get()->nameRankText), "999600. Wiggles");
    EXPECT_EQ(Chart().listBtnTabs[1].Get()->gameObject()->GetComponent<engine::ui::Image>()->sprite.texture,
              Chart().imgTab[1].texture);
    EXPECT_EQ(Chart().listBtnTabs[0].Get()->gameObject()->GetComponent<engine::ui::Image>()->sprite.texture,
              Chart().imgTab[0].texture);

    // Back closes it and uncovers the lobby; opening again starts on the global board.
    Chart().btnBack.Get()->onClick.Invoke();
    EXPECT_FALSE(Chart().IsShow());
    EXPECT_TRUE(lobby->IsShow());
    Ui().OpenUiTopChart();
    EXPECT_EQ(Chart().CurrentTab(), 0);
}

}  // namespace

// The in-match rankings: the first values of each board, the drifting arena figure, the
// player's highlighted line, and the Coop panel's percentage and end of the match.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <set>
#include <string>

#include "engine/random.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/match/gameplay_modes.h"
#include "game/hud/coin_board.h"
#include "game/hud/name_generator.h"
#include "game/hud/score_board.h"
#include "game/hud/team_progress.h"
#include "hud_match.h"

namespace {

using game::GameplayMode;
using game::LevelResult;

// A bare world with a memory settings store: the boards run without a match (the player's
// entry then keeps its value).
struct BoardWorld : ::testing::Test {
    // The store goes in before a test can create a board. The fixed seed gives each test the same
    // starting point in engine::Random, whatever ran before it.
    BoardWorld() {
        engine::Prefs::SetStore(store.get());
        engine::Random::Seed(11);
    }
    // The body runs before the members are destroyed, so Prefs gives up its pointer while the
    // store is still alive.
    ~BoardWorld() override { engine::Prefs::SetStore(nullptr); }
    // One frame is run before returning, so the caller gets a board that is already filled. A test
    // that must set something before Init, such as the game mode, has to create the board itself.
    template <class Board>
    Board* Make() {
        auto* board = world.CreateGameObject("Board")->AddComponent<Board>();
        world.Frame(1.0 / 60);  // Start: Init and the first text
        return board;
    }
    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
    engine::World world;
};

TEST_F(BoardWorld, EndlessOpensOnASteepSlopeAndTheOtherModesAtZero) {
    for (GameplayMode mode : {GameplayMode::Endless, GameplayMode::Time}) {
        // The board is built by hand here because the mode has to be set before the first frame,
        // in which Init chooses the opening scores.
        auto* board = world.CreateGameObject("Board")->AddComponent<game::ScoreBoard>();
        board->gameMode = mode;
        world.Frame(1.0 / 60);
        const auto& entries = board->playerScores;
        // The arena figure counts the made-up players only; the player's own entry is the one on
        // top of it.
        ASSERT_EQ(static_cast<int>(entries.size()), board->numberInArena + 1);
        EXPECT_GE(board->numberInArena, 108);
        EXPECT_LE(board->numberInArena, 144);
        EXPECT_EQ(entries.back(), board->playerSlot) << "the player's entry comes last";
        EXPECT_EQ(board->playerSlot->name, "YOU");
        EXPECT_EQ(board->playerSlot->score, 0);
        std::set<std::string> names;
        for (const auto& e : entries) names.insert(e->name);
        EXPECT_EQ(names.size(), entries.size()) << "no name twice on one board";
        // In Time mode the whole board opens at zero, so the slope checks below would not apply.
        if (mode == GameplayMode::Time) {
            for (const auto& e : entries) EXPECT_EQ(e->score, 0) << e->name;
            continue;
        }
        EXPECT_GE(entries[0]->score, 400000);
        EXPECT_LE(entries[0]->score, 499999);
        // The first entry has no one above it and was checked on its own, and the last is the
        // player at 0, who is not part of the slope.
        for (std::size_t k = 1; k + 1 < entries.size(); ++k) {
            const int above = entries[k - 1]->score, s = entries[k]->score;
            // Integer division rounds towards zero, so negative scores are rounded down by hand:
            // -1001 gives -(1004 / 4) = -251, where plain division would give -250.
            const int quarter = above >= 0 ? above / 4 : -((-above + 3) / 4);
            // The two bounds swap places on the way down. Under 400000 the range runs from 100000
            // up to 399000, but under 1000 it runs from 0 up to 250, hence the min and max.
            const int lo = std::min(quarter, above - 1000), hi = std::max(quarter, above - 1000);
            EXPECT_GE(s, lo) << "entry " << k << " under " << above;
            // The upper bound is exclusive unless both bounds meet. Under 1333 both are 333, and a
            // strict comparison would then reject the only possible score.
            if (lo < hi) {
                EXPECT_LT(s, hi) << "entry " << k << " under " << above;
            }
        }
    }
}

TEST_F(BoardWorld, TreasureCoinsStepDownByFiveOrTenAndNeverBelowZero) {
    auto* board = Make<game::CoinBoard>();
    const auto& entries = board->playerCoins;
    ASSERT_EQ(static_cast<int>(entries.size()), board->numberInArena + 1);
    EXPECT_GE(entries[0]->coin, 500);
    EXPECT_LE(entries[0]->coin, 595);
    EXPECT_EQ(entries[0]->coin % 5, 0);
    for (std::size_t k = 1; k + 1 < entries.size(); ++k) {
        const int above = entries[k - 1]->coin, c = entries[k]->coin;
        // Coins stay multiples of five, so below 10 only 5 and 0 remain, and both are followed by
        // 0. From 10 the next entry may be 5 or 0.
        if (above >= 10) {
            EXPECT_TRUE(c == above - 5 || c == above - 10) << "entry " << k << ": " << c << " under " << above;
        } else {
            EXPECT_EQ(c, 0) << "entry " << k << " under " << above;
        }
    }
    EXPECT_EQ(entries.back(), board->playerSlot);
    EXPECT_EQ(board->playerSlot->coin, 0);
}

TEST_F(BoardWorld, TheArenaFigureDriftsByAtMostFiveWithinItsBounds) {
    // The two outer values sit on the bounds, where the drift is cut off on one side, and 126 lies
    // far enough inside to show the full range.
    for (const int n : {108, 126, 145}) {
        std::set<int> seen;
        int unchanged = 0;
        for (int i = 0; i < 4000; ++i) {
            const int next = game::LeaderBoard::DriftNumberInArena(n);
            seen.insert(next);
            unchanged += next == n;
        }
        std::set<int> expected;
        // The drift is lopsided, from -5 to +4. From 126 that gives the ten values 121 to 130,
        // from 108 only 108 to 112, and from 145 only 140 to 145. Comparing whole sets needs many
        // draws, so that each value turns up.
        for (int v = std::max(108, n - 5); v <= std::min(145, n + 4); ++v) expected.insert(v);
        EXPECT_EQ(seen, expected) << "from " << n;
        if (n == 126) {
            // The figure stays the same in the 70% of updates that do not draw, and in one of the
            // ten outcomes of those that do: 0.7 + 0.03 = 0.73.
            EXPECT_NEAR(unchanged / 4000.0, 0.7 + 0.3 / 10, 0.03) << "three updates in ten draw";
        }
    }
}

TEST_F(BoardWorld, ThePlayerBelowSixthSeesTheTopFiveThenTheirOwnRank) {
    auto* board = Make<game::ScoreBoard>();
    auto* names = world.CreateGameObject("Names")->AddComponent<engine::ui::Text>();
    auto* scores = world.CreateGameObject("Scores")->AddComponent<engine::ui::Text>();
    board->nameBoard = names;
    board->scoreBoard = scores;
    // The arena figure is fixed by hand because it is printed in the title, and the exact text is
    // compared below.
    board->numberInArena = 126;
    board->playerScores.clear();
    for (int i = 0; i < 9; ++i)
        board->playerScores.push_back(
            std::make_shared<game::PlayerScore>(game::PlayerScore{"P" + std::to_string(i), 90000 - 1000 * i}));
    board->playerSlot->score = 1234;
    board->playerScores.push_back(board->playerSlot);  // tenth
    // Only the text is rebuilt; the list is taken in the order it has. That is why the player can
    // be placed third further down with 1234 points and still be ranked third.
    board->UpdateText();
    EXPECT_EQ(board->PlayerRank(), 10);
    EXPECT_EQ(names->text,
              "Top players (in the arena: 126)\n1. P0\n2. P1\n3. P2\n4. P3\n5. P4\n<color=#FFE600>10. YOU</color>\n");
    // The score text opens with an empty line to stay level with the title line of the names.
    EXPECT_EQ(scores->text, "\n90,000\n89,000\n88,000\n87,000\n86,000\n<color=#FFE600>1,234</color>\n");

    // Sixth or better: highlighted in place among six lines.
    board->playerScores.pop_back();
    // Inserting at index 2 makes the player third. Six lines are then enough, and no separate line
    // for the player follows.
    board->playerScores.insert(board->playerScores.begin() + 2, board->playerSlot);
    board->UpdateText();
    EXPECT_EQ(board->PlayerRank(), 3);
    EXPECT_EQ(names->text,
              "Top players (in the arena: 126)\n1. P0\n2. P1\n<color=#FFE600>3. YOU</color>\n4. P2\n5. P3\n6. P4\n");
    EXPECT_EQ(scores->text, "\n90,000\n89,000\n<color=#FFE600>1,234</color>\n88,000\n87,000\n86,000\n");
}

TEST_F(BoardWorld, UpdatesKeepTheListSortedAndTheMadeUpPlayersGrowing) {
    auto* board = Make<game::ScoreBoard>();
    board->playerSlot->score = 777;  // no match: the player's entry keeps its score
    // Sums are compared because sorting moves the entries, so the same index may hold another
    // player afterwards. The player's own score is in both sums and cancels out, and long long
    // leaves room for well over a hundred large scores.
    const long long before = [&] {
        long long t = 0;
        for (auto& e : board->playerScores) t += e->score;
        return t;
    }();
    board->UpdateScore();
    long long after = 0;
    for (std::size_t i = 0; i < board->playerScores.size(); ++i) {
        after += board->playerScores[i]->score;
        if (i > 0) {
            EXPECT_GE(board->playerScores[i - 1]->score, board->playerScores[i]->score);
        }
    }
    const long long madeUp = static_cast<long long>(board->playerScores.size()) - 1;
    // Across the board the made-up players must gain at least 5 points each on average; the
    // player's entry is left out of the count.
    EXPECT_GE(after - before, 5 * madeUp);
    EXPECT_EQ(board->playerSlot->score, 777);
}

TEST(NameGenerator, DrawsDistinctNamesAndNumbersThemOnceTheListRunsOut) {
    const auto all = game::NameGenerator::AllNames();
    EXPECT_GE(all.size(), 300u);
    EXPECT_TRUE(game::NameGenerator::GetRandomNames(0).empty());
    // Asking for five more than the list holds forces a second round. Those names get a number, so
    // the last one ends in 2 and the set still has as many entries as the vector.
    const auto many = game::NameGenerator::GetRandomNames(static_cast<int>(all.size()) + 5);
    EXPECT_EQ(std::set<std::string>(many.begin(), many.end()).size(), many.size());
    EXPECT_EQ(many.back().back(), '2');
}

TEST(TeamProgress, TheLimitDecidesForTheStrictlyHigherTeamAndATieIsATimeout) {
    struct Case {
        int a, b, team;
        LevelResult result;
    };
    // Nothing is decided while both teams are below 500000. Once either reaches it, only the
    // strictly higher team wins: 500000 against 499999 is a Win for team 0 and a Timeout for team
    // 1, and a tie is a Timeout for both. There is no separate result for losing.
    for (const Case c : {Case{499999, 499999, 0, LevelResult::NotDecided},
                         Case{500000, 500000, 0, LevelResult::Timeout}, Case{500000, 500000, 1, LevelResult::Timeout},
                         Case{500000, 499999, 0, LevelResult::Win}, Case{500000, 499999, 1, LevelResult::Timeout},
                         Case{120000, 650000, 1, LevelResult::Win}, Case{120000, 650000, 0, LevelResult::Timeout}})
        EXPECT_EQ(game::TeamProgress::Decide(c.a, c.b, c.team), c.result) << c.a << " vs " << c.b << " team " << c.team;
}

TEST(TeamProgress, ThePlayersShareReadsZeroBeforeTheTeamHasPoints) {
    // A team total of 0 would mean dividing by zero, so it has to read as 0.0%. A negative share,
    // such as -40 of 100, is also shown as zero.
    EXPECT_EQ(game::TeamProgress::FormatPercentage(0, 0), " 0.0%");
    EXPECT_EQ(game::TeamProgress::FormatPercentage(50, 200), " 25.0%");
    EXPECT_EQ(game::TeamProgress::FormatPercentage(1, 3), " 33.3%");
    EXPECT_EQ(game::TeamProgress::FormatPercentage(-40, 100), " 0.0%");
}

TEST(TeamProgress, ACoopTieAboveTheLimitEndsInTimeoutAndAHigherTeamWins) {
    for (const auto& [mine, theirs, expected] :
         {std::tuple{600000, 600000, LevelResult::Timeout}, std::tuple{600001, 600000, LevelResult::Win}}) {
        hud_test::HudMatch g;
        game::GameplayManager* match = g.Play(GameplayMode::Coop);
        ASSERT_NE(match, nullptr);
        // The match exposes its board by the base type, so the cast both checks that Coop picked
        // the team panel and gives access to the team scores.
        auto* panel = dynamic_cast<game::TeamProgress*>(match->LeaderBoard.Get());
        ASSERT_NE(panel, nullptr) << "Coop plays with the team panel";
        EXPECT_EQ(panel->playerScores.size(), 120u);
        // Unlike on the score board, the player's entry is kept apart from the list, so code that
        // walks this list does not meet the player.
        EXPECT_EQ(std::find(panel->playerScores.begin(), panel->playerScores.end(), panel->playerSlot),
                  panel->playerScores.end())
            << "the player is outside the made-up list";
        EXPECT_EQ(panel->TxtPlayerPercentage->text, " 0.0%");
        (panel->playerTeam == 0 ? panel->teamAScore : panel->teamBScore) = mine;
        (panel->playerTeam == 0 ? panel->teamBScore : panel->teamAScore) = theirs;
        // The scores were assigned by the player's team, so the outcome does not depend on which
        // team the match gave them: 600001 against 600000 wins from either side.
        panel->CheckEndGame();
        EXPECT_EQ(game::LevelManager::SharedInstance()->Result(), expected);
    }
}

TEST(TeamProgress, EachLabelTakesTheColourOfItsBarWhicheverTeamThePlayerJoined) {
    // Colours are compared by their stronger channel, blue against red, so the test does not
    // depend on exact shades.
    auto blue = [](engine::Color c) { return c.b > c.r; };
    for (int team : {0, 1}) {
        SCOPED_TRACE("player in team " + std::to_string(team));
        hud_test::HudMatch g;
        ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 5));
        // The level is started step by step, because the team has to be set after the gameplay
        // object exists and before its canvas appears.
        g.Gm()->currentGameMode = GameplayMode::Coop;
        game::LevelManager::SharedInstance()->SetupGameplay(static_cast<int>(GameplayMode::Coop), false, false);
        g.Gm()->StartCurrentLevel();
        auto* coop = dynamic_cast<game::GameplayCoop*>(game::LevelManager::SharedInstance()->GetGameplayManager());
        ASSERT_NE(coop, nullptr);
        coop->playerTeam = team;  // as the role selection does
        // The pointer is tested first, since the canvas may not exist yet while the frames run.
        ASSERT_TRUE(g.RunUntil([&] { return coop->levelCanvas && coop->levelCanvas->activeInHierarchy(); }, 3));
        g.Run(2);
        auto* panel = dynamic_cast<game::TeamProgress*>(coop->LeaderBoard.Get());
        ASSERT_NE(panel, nullptr);
        // Team A's bar is the blue one, team B's the red one; "Your team" is the first row.
        const engine::Sprite& blueBar = panel->defaultBarSprites[0];
        ASSERT_TRUE(panel->TeamAProgress && panel->TeamAText && panel->TeamBProgress && panel->TeamBText);
        // The rows are fixed and the sprites move: the TeamA widgets show the player's team
        // whichever it is, so for a player in team 1 that first bar must not be the blue one.
        EXPECT_EQ(panel->TeamAProgress->sprite == blueBar, team == 0);
        EXPECT_EQ(panel->TeamBProgress->sprite == blueBar, team == 1);
        EXPECT_EQ(panel->TeamAText->text, "Your team");
        EXPECT_EQ(blue(panel->TeamAText->color), team == 0) << "the label over the player's team's bar";
        EXPECT_EQ(blue(panel->TeamBText->color), team == 1) << "the label over the rivals' bar";
    }
}

TEST(TeamProgress, TheBoardsOfARealMatchFollowTheMode) {
    for (GameplayMode mode : {GameplayMode::Endless, GameplayMode::Time, GameplayMode::Treasure}) {
        hud_test::HudMatch g;
        game::GameplayManager* match = g.Play(mode);
        ASSERT_NE(match, nullptr);
        game::LeaderBoard* board = match->LeaderBoard.Get();
        ASSERT_NE(board, nullptr);
        if (mode == GameplayMode::Treasure) {
            auto* coins = dynamic_cast<game::CoinBoard*>(board);
            ASSERT_NE(coins, nullptr);
            EXPECT_GE(coins->playerCoins[0]->coin, 500);
        } else {
            auto* scores = dynamic_cast<game::ScoreBoard*>(board);
            ASSERT_NE(scores, nullptr);
            // Comparing two truth values checks both modes at once: in Endless the leader must
            // have at least 400000, and in Time must have less.
            EXPECT_EQ(scores->playerScores[0]->score >= 400000, mode == GameplayMode::Endless);
            EXPECT_TRUE(scores->nameBoard->text.starts_with("Top players (in the arena: "));
        }
        // Ranks count from 1, so a result of 0 would mean the player was not placed on the board.
        EXPECT_GE(board->PlayerRank(), 1);
    }
}

}  // namespace

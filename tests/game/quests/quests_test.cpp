// The quests of a match, played in the real game: targets and rewards grow with the stored quest
// level, the worm events drive them, a completed quest ignores later events, the line makes room
// for a fourth quest 3 s after its completion, and the reward popup keeps its first amount and
// pays double after a video.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scenes/game_world.h"
#include "engine/settings_store.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ad_manager.h"
#include "game/arena/item_manager.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"
#include "game/match/gameplay_manager.h"
#include "game/quests/quest.h"
#include "game/quests/quest_line.h"
#include "game/quests/quest_spawner.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/ui/popup_quest.h"
#include "game/ui/ui_controller.h"
#include "game/worm/head_collider_controller.h"
#include "game/worm/player_controller.h"
#include "game/worm/worm_manager.h"
#include "game/worm/worm_template.h"
#include "sdk/services_config.h"

namespace {

using game_test::GameWorld;

// The value itself is handed to AddQuest as the kind to create. The static casts in the tests rely
// on these numbers matching the quest classes they name.
enum Kind { kKill = 0, kScore = 1, kCoin = 2, kItem = 3 };

// An Endless match under way with the quest line on its interface; the player's worm holds still
// behind a shield so that nothing ends the match while a test drives the events.
struct QuestMatch {
    void StartMatch(int questLevel = 0) {
        ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 3));
        // Written to the store as it is, the way a damaged or edited store holds it.
        engine::Prefs::SetInt("QuestLevel", questLevel);
        g.Gm()->currentGameMode = game::GameplayMode::Endless;
        game::LevelManager::SharedInstance()->SetupGameplay(0, false, false);
        gameplay = dynamic_cast<game::GameplayManager*>(game::LevelManager::SharedInstance()->GetGameplayManager());
        ASSERT_NE(gameplay, nullptr);
        // A bot of our own, so the kill quest has a head to listen to.
        bot = g.world.templates().Instantiate(game::WormTemplates::kBot, &gameplay->botParent.Get()->transform());
        ASSERT_NE(bot, nullptr);
        if (!game::QuestSpawner::SharedInstance())
            game::BuildQuestLine(g.world, &gameplay->levelCanvas.Get()->transform());
        g.Gm()->StartCurrentLevel();
        ASSERT_TRUE(g.RunUntil([&] { return Player() && Player()->Head() && Spawner() && Spawner()->currentQuest; }, 3));
        Freeze();
        g.Run(2);
    }
    void Freeze() {
        game::WormManager* worm = Player();
        ASSERT_NE(worm, nullptr);
        worm->IsShield = true;
        ASSERT_NE(worm->Head(), nullptr);
        if (auto* steer = worm->Head()->gameObject()->GetComponent<game::PlayerController>()) steer->SetEnabled(false);
    }
    game::QuestSpawner* Spawner() const { return game::QuestSpawner::SharedInstance(); }
    game::WormManager* Player() const { return gameplay->playerManager.Get(); }
    game::HeadColliderController* Head() const { return Player()->headColliderController.Get(); }
    game::HeadColliderController* BotHead() const {
        return bot->GetComponent<game::WormManager>()->headColliderController.Get();
    }
    // A quest of `kind` that has started (its first frame ran).
    game::Quest* Give(Kind kind) {
        game::Quest* quest = Spawner()->AddQuest(kind);
        g.Run(1);
        EXPECT_TRUE(quest && quest->Started());
        return quest;
    }
    // One step of progress for `kind`: what the arena would do.
    void Step(Kind kind) {
        switch (kind) {
            case kKill: BotHead()->OnHitPlayer.Invoke(); break;
            case kScore: Take("Food", 10000); break;
            case kCoin: Take("Coin"); break;
            case kItem: Head()->OnHitUtil.Invoke(game::BoosterType::Speed); break;
        }
    }
    // The player's head runs into an arena item tagged `tag`, worth `price`.
    void Take(const char* tag, int price = 0) {
        engine::GameObject* item = g.world.CreateGameObject(tag);
        item->tag = tag;
        item->AddComponent<game::ItemManager>()->scorePrice = price;
        Head()->HandleContact(item);
        g.world.Destroy(item);
    }
    void Complete(game::Quest* quest, Kind kind) {
        for (int i = 0; i < 100 && !quest->IsCompleted; ++i) Step(kind);
        ASSERT_TRUE(quest->IsCompleted);
    }
    static Kind KindOf(const game::Quest* quest) {
        if (dynamic_cast<const game::KillQuest*>(quest)) return kKill;
        if (dynamic_cast<const game::ScoreQuest*>(quest)) return kScore;
        if (dynamic_cast<const game::CoinQuest*>(quest)) return kCoin;
        return kItem;
    }
    // Takes every quest off the line, so a test's own quest is the only one listening.
    void ClearLine() {
        for (game::Quest* quest : Rows()) g.world.Destroy(quest->gameObject());
        Spawner()->completedQuest.clear();
        g.Run(1);
    }
    std::string Mission(const game::Quest* quest) const { return quest->missionText.Get()->text; }
    // The rows listed on the line, top to bottom.
    std::vector<game::Quest*> Rows() const {
        std::vector<game::Quest*> rows;
        for (engine::Transform* child : Spawner()->transform().children())
            if (!child->gameObject()->IsDestroyed())
                if (auto* q = child->gameObject()->GetComponent<game::Quest>()) rows.push_back(q);
        return rows;
    }

    // The match and bot pointers below refer to objects inside this world and own nothing; they
    // are of no use once it is gone.
    GameWorld g;
    game::GameplayManager* gameplay = nullptr;
    engine::GameObject* bot = nullptr;
};

// The match helper is kept apart from the gtest fixture so that a plain TEST can create several
// matches, one per quest level, within a single test.
struct QuestMatchTest : QuestMatch, ::testing::Test {};

struct LevelCase {
    int questLevel;
    int kills, score, coins, items, reward;
};

TEST(Quests, TargetsDescriptionsAndRewardsGrowWithTheQuestLevel) {
    // A stored level outside 0..kMaxQuestLevel (an edited or damaged store) is taken at the nearer
    // end: a level in the millions would overflow the score target and the reward.
    static_assert(game::PlayerDataManager::kMaxQuestLevel == 100000);
    for (const LevelCase& c :
         {LevelCase{0, 3, 10000, 50, 3, 100}, LevelCase{7, 5, 20000, 60, 5, 170}, LevelCase{-7, 3, 10000, 50, 3, 100},
          LevelCase{2'000'000, 33336, 250'010'000, 250'050, 33336, 1'000'100}}) {
        SCOPED_TRACE("quest level " + std::to_string(c.questLevel));
        QuestMatch m;  // a new game per level: the stored level is read when each quest starts
        m.StartMatch(c.questLevel);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        auto Give = [&](Kind kind) { return m.Give(kind); };
        auto Mission = [&](const game::Quest* q) { return m.Mission(q); };

        auto* kill = static_cast<game::KillQuest*>(Give(kKill));
        EXPECT_EQ(kill->killMissionCount, c.kills);
        EXPECT_EQ(Mission(kill), "Kill " + std::to_string(c.kills) + " worms");
        EXPECT_EQ(kill->progressText.Get()->text, "0/" + std::to_string(c.kills));
        EXPECT_EQ(kill->goldReward, c.reward);

        auto* score = static_cast<game::ScoreQuest*>(Give(kScore));
        EXPECT_EQ(score->scoreMission - score->scoreBegin, c.score);
        EXPECT_EQ(Mission(score), "Get " + std::to_string(c.score) + " scores");

        auto* coin = static_cast<game::CoinQuest*>(Give(kCoin));
        EXPECT_EQ(coin->coinMission - coin->coinBegin, c.coins);
        EXPECT_EQ(Mission(coin), "Collect " + std::to_string(c.coins) + " coins");

        auto* item = static_cast<game::ItemQuest*>(Give(kItem));
        EXPECT_EQ(item->itemMissionCount, c.items);
        EXPECT_EQ(Mission(item), "Pick up " + std::to_string(c.items) + " items");
        EXPECT_EQ(item->goldReward, c.reward);
    }
}

TEST_F(QuestMatchTest, CoinQuestCountsFromTheCoinsAlreadyCollected) {
    StartMatch(0);
    ASSERT_FALSE(HasFatalFailure());
    ClearLine();
    Player()->WormStatistic.AddCoin(35);
    auto* coin = static_cast<game::CoinQuest*>(Give(kCoin));
    EXPECT_EQ(coin->coinBegin, 35);
    EXPECT_EQ(coin->coinMission, 85);
    EXPECT_EQ(Mission(coin), "Collect 50 coins") << "the description names the coins still to collect";
    Step(kCoin);
    EXPECT_FLOAT_EQ(coin->Progress(), 0.1f) << "five coins of fifty: the bar moves by a tenth";
    for (int i = 0; i < 8; ++i) Step(kCoin);
    EXPECT_FALSE(coin->IsCompleted) << "80 coins of 85";
    Step(kCoin);
    EXPECT_TRUE(coin->IsCompleted);
    EXPECT_EQ(Mission(coin), "Mission accomplished");
    EXPECT_TRUE(coin->tickIcon.Get()->activeSelf());
    // The tick never covers the words it confirms.
    const engine::Rect tick = engine::ui::RectTransform::Of(coin->tickIcon.Get())->ScreenRect();
    const engine::Rect words = engine::ui::RectTransform::Of(coin->missionText.Get()->gameObject())->ScreenRect();
    EXPECT_FALSE(tick.Overlaps(words)) << "tick " << tick.xMin() << ".." << tick.xMax() << ", text " << words.xMin()
                                       << ".." << words.xMax();
}

TEST_F(QuestMatchTest, EventsAfterCompletionChangeNothing) {
    StartMatch(0);
    ASSERT_FALSE(HasFatalFailure());
    for (Kind kind : {kKill, kScore, kCoin, kItem}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        ClearLine();
        // Read anew for each kind, because the quest completed in the previous round has already
        // raised the stored level and the total reward.
        const int levelBefore = g.Gm()->PlayerDataManager().GetQuestLevel();
        const int totalBefore = Spawner()->totalReward;
        game::Quest* quest = Give(kind);
        Complete(quest, kind);
        EXPECT_EQ(Spawner()->totalReward, totalBefore + quest->goldReward);
        EXPECT_EQ(g.Gm()->PlayerDataManager().GetQuestLevel(), levelBefore + 1);
        const float progress = quest->Progress();
        // Five further events are enough to show in any counter that still ran: the kill quest,
        // given at level 0 with a target of 3, would reach 8.
        for (int i = 0; i < 5; ++i) Step(kind);
        EXPECT_EQ(Spawner()->totalReward, totalBefore + quest->goldReward) << "paid once";
        EXPECT_EQ(g.Gm()->PlayerDataManager().GetQuestLevel(), levelBefore + 1);
        EXPECT_FLOAT_EQ(quest->Progress(), progress);
        EXPECT_EQ(Mission(quest), "Mission accomplished");
        if (auto* kill = dynamic_cast<game::KillQuest*>(quest)) {
            EXPECT_EQ(kill->killed, kill->killMissionCount);
            EXPECT_FALSE(kill->progressText.Get()->gameObject()->activeSelf());
        }
        if (auto* item = dynamic_cast<game::ItemQuest*>(quest)) {
            EXPECT_EQ(item->item_pickedup, item->itemMissionCount);
        }
    }
}

TEST_F(QuestMatchTest, TheFourthQuestPushesTheFirstOutThreeSecondsLater) {
    StartMatch(0);
    ASSERT_FALSE(HasFatalFailure());
    // Handles are used because a handle to a destroyed quest reads as null, which is how the test
    // later sees that the first quest has left.
    std::vector<engine::Handle<game::Quest>> done;
    for (int n = 0; n < 3; ++n) {
        game::Quest* quest = Spawner()->currentQuest.Get();
        ASSERT_NE(quest, nullptr);
        ASSERT_FALSE(quest->IsCompleted);
        // The spawner picks the kind of its own quests, so the test has to find out which events
        // drive this one.
        Complete(quest, KindOf(quest));
        done.emplace_back(quest);
        // The waits of 2.9 s and then 0.2 s end on either side of the 3 s mark, so a quest that
        // comes too early fails as surely as one that comes too late.
        g.RunSeconds(2.9);
        EXPECT_EQ(Spawner()->currentQuest.Get(), quest) << "no new quest before 3 s";
        EXPECT_EQ(static_cast<int>(Rows().size()), n + 1) << "every accomplished quest is still listed";
        EXPECT_NE(done[0].Get(), nullptr);
        g.RunSeconds(0.2);
        ASSERT_NE(Spawner()->currentQuest.Get(), quest) << "a new quest 3 s after completion " << n;
        Freeze();
    }
    // The fourth quest took the place of the first accomplished one.
    EXPECT_EQ(done[0].Get(), nullptr) << "the first completed quest left the line";
    EXPECT_NE(done[1].Get(), nullptr);
    EXPECT_NE(done[2].Get(), nullptr);
    ASSERT_EQ(Rows().size(), 3u) << "two accomplished quests and the current one";
    EXPECT_EQ(Rows()[0], done[1].Get());
    EXPECT_EQ(Rows()[2], Spawner()->currentQuest.Get());
    // Making room has to shorten the spawner's list as well as remove the row: three quests were
    // completed, and two remain listed.
    EXPECT_EQ(Spawner()->completedQuest.size(), 2u);
    EXPECT_LT(Rows()[0]->GetComponent<engine::ui::RectTransform>()->anchoredPosition.y,
              Rows()[2]->GetComponent<engine::ui::RectTransform>()->anchoredPosition.y)
        << "the current quest is listed last";
    // Completing a quest raises the stored level by one, so the three quests were given at levels
    // 0, 1 and 2 and pay 100, 110 and 120, together 330. The quest that left the line still
    // counts.
    EXPECT_EQ(Spawner()->totalReward, 100 + 110 + 120) << "each quest pays by the quest level it was given at";
}

TEST_F(QuestMatchTest, ANewQuestOwedWhenThePlayerDiedComesAfterTheRevive) {
    StartMatch(0);
    game::Quest* quest = Spawner()->currentQuest.Get();
    Complete(quest, KindOf(quest));
    // The match ends straight after the completion, while the 3 s wait for the next quest is still
    // running.
    game::LevelManager::SharedInstance()->EndGame(game::LevelResult::Lose);  // the interface goes away
    ASSERT_TRUE(g.RunUntil([&] { return g.State() == game::GameState::END_GAME; }, 2));
    // Four seconds is longer than the whole wait, so a timer that ran on during the end screen
    // would have given the new quest by now.
    g.RunSeconds(4);
    EXPECT_EQ(Spawner()->currentQuest.Get(), quest) << "no quest is given while the player is dead";
    g.Gm()->Revive();
    Freeze();
    // Long enough for a full 3 s wait, so the check holds whether the wait resumes or begins again
    // after the revive.
    g.RunSeconds(3.1);
    EXPECT_NE(Spawner()->currentQuest.Get(), quest) << "the owed quest comes once the match goes on";
}

TEST_F(QuestMatchTest, AScoreQuestCountsTheMealThatReachesItsTargetAfterARevive) {
    StartMatch(0);
    ASSERT_FALSE(HasFatalFailure());
    ClearLine();
    game::Quest* quest = Give(kScore);
    // The player dies on the bound, then comes back: its worm subscribes to the head again.
    Player()->IsShield = false;
    engine::GameObject* bound = g.world.CreateGameObject("Bound");
    bound->tag = "Bound";
    Head()->HandleContact(bound);
    ASSERT_TRUE(g.RunUntil([&] { return g.State() == game::GameState::END_GAME; }, 2));
    g.Gm()->Revive();
    Freeze();
    g.Run(2);
    const int before = Player()->WormStatistic.Score();
    Step(kScore);
    EXPECT_EQ(Player()->WormStatistic.Score(), before + 10000);
    EXPECT_FLOAT_EQ(quest->Progress(), 1.0f) << "10000 of 10000 scores";
    EXPECT_TRUE(quest->IsCompleted);
}

// The reward popup, with the real ads steered to have a video, or none.
struct QuestPopupTest : QuestMatch, ::testing::Test {
    ~QuestPopupTest() override { sdk::ResetServices(); }
    game::PopupQuest* Popup() const { return g.Gm()->uiController.Get()->PopupQuest.Get(); }
    void Open(int reward) { g.Gm()->uiController.Get()->OpenPopupQuest(reward); }
};

TEST_F(QuestPopupTest, KeepsItsFirstAmountAndClaimPaysIt) {
    // The popup belongs to the main interface, so the lobby is enough. StartMatch is not called
    // here, and the match and bot pointers stay null.
    ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 3));
    ASSERT_NE(Popup(), nullptr);
    const int gold = g.Gm()->Profile().GetGold();
    Open(270);
    Open(999);  // opened again while shown: the first offer stays
    EXPECT_EQ(Popup()->Reward(), 270);
    EXPECT_EQ(Popup()->txtCoinReplace.Get()->text, "+270");
    EXPECT_FALSE(Popup()->objParentRewards.Get()->activeSelf());
    // Claiming both closes the popup and pays the offer it kept; the 999 offered in between must
    // not reach the gold.
    Popup()->btnClaim.Get()->onClick.Invoke();
    EXPECT_FALSE(Popup()->IsShow());
    EXPECT_EQ(g.Gm()->Profile().GetGold(), gold + 270);
    Open(999);
    EXPECT_EQ(Popup()->txtCoinReplace.Get()->text, "+999") << "a closed popup takes a new offer";
}

TEST_F(QuestPopupTest, AVideoPaysTwiceTheAmountOnce) {
    sdk::ServicesConfig config;
    config.autoFinish = true;
    config.autoFinishSeconds = 1;
    config.rewardedSeconds = 1;
    // Set before the first frame is run, so the game's ads start out under these settings.
    sdk::Configure(config);
    ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 3));
    // The video has to be loaded before the button is pressed, or the popup would have nothing to
    // play.
    ASSERT_TRUE(g.RunUntil([&] { return game::AdManager::Instance() && game::AdManager::Instance()->IsReady(); }, 20));
    const int gold = g.Gm()->Profile().GetGold();
    Open(170);
    Popup()->btnVideo.Get()->onClick.Invoke();
    EXPECT_TRUE(Popup()->IsShow()) << "nothing is paid before the video grants its reward";
    ASSERT_TRUE(g.RunUntil([&] { return !Popup()->IsShow(); }, 40)) << "the video ends and grants";
    // Twice the offer: 2 * 170 = 340.
    EXPECT_EQ(g.Gm()->Profile().GetGold(), gold + 340);
    // Calls the reward handler directly, after the popup has closed. The gold must stay at the
    // single doubled payment.
    Popup()->OnRewardedVideo(1);  // a late second reward for the same offer
    EXPECT_EQ(g.Gm()->Profile().GetGold(), gold + 340);
}

TEST_F(QuestPopupTest, WithoutAVideoTheOfferStaysOpenWithAMessage) {
    sdk::ServicesConfig config;
    config.noNetwork = true;
    sdk::Configure(config);
    ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 3));
    const int gold = g.Gm()->Profile().GetGold();
    Open(100);
    Popup()->btnVideo.Get()->onClick.Invoke();
    EXPECT_TRUE(Popup()->IsShow());
    // The message appears on the shared dialog canvas, not in the quest popup, which keeps its
    // offer open.
    EXPECT_EQ(game::PopupDialogCanvas::Instance()->text.Get()->text, "No Internet!");
    EXPECT_EQ(g.Gm()->Profile().GetGold(), gold);
}

}  // namespace

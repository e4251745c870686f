// What a head's contacts do: the rules in their order, who dies, who scores, who grows, coins,
// chests, Coop teams, death in the middle of an event, kills, and where a dead bot comes back.

#include <string>
#include <vector>

#include "engine/render/trail_renderer.h"
#include "game/arena/chest_manager.h"
#include "game/core/level_manager.h"
#include "game/data/profile.h"
#include "game/worm/vibration.h"
#include "game/worm/worm_test_world.h"

namespace {

using engine::Vec3;
using worm_test::WormWorld;

// Every event a head raises, as text in the order raised.
struct Recorder {
    std::vector<std::string> seen;
    void Attach(game::HeadColliderController& hc) {
        hc.OnHitEnemy.Subscribe([this] { seen.push_back("Enemy"); }, this);
        hc.OnHitPlayer.Subscribe([this] { seen.push_back("Player"); }, this);
        hc.OnHitFood.Subscribe([this] { seen.push_back("Food"); }, this);
        hc.OnHitUtil.Subscribe(
            [this](game::BoosterType bt) { seen.push_back("Util" + std::to_string(static_cast<int>(bt))); }, this);
        hc.OnHitBound.Subscribe([this] { seen.push_back("Bound"); }, this);
        hc.OnGetScore.Subscribe([this](int s) { seen.push_back("Score" + std::to_string(s)); }, this);
        hc.OnGetCoin.Subscribe([this](int c) { seen.push_back("Coin" + std::to_string(c)); }, this);
    }
    std::string Text() const {
        std::string out;
        for (const std::string& s : seen) out += (out.empty() ? "" : ",") + s;
        return out;
    }
};

struct HeadContacts : WormWorld {
    game::HeadColliderController& Head(game::WormManager* w) { return *w->headColliderController.Get(); }
    engine::GameObject* Segment(game::WormManager* w, int k) {
        return w->massManager->massList[static_cast<std::size_t>(k)]->gameObject();
    }
    void SetMode(game::GameplayMode mode, std::initializer_list<game::WormManager*> worms) {
        gm->currentGameMode = mode;
        for (game::WormManager* w : worms) w->Init();
    }
};

TEST_F(HeadContacts, RulesInOrder) {
    game::WormManager* bot = MakeWorm(false, {0, 0, 0});
    game::WormManager* player = MakeWorm(true, {30, 0, 0});
    game::WormManager* other = MakeWorm(false, {-30, 0, 0});
    struct Case {
        const char* name;
        game::GameplayMode mode;
        bool shield;
        std::function<engine::GameObject*()> touch;
        const char* expect;
    };
    const Case cases[] = {
        {"enemy body", game::GameplayMode::Endless, false, [&] { return Segment(other, 3); }, "Enemy"},
        {"player's body", game::GameplayMode::Endless, false, [&] { return Segment(player, 6); }, "Enemy,Player"},
        {"own body", game::GameplayMode::Endless, false, [&] { return Segment(bot, 3); }, ""},
        {"shielded on a body", game::GameplayMode::Endless, true, [&] { return Segment(player, 3); }, ""},
        {"shielded on the bound", game::GameplayMode::Endless, true,
         [&] {
             return MakeBound({}, {1, 1});
         },
         ""},
        {"bound", game::GameplayMode::Endless, false,
         [&] {
             return MakeBound({}, {1, 1});
         },
         "Bound"},
        {"another head", game::GameplayMode::Endless, false, [&] { return player->Head()->gameObject(); }, ""},
        {"food", game::GameplayMode::Endless, false, [&] { return MakeItem("Food", {}, 10); }, "Score10,Food"},
        {"food in Time", game::GameplayMode::Time, false, [&] { return MakeItem("Food", {}, 10); }, "Score20,Food"},
        {"speed item in Time", game::GameplayMode::Time, false, [&] { return MakeItem("Speed", {}, 10); },
         "Score10,Util0"},
        {"magnet", game::GameplayMode::Endless, false, [&] { return MakeItem("Magnet", {}, 7); }, "Score7,Util1"},
        {"zoom", game::GameplayMode::Endless, false, [&] { return MakeItem("Zoom", {}, 7); }, "Score7,Util2"},
        {"x2", game::GameplayMode::Endless, false, [&] { return MakeItem("x2", {}, 7); }, "Score7,Util3"},
        {"coin by a bot", game::GameplayMode::Endless, false, [&] { return MakeItem("Coin", {}); }, "Coin5"},
        {"untagged", game::GameplayMode::Endless, false, [&] { return MakeItem("Untagged", {}); }, ""},
    };
    for (const Case& c : cases) {
        SetMode(c.mode, {bot, player, other});
        bot->IsShield = c.shield;
        Recorder rec;
        rec.Attach(Head(bot));
        const Vec3 before = bot->Head()->position();
        Head(bot).HandleContact(c.touch());
        EXPECT_EQ(rec.Text(), c.expect) << c.name;
        Head(bot).OnHitEnemy.Unsubscribe(&rec);
        for (auto* e : {&Head(bot).OnHitPlayer, &Head(bot).OnHitFood, &Head(bot).OnHitBound}) e->Unsubscribe(&rec);
        Head(bot).OnHitUtil.Unsubscribe(&rec);
        Head(bot).OnGetScore.Unsubscribe(&rec);
        Head(bot).OnGetCoin.Unsubscribe(&rec);
        // Put the bot back where it was if it died.
        bot->SpawnAt(before, engine::Quat::Identity());
        LayStraight(*bot->massManager);
        Run(1);
    }
    // The body that was touched is unaffected; nobody but the bot raised anything.
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_EQ(bot->WormStatistic.Score(), 0);
}

TEST_F(HeadContacts, EatenItemsAreGoneAndCountOnce) {
    game::WormManager* bot = MakeWorm(false);
    Recorder rec;
    rec.Attach(Head(bot));
    engine::GameObject* food = MakeItem("Food", {}, 10);
    Head(bot).HandleContact(food);
    EXPECT_TRUE(food->IsDestroyed() || !food->activeInHierarchy());
    // A second head reaching the same piece in the same step finds it taken.
    engine::GameObject* piece = MakeItem("Food", {}, 10);
    piece->SetActive(false);
    Head(bot).HandleContact(piece);
    EXPECT_EQ(rec.Text(), "Score10,Food");
}

TEST_F(HeadContacts, PlayerCoinGrowsBeforeTheCoinEventAndPays) {
    game::WormManager* player = MakeWorm(true);
    Recorder rec;
    rec.Attach(Head(player));
    const int gold = gm->Profile().GetGold();
    const int length = player->massManager->massCount;
    Head(player).HandleContact(MakeItem("Coin", {}));
    EXPECT_EQ(rec.Text(), "Food,Coin5");
    EXPECT_EQ(player->WormStatistic.Coin(), 5);
    EXPECT_EQ(gm->Profile().GetGold(), gold + 5);
    EXPECT_EQ(player->massManager->massCount, length + 1);  // a coin grows the player like food

    game::WormManager* bot = MakeWorm(false, {20, 0, 0});
    const int botLength = bot->massManager->massCount;
    Head(bot).HandleContact(MakeItem("Coin", {}));
    EXPECT_EQ(bot->massManager->massCount, botLength);
    EXPECT_EQ(bot->WormStatistic.Coin(), 0);
    EXPECT_EQ(gm->Profile().GetGold(), gold + 5);
}

TEST_F(HeadContacts, AnyHeadOpensAChest) {
    game::WormManager* bot = MakeWorm(false);
    engine::GameObject* chest = world.CreateGameObject("Chest");
    chest->tag = "Chest";
    auto* cm = chest->AddComponent<game::ChestManager>();
    Head(bot).HandleContact(chest);
    EXPECT_TRUE(cm->IsOpened());
}

TEST_F(HeadContacts, CoopTeammatesPassThroughEachOther) {
    engine::GameObject* teamA = world.CreateGameObject("TeamA");
    engine::GameObject* teamB = world.CreateGameObject("TeamB");
    game::WormManager* a1 = MakeWorm(false, {0, 0, 0}, 0, &teamA->transform());
    game::WormManager* a2 = MakeWorm(false, {20, 0, 0}, 0, &teamA->transform());
    game::WormManager* b1 = MakeWorm(false, {-20, 0, 0}, 0, &teamB->transform());
    game::WormManager* loose = MakeWorm(false, {0, 40, 0});
    SetMode(game::GameplayMode::Coop, {a1, a2, b1, loose});
    Recorder rec;
    rec.Attach(Head(a1));
    Head(a1).HandleContact(Segment(a2, 3));
    EXPECT_EQ(rec.Text(), "");
    Head(a1).HandleContact(Segment(b1, 3));
    EXPECT_EQ(rec.Text(), "Enemy");
    // Two worms outside any team are not teammates.
    Recorder rec2;
    rec2.Attach(Head(loose));
    engine::GameObject* loneBody = MakeWorm(false, {0, -40, 0})->massManager->massList[3]->gameObject();
    Head(loose).HandleContact(loneBody);
    EXPECT_EQ(rec2.Text(), "Enemy");
    // Outside Coop the same team object protects nobody.
    SetMode(game::GameplayMode::Endless, {a1});
    Head(a1).HandleContact(Segment(a2, 3));
    EXPECT_EQ(rec.Text(), "Enemy,Enemy");
}

TEST_F(HeadContacts, DeathKeepsTheHandlerListOfTheEventUnderWay) {
    auto* level = world.CreateGameObject("Level")->AddComponent<game::LevelManager>();
    level->enableVibration = true;
    std::vector<int> buzz;
    auto previous = game::Vibration::SetHandler([&](int ms) { buzz.push_back(ms); });
    game::WormManager* player = MakeWorm(true);
    game::WormManager* bot = MakeWorm(false, {10, 0, 0});
    // The player's death handlers are corpse, destroy, end check, hit sound: the last one runs
    // although destroying the worm unsubscribed it.
    Head(player).HandleContact(Segment(bot, 6));
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_EQ(buzz, std::vector<int>{game::Vibration::kHitMs});
    EXPECT_EQ(Head(player).OnHitEnemy.Count(), 0u);
    // A revive wires the worm again.
    player->SpawnAt({0, -30, 0}, engine::Quat::Identity());
    EXPECT_EQ(Head(player).OnHitEnemy.Count(), 4u);
    game::Vibration::SetHandler(previous);
}

TEST_F(HeadContacts, KillsCountOnlyOnThePlayersBody) {
    game::WormManager* player = MakeWorm(true, {0, 0, 0});
    game::WormManager* bot = MakeWorm(false, {20, 0, 0});
    game::WormManager* other = MakeWorm(false, {-20, 0, 0});
    Run(1);
    Head(bot).HandleContact(Segment(other, 3));
    Head(bot).HandleContact(MakeBound({0, 0, 0}, {1, 1}));
    EXPECT_EQ(player->WormStatistic.Kills, 0);
    Head(bot).HandleContact(Segment(player, 9));
    EXPECT_EQ(player->WormStatistic.Kills, 1);
    EXPECT_EQ(bot->WormStatistic.Kills, 0);
    // The bot lives on elsewhere, its body collapsed onto its head.
    EXPECT_TRUE(bot->gameObject()->activeSelf());
    const game::MassManager& m = *bot->massManager;
    for (int k = 1; k < m.massCount; ++k) EXPECT_EQ(m.massPoses[static_cast<std::size_t>(k)], m.massPoses[0]);
}

TEST_F(HeadContacts, ABotDyingTwiceInOneStepDiesOnce) {
    game::WormManager* player = MakeWorm(true, {0, 0, 0}, 90);  // body along +x
    player->SetSize(150);
    LayStraight(*player->massManager);
    Run(1);
    // A bot head right where two neighbouring enabled boxes of the thick body overlap.
    const Vec3 between = (player->massManager->massPoses[30] + player->massManager->massPoses[33]) * 0.5f;
    game::WormManager* bot = MakeWorm(false, between + Vec3{0, 0.2f, 0});
    Recorder rec;
    rec.Attach(Head(bot));
    Run(1);
    EXPECT_EQ(rec.Text(), "Enemy,Player");
    EXPECT_EQ(player->WormStatistic.Kills, 1);
}

TEST_F(HeadContacts, HeadsDoNotKillHeads) {
    game::WormManager* player = MakeWorm(true, {0, 0, 0});
    game::WormManager* bot = MakeWorm(false, {0.2f, 0.1f, 0}, 180);
    Recorder a, b;
    a.Attach(Head(player));
    b.Attach(Head(bot));
    Run(3);
    EXPECT_EQ(a.Text(), "");
    EXPECT_EQ(b.Text(), "");
    EXPECT_TRUE(player->gameObject()->activeSelf());
}

TEST_F(HeadContacts, RespawnPointKeepsClearOfEveryHead) {
    std::vector<game::WormManager*> worms;
    for (int i = 0; i < 6; ++i)
        worms.push_back(MakeWorm(false, {-20.0f + 8.0f * static_cast<float>(i), 5.0f * static_cast<float>(i % 2), 0}));
    Run(1);
    for (int i = 0; i < 200; ++i) {
        const Vec3 p = game::WormManager::FindRespawnPoint(80);
        for (game::WormManager* w : worms)
            ASSERT_GE(Vec3::Distance(p, w->Head()->position()), game::WormManager::kRespawnClearance) << i;
        // Never in (or touching) the bound's wall at ±40.
        ASSERT_LE(std::abs(p.x), 40.0f - game::WormManager::kRespawnEdgeMargin);
        ASSERT_LE(std::abs(p.y), 40.0f - game::WormManager::kRespawnEdgeMargin);
    }
    EXPECT_FALSE(log.Contains("No free respawn point"));
}

TEST_F(HeadContacts, RespawnPointKeepsOffEveryBody) {
    // Two long bodies laid across the arena, heads parked in a corner: a head put down on a body
    // would die there again at once. The search must find the room between them, and when heads
    // leave no free point, still keep its fallback off the bodies.
    static const engine::LayerMask bodies = engine::LayerMask::GetMask({"Mass"});
    std::vector<game::WormManager*> worms;
    for (float y : {-12.0f, 10.0f}) {
        game::WormManager* w = MakeWorm(false, {34, y, 0}, -90);  // body along -x, across the arena
        w->SetSize(150);
        LayStraight(*w->massManager);
        worms.push_back(w);
    }
    Run(1);
    ASSERT_TRUE(engine::Physics2D::OverlapCircle({0, -12}, 0.5f, bodies));
    for (int i = 0; i < 200; ++i) {
        const Vec3 p = game::WormManager::FindRespawnPoint(80);
        ASSERT_FALSE(engine::Physics2D::OverlapCircle(p.xy(), game::WormManager::kRespawnBodyClearance - 0.01f, bodies))
            << i << ": " << p.x << "," << p.y;
    }
    EXPECT_FALSE(log.Contains("No free respawn point"));
    // Heads all over the arena: no point is free of them; the roomiest try is still off the bodies.
    for (int x = -3; x <= 3; ++x)
        for (int y = -3; y <= 3; ++y)
            MakeWorm(false, {10.0f * static_cast<float>(x), 10.0f * static_cast<float>(y) + 1, 0});
    Run(1);
    for (int i = 0; i < 20; ++i) {
        const Vec3 p = game::WormManager::FindRespawnPoint(80);
        ASSERT_FALSE(engine::Physics2D::OverlapCircle(p.xy(), game::WormManager::kRespawnBodyClearance - 0.01f, bodies))
            << i;
    }
    EXPECT_TRUE(log.Contains("No free respawn point"));
}

TEST_F(HeadContacts, RespawnSearchInACrowdedArenaEnds) {
    // Heads everywhere: no point is free, the search stops and takes the roomiest try.
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y)
            MakeWorm(false, {10.0f * static_cast<float>(x), 10.0f * static_cast<float>(y), 0});
    Run(1);
    const Vec3 p = game::WormManager::FindRespawnPoint(40);
    EXPECT_TRUE(log.Contains("No free respawn point"));
    EXPECT_LE(std::abs(p.x), 20.0f);
    EXPECT_LE(std::abs(p.y), 20.0f);
}

}  // namespace

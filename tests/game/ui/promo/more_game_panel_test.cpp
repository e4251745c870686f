// The cross-promotion panel against a promotion server of the test's own on 127.0.0.1 (https,
// a throw-away certificate trusted through the services' settings): games installed on this
// desktop left out, still, animated and video creatives shown and cached under hashed names,
// the cached answer without network, a raised version, a retry, hostile answers, store links.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/ads/sdk_manager.h"
#include "game/services/more_games.h"
#include "game/support/service_world.h"
#include "game/ui/promo/more_game_panel.h"
#include "platform/media_fixtures.h"
#include "game/ui/promo/promo_server.h"
#include "game/ui/ui_controller.h"
#include "platform/files/data_folder.h"
#include "platform/files/test_temp_folder.h"
#include "platform/url/open_url.h"
#include "sdk/runtime.h"
#include "sdk/services_config.h"

namespace {

namespace fs = std::filesystem;
using game::AppInfoItem;
using game::MoreGames;
using State = game::AppInfoItem::State;

// Runs the promotion panel end to end against a local server. Game and Answer build the JSON,
// which a test puts on the server before NewPanel builds the slots; RunUntil then steps the world
// in real time until the slots play or the requests are over. MoreGames keeps its state outside
// the panel, so a test calls MoreGames::Reset and builds another panel to act out the next run of
// the game, while the stored answer and the cached files stay. The last two tests need no server
// and check links, cache names and parsing directly. Game inserts its strings unescaped, so they
// must already be valid inside JSON.
std::string Game(const std::string& package, const std::string& name, int type, const std::string& creative,
                 int version = 1, int id = 7) {
    return R"({"Version": )" + std::to_string(version) + R"(, "Id": )" + std::to_string(id) + R"(, "PackageName": ")" +
           package + R"(", "Name": ")" + name + R"(", "Description": "A maker's game", "Icon": "", "Bonus": "",
              "Platform": 0, "Url": "https://store.example/app?id=)" +
           package + R"(", "Creative": ")" + creative + R"(", "Type": )" + std::to_string(type) + "}";
}
// Joins the games with commas, putting none before the first, so an empty vector gives a valid
// answer with an empty App list.
std::string Answer(const std::vector<std::string>& games) {
    std::string list;
    for (const auto& g : games) list += (list.empty() ? "" : ",") + g;
    return R"({"PackageName": "default_wriggle", "Platform": 0, "App": [)" + list + "]}";
}

// Sets an environment variable for the test's lifetime.
struct ScopedEnv {
    // The old value is copied into a string because the pointer from getenv may stop being valid
    // once setenv changes the variable. had_ tells a variable that was set from one that was
    // absent, so the destructor knows whether to restore or to unset it.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { had_ ? (void)setenv(name_, previous_.c_str(), 1) : (void)unsetenv(name_); }
    // Borrowed, not copied: the name must outlive this object, as the string literals used below
    // do.
    const char* name_;
    std::string previous_;
    bool had_ = false;
};

class Promo : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once, so ui stays null and no files are made; TearDown
        // still runs.
        if (!server.ok()) GTEST_SKIP() << "python3 and openssl are needed for the local server";
        fs::create_directories(apps.Path() / "applications");
        sdk::ServicesConfig config;
        config.promoHost = server.Host();
        config.promoCaFile = server.CaFile();
        // Short enough that a stalled request ends well inside the 8 seconds RunUntil waits by
        // default.
        config.promoTimeoutSeconds = 3;
        // The services get the test server's host and certificate before the controller and any
        // panel exist, so no request can go out with other settings.
        sdk::ResetServices(config);
        MoreGames::Reset();
        ui = game::CreateUiController(services.world);
        // The two pictures differ in width, 160 against 120, so a texture's size later tells which
        // one a slot shows.
        ASSERT_TRUE(promo_test::WritePng(server.File("a.png"), 160, 90, 20));
        ASSERT_TRUE(promo_test::WritePng(server.File("b.png"), 120, 120, 140));
        server.Put("anim.gif", promo_test::MakeGif(64, 36, 3));
        ASSERT_TRUE(promo_test::WriteMp4(server.File("clip.mp4"), 160, 96, 20));
    }
    void TearDown() override {
        MoreGames::Reset();
        sdk::ResetServices();
    }

    // Places the slots in a row 260 apart, so four of them sit at x = 0, 260, 520 and 780.
    game::MoreGamePanel* NewPanel(int slots) {
        std::vector<game::PromoSlotPlace> places;
        for (int i = 0; i < slots; ++i) places.push_back({{0, 0}, {static_cast<float>(260 * i), 0}});
        return game::BuildMoreGamePanel(services.world, &ui->Screens.Get()->transform(), places);
    }
    // Runs frames (real time passing) until `done` holds; false after `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds = 8) {
        // The limit is in real time because the server answers in real time, however far each
        // frame moves the game clock. The condition is tested after a frame, so at least one frame
        // normally runs even if it already holds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            services.world.Frame(1.0 / 60);
            if (done()) return true;
            // Gives the server and the transfers time to work between frames instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    static AppInfoItem* Slot(game::MoreGamePanel* panel, std::size_t i) { return panel->listGames[i].Get(); }
    static bool Shown(game::MoreGamePanel* panel, std::size_t i) { return Slot(panel, i)->gameObject()->activeSelf(); }
    // Looks at the first count slots only; a hidden slot fails whatever its state says.
    bool AllPlaying(game::MoreGamePanel* panel, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (!Shown(panel, i) || Slot(panel, i)->nowState != State::Playing) return false;
        return true;
    }
    // Every file under the data folder, relative to it.
    std::set<std::string> DataFiles() {
        // Only regular files are listed, so an empty cache directory does not count as something
        // written.
        std::set<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(data.Path()))
            if (e.is_regular_file()) files.insert(fs::relative(e.path(), data.Path()).string());
        return files;
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The folders come before the objects that point at them, and the data folder and
    // environment are in place before services is built and until after it is gone.
    promo_test::PromoServer server;
    platform::testing::TempFolder data;
    platform::ScopedDataFolder dataFolder{data.Path()};
    platform::testing::TempFolder apps;
    ScopedEnv dataHome{"XDG_DATA_HOME", apps.Path().string()};
    // Names a folder that is never created, so launchers installed on the machine running the
    // tests cannot hide a game.
    ScopedEnv dataDirs{"XDG_DATA_DIRS", (apps.Path() / "none").string()};
    game_test::ServiceWorld services;
    game::UiController* ui = nullptr;
};

TEST_F(Promo, FiveGamesTwoInstalledFourSlots) {
    const std::string png = server.Url("/files/a.png");
    server.Put("answer", Answer({Game("com.maker.one", "One", 0, png), Game("com.maker.two", "Two", 0, png),
                                 Game("com.maker.three", "Three", 0, png), Game("com.maker.four", "Four", 0, png),
                                 Game("com.maker.five", "Five", 0, png)}));
    // Two launchers: one in the user's folder, one in a vendor folder with its name in capitals.
    std::ofstream(apps.Path() / "applications/com.maker.two.desktop") << "[Desktop Entry]\nType=Application\n";
    // The match has to search below the applications folder and ignore case, since COM.Maker.Four
    // must count as com.maker.four.
    fs::create_directories(apps.Path() / "applications/vendor");
    std::ofstream(apps.Path() / "applications/vendor/COM.Maker.Four.desktop") << "[Desktop Entry]\nType=Application\n";

    game::MoreGamePanel* panel = NewPanel(4);
    ASSERT_TRUE(RunUntil([&] { return AllPlaying(panel, 3); }));
    // Compared as a set, so the test does not depend on which game lands in which slot. Five games
    // less Two and Four leave three, and the fourth slot stays hidden.
    std::set<std::string> names;
    for (std::size_t i = 0; i < 3; ++i) names.insert(Slot(panel, i)->config->Name);
    EXPECT_EQ(names, (std::set<std::string>{"One", "Three", "Five"}));
    EXPECT_FALSE(Shown(panel, 3));
    // The panel fills the SDK registry's more-games slot.
    EXPECT_NE(game::SdkManager::Instance().MoreGamesManager, nullptr);
    EXPECT_EQ(server.Requests("/api/cross_promotion?PackageName=default_wriggle&Platform=0"), 1);
    EXPECT_FALSE(engine::Prefs::GetString("TorvexPromoJsonCache").empty());
    // One image for five games: each game caches its own copy under its hashed name.
    EXPECT_TRUE(fs::exists(*game::promo_cache::ImagePath(*Slot(panel, 0)->config)));
}

TEST_F(Promo, EachKindOfCreativeShowsIsCachedAndIsUsedWithoutNetwork) {
    server.Put("answer", Answer({Game("com.maker.still", "Still", 0, server.Url("/files/a.png")),
                                 Game("com.maker.anim", "Anim", 1, server.Url("/files/anim.gif")),
                                 Game("com.maker.video", "Video", 2, server.Url("/files/clip.mp4"))}));
    game::MoreGamePanel* panel = NewPanel(3);
    // Finds a slot by its game's name, as the order of the games in the panel is not assumed. It
    // returns null when no slot has that game, so the wait below calls AllPlaying first and only
    // then uses the result.
    auto slotOf = [&](const std::string& name) {
        for (std::size_t i = 0; i < 3; ++i)
            if (Slot(panel, i)->config && Slot(panel, i)->config->Name == name) return Slot(panel, i);
        return static_cast<AppInfoItem*>(nullptr);
    };
    // Waiting for three video frames shows that playback moves on and does not stop at the first
    // picture.
    ASSERT_TRUE(RunUntil([&] { return AllPlaying(panel, 3) && slotOf("Video")->VideoFramesShown() >= 3; }));
    EXPECT_EQ(engine::Textures::Size(slotOf("Still")->Texture())->width, 160);
    AppInfoItem* anim = slotOf("Anim");
    EXPECT_EQ(anim->AnimationFrames(), 3u);
    // The animation changes the contents of its texture, so a new version number within two
    // seconds means that another GIF frame was drawn.
    const std::uint32_t version = engine::Textures::Version(anim->Texture());
    ASSERT_TRUE(RunUntil([&] { return engine::Textures::Version(anim->Texture()) != version; }, 2));
    EXPECT_EQ(engine::Textures::Size(slotOf("Video")->Texture())->width, 160);

    using game::promo_cache::SafeName;
    // Stills and animations share the Image folder, with the game's Id, 7 by default in Game,
    // after the hashed name. A video has its own folder and an .mp4 ending, without the Id.
    const std::set<std::string> expected = {"AppPromotion/Image/" + SafeName("com.maker.still") + "_7",
                                            "AppPromotion/Image/" + SafeName("com.maker.anim") + "_7",
                                            "AppPromotion/Video/" + SafeName("com.maker.video") + ".mp4"};
    std::set<std::string> cached;
    for (const std::string& f : DataFiles())
        if (f.rfind("AppPromotion/", 0) == 0) cached.insert(f);
    EXPECT_EQ(cached, expected);
    // The set is sorted and "Video" comes after "Image", so its last entry is the video's path.
    EXPECT_EQ(promo_test::ReadAll(data.Path() / *expected.rbegin()), promo_test::ReadAll(server.File("clip.mp4")));
    EXPECT_EQ(game::promo_cache::StoredVersion("com.maker.video"), 1);

    // The next run has no network: the stored answer and the cached creatives, no request at all.
    MoreGames::Reset();
    sdk::Network::SetReachable(false);
    // Taken after the online run, so an unchanged count at the end proves that the offline panel
    // was filled from storage alone.
    const int requests = server.Requests("/");
    game::MoreGamePanel* offline = NewPanel(3);
    ASSERT_TRUE(RunUntil([&] { return AllPlaying(offline, 3); }));
    EXPECT_EQ(server.Requests("/"), requests);
}

TEST_F(Promo, ARaisedVersionDownloadsAgainAndReplacesTheCachedFile) {
    server.Put("answer", Answer({Game("com.maker.one", "One", 0, server.Url("/files/a.png"), 1)}));
    game::MoreGamePanel* panel = NewPanel(1);
    ASSERT_TRUE(RunUntil([&] { return AllPlaying(panel, 1); }));
    // The path does not depend on the version, so the same path is read again after version 2 to
    // see that the file was replaced.
    const fs::path file = *game::promo_cache::ImagePath(*Slot(panel, 0)->config);
    EXPECT_EQ(promo_test::ReadAll(file), promo_test::ReadAll(server.File("a.png")));

    // Same version next run: from the cache, nothing downloaded.
    MoreGames::Reset();
    game::MoreGamePanel* same = NewPanel(1);
    ASSERT_TRUE(RunUntil([&] { return AllPlaying(same, 1); }));
    // Still the one download of the first panel: the second found the stored version equal to the
    // answer's.
    EXPECT_EQ(server.Requests("/files/"), 1);

    // Version 2 names a new picture: downloaded again, the old file replaced.
    server.Put("answer", Answer({Game("com.maker.one", "One", 0, server.Url("/files/b.png"), 2)}));
    // Without the reset the new panel could go on using the answer already held in memory and
    // never see version 2.
    MoreGames::Reset();
    game::MoreGamePanel* raised = NewPanel(1);
    ASSERT_TRUE(RunUntil([&] { return AllPlaying(raised, 1); }));
    EXPECT_EQ(server.Requests("/files/b.png"), 1);
    EXPECT_EQ(promo_test::ReadAll(file), promo_test::ReadAll(server.File("b.png")));
    EXPECT_EQ(game::promo_cache::StoredVersion("com.maker.one"), 2);
    EXPECT_EQ(engine::Textures::Size(Slot(raised, 0)->Texture())->width, 120);
}

TEST_F(Promo, AFailedDownloadIsTriedAgainOnTheNextEnable) {
    engine::LogCapture log;
    // late.png does not exist on the server yet, so the first download has to fail.
    server.Put("answer", Answer({Game("com.maker.one", "One", 0, server.Url("/files/late.png"))}));
    game::MoreGamePanel* panel = NewPanel(1);
    ASSERT_TRUE(RunUntil([&] { return server.Requests("/files/late.png") == 1 && MoreGames::Pending() == 0; }));
    // One more frame gives the slot a turn to act on the finished request before its state is
    // read.
    services.world.Frame(1.0 / 60);
    AppInfoItem* slot = Slot(panel, 0);
    EXPECT_EQ(slot->nowState, State::None);
    EXPECT_FALSE(slot->gAds.Get()->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "File load error."), 1);

    fs::copy_file(server.File("a.png"), server.File("late.png"));
    // Switching the slot off and on is what starts the second try; the file copied just before
    // lets it succeed. The count of two below is the failed request plus this one.
    slot->gameObject()->SetActive(false);
    slot->gameObject()->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return slot->nowState == State::Playing; }));
    EXPECT_EQ(server.Requests("/files/late.png"), 2);
}

TEST_F(Promo, HostileAnswersCostALogLineAndLeaveThePanelHidden) {
    for (const char* mode : {"garbage", "loop", "stall", "huge", "liar"}) {
        SCOPED_TRACE(mode);
        server.Put("mode", mode);
        MoreGames::Reset();
        engine::LogCapture log;
        // Each mode gets a fresh panel after the reset, so its slots cannot show anything left
        // from the mode before.
        game::MoreGamePanel* panel = NewPanel(2);
        // Every request ends within its time-out (3 s here): the game never waits on the server.
        ASSERT_TRUE(RunUntil([&] { return server.Requests("/api/") > 0 && MoreGames::Pending() == 0; }, 8));
        services.world.Frame(1.0 / 60);
        EXPECT_FALSE(Shown(panel, 0));
        EXPECT_FALSE(Shown(panel, 1));
        EXPECT_LE(log.Count(engine::LogLevel::Warning, "cross-promotion"), 1);
        // Only the "liar" mode may leave a stored answer; after any other mode the preference must
        // still be empty.
        EXPECT_TRUE(engine::Prefs::GetString("TorvexPromoJsonCache").empty() || std::string(mode) == "liar");
        // Clears the request log, so the next mode's wait for a request cannot be met by one from
        // this mode.
        fs::remove(server.File("log"));
    }
    server.Put("mode", "");

    // Games whose ids are paths are dropped; creatives that are too big, stall, are no picture or
    // are not https leave their slot hidden, and nothing lands outside the cache folder.
    engine::Prefs::DeleteKey("TorvexPromoJsonCache");
    // Begins with a GIF signature but holds no image, so a check of the first bytes alone would
    // accept it.
    server.Put("notapicture", "GIF89a but not really");
    server.Put("answer", Answer({Game("../../x", "Escape", 0, server.Url("/files/a.png")),
                                 Game("/etc/x", "Absolute", 0, server.Url("/files/a.png")),
                                 Game("com.maker.huge", "Huge", 0, server.Url("/files/huge")),
                                 Game("com.maker.stall", "Stall", 2, server.Url("/files/stall")),
                                 Game("com.maker.fake", "Fake", 1, server.Url("/files/notapicture")),
                                 Game("com.maker.plain", "Plain", 0, "http://127.0.0.1:1/a.png")}));
    MoreGames::Reset();
    game::MoreGamePanel* panel = NewPanel(4);
    // The three requests are for the huge, stalled and fake creatives. The plain http one must not
    // be fetched, and the two games with path ids are dropped before any download. The limit is 10
    // seconds, as the stalled one runs to its time-out.
    ASSERT_TRUE(
        RunUntil([&] { return MoreGames::Data() && server.Requests("/files/") >= 3 && MoreGames::Pending() == 0; }, 10));
    services.world.Frame(1.0 / 60);
    // Six games were sent, and the two whose ids are paths are gone.
    ASSERT_EQ(MoreGames::Data()->App.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // The slot's own object stays active here; it is gAds, the part that holds the creative,
        // that must be off.
        EXPECT_TRUE(Shown(panel, i));
        EXPECT_NE(Slot(panel, i)->nowState, State::Playing) << Slot(panel, i)->config->Name;
        EXPECT_FALSE(Slot(panel, i)->gAds.Get()->activeSelf());
    }
    for (const std::string& f : DataFiles()) EXPECT_EQ(f.rfind("AppPromotion/", 0), std::string::npos) << f;
    // Taken from the AppPromotion folder, "../../x" would name a file x beside the data folder.
    EXPECT_FALSE(fs::exists(data.Path().parent_path() / "x"));
}

TEST(PromoLinks, ASlotOpensTheStoreLinkWithTheCampaignAndOnlySafeLinks) {
    game_test::ServiceWorld services;
    game::UiController* ui = game::CreateUiController(services.world);
    game::MoreGamePanel* panel =
        game::BuildMoreGamePanel(services.world, &ui->Screens.Get()->transform(), {{{0, 0}, {0, 0}}});
    std::vector<std::string> opened;
    // The opener records links instead of starting a browser. It writes to the local list, so the
    // previous opener must be put back before the list goes away.
    auto previous = platform::SetUrlOpener([&](const char* url) {
        opened.emplace_back(url);
        return true;
    });
    AppInfoItem* slot = panel->listGames[0].Get();
    game::PromotionConfig config;
    config.PackageName = "com.maker.one";
    config.Url = "https://store.example/app?id=com.maker.one";
    config.Type = game::CreativeType::Video;
    slot->config = config;
    slot->typeMoreGamePanel = game::TypeMoreGamePanel::EndGame_SceneLevel;
    slot->OnOpenButtonClick();
    // The scheme is the only thing wrong with this link, which even has the question mark that the
    // campaign fields follow. The second click must open nothing, so the list below holds one
    // entry.
    config.Url = "javascript:alert(1)?";
    slot->config = config;
    slot->OnOpenButtonClick();
    platform::SetUrlOpener(previous);
    // The store link already has a query, so the fields are added with "&": the app's name, then
    // the panel type and the creative type as words.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app?id=com.maker.one&c=default_wriggle"
                                                "&af_adset=EndGame_SceneLevel&af_ad=Video"}));
}

TEST(PromoCache, NamesComeFromAHashAndUnsafeIdsHaveNoPlace) {
    platform::testing::TempFolder data;
    platform::ScopedDataFolder folder{data.Path()};
    game::PromotionConfig c;
    c.PackageName = "com.maker.one";
    c.Id = 42;
    const auto image = game::promo_cache::ImagePath(c);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->parent_path().filename(), "Image");
    // 16 characters of hash and the three of "_42", the separator and the Id.
    EXPECT_EQ(image->filename().string().size(), 16u + 3u);
    EXPECT_NE(game::promo_cache::SafeName("com.maker.one"), game::promo_cache::SafeName("com.maker.two"));
    // An id that could climb out of the folder, name an absolute path, hide the file or break a
    // line gets no path at all, for images and videos alike.
    for (const char* bad : {"../../x", "/etc/x", "a\nb", "", ".hidden", "a..b"}) {
        c.PackageName = bad;
        EXPECT_FALSE(game::promo_cache::ImagePath(c)) << bad;
        EXPECT_FALSE(game::promo_cache::VideoPath(c)) << bad;
    }
    std::string error;
    // The top level must be an object, so a bare array fails the whole parse.
    EXPECT_FALSE(game::ParsePromotionData("[1, 2]", error));
    // Bad entries are dropped one by one without failing the rest: com.a has its version as a
    // string, com.b has type 7, and 12 is not an object. com.c stays although it gives no version.
    const auto parsed = game::ParsePromotionData(
        R"({"App": [{"PackageName": "com.a", "Type": 2, "Version": "3"}, {"PackageName": "com.b", "Type": 7},
                    {"PackageName": "com.c", "Type": 1, "Id": 5}, 12]})",
        error);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->App.size(), 1u);
    EXPECT_EQ(parsed->App[0].PackageName, "com.c");
    EXPECT_EQ(parsed->App[0].Type, game::CreativeType::Gif);
}

}  // namespace

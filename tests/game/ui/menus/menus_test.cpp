// The lobby's frame on the real game: the top bar (gold counting, key bar), the settings panel
// (tabs, switches, floor and food choice), the profile (statistics, renaming) and the rate popup.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "game/arena/background_controller.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/level_manager.h"
#include "game/data/profile.h"
#include "game/scenes/game_world.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/menus/background_content.h"
#include "game/ui/menus/in_app_review.h"
#include "game/ui/menus/menus_art.h"
#include "game/ui/menus/popup_rate_game.h"
#include "game/ui/menus/setting_controller.h"
#include "game/ui/menus/ui_profile.h"
#include "game/ui/menus/ui_top.h"
#include "game/ui/results/match_results.h"
#include "game/ui/ui_controller.h"
#include "game/ui/waiting_canvas.h"
#include "platform/url/open_url.h"

namespace {

using game_test::GameWorld;

// Runs the lobby's menus in a booted game and checks that what the player sees agrees with the
// profile, the stored preferences and the objects a setting controls. Each fixture test starts
// once the lobby is reached, then changes data or invokes button handlers and lets frames or
// seconds pass where something is animated or delayed. Sprites are compared by texture, usually
// against one noted earlier in the same test. The rate popup tests offer the popup from a
// substitute screen and record the pages opened, while the store link check at the end needs no
// running game.
class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.RunUntil([this] { return game.InLobby(); }, 15));
    }

    // This and the accessors below look the object up on each call, so a test keeps no reference
    // of its own unless it takes one.
    game::UiController& Ui() { return *game.Gm()->uiController.Get(); }
    game::UiTop& Top() { return *Ui().UiTop.Get(); }
    game::SettingController& Settings() { return *Top().UISettings.Get(); }
    game::Profile& Profile() { return game.Gm()->Profile(); }
    game::PlayerDataManager& Data() { return game.Gm()->PlayerDataManager(); }
    std::string Gold() { return Top().txtGold.Get()->text; }
    // The figure shown, read past its thousands commas.
    int GoldShown() {
        std::string digits = Gold();
        // std::stoi stops at the first character that is no digit, so "1,050" would read as 1 if
        // the comma stayed.
        std::erase(digits, ',');
        return std::stoi(digits);
    }
    float KeyBarY() { return Top().objKey.Get()->anchoredPosition.y; }
    // Unlike a click on the tab, this only looks the page up. Tests open the tab first, and T must
    // match the content at that index.
    template <class T>
    T& Page(int tab) {
        return *dynamic_cast<T*>(Settings().contents[static_cast<std::size_t>(tab)].Get());
    }
    // Invokes the handler directly, with no pointer position or hit test involved.
    static void Click(const engine::Handle<engine::ui::Button>& button) { button.Get()->onClick.Invoke(); }
    // Takes the Image on the button's own object, not one on a child.
    static engine::TextureId SpriteOf(const engine::Handle<engine::ui::Button>& button) {
        return button.Get()->gameObject()->GetComponent<engine::ui::Image>()->sprite.texture;
    }
    static engine::TextureId SpriteOf(const engine::Handle<engine::ui::Image>& image) {
        return image.Get()->sprite.texture;
    }

    GameWorld game;
};

TEST_F(Menus, GoldCountsUpAndDownToTheExactTotalInAThirdOfASecond) {
    ASSERT_NE(Ui().UiTop.Get(), nullptr);
    // AddGold takes a difference, so the total is subtracted first: from 200 this adds 800 and
    // lands on 1000 whatever the profile began with.
    Profile().AddGold(1000 - Profile().GetGold(), "test");
    game.RunSeconds(0.5);
    ASSERT_EQ(Gold(), "1,000") << "grouped like every other screen's numbers";

    Profile().AddGold(50, "test");
    game.Run(3);
    EXPECT_GT(Top().transCoin.Get()->transform().localScale().x, 1.0f);  // the coin pops
    game.RunSeconds(0.1);
    // Caught partway, the figure must lie strictly between the old and the new total, which a jump
    // straight to the end would fail.
    const int midway = GoldShown();
    EXPECT_GT(midway, 1000);
    EXPECT_LT(midway, 1050);
    game.RunSeconds(0.2);
    // About 0.3 s and three frames after the change, the count has to sit on the exact total and
    // the coin be back at its normal size.
    EXPECT_EQ(Gold(), "1,050");
    EXPECT_FLOAT_EQ(Top().transCoin.Get()->transform().localScale().x, 1.0f);

    // Spending counts down; a second change during the count carries on from the figure shown.
    Profile().AddGold(-700, "test");
    game.RunSeconds(0.1);
    const int shown = GoldShown();
    EXPECT_LT(shown, 1050);
    // The target is 1050 - 700 = 350, and the count must not have reached it yet.
    EXPECT_GT(shown, 350);
    Profile().AddGold(-13, "test");
    game.Run(1);
    // The second change moves the target to 337. One frame later the figure may not be above the
    // one seen before, as it would be if the count restarted from 1,050.
    EXPECT_LE(GoldShown(), shown);
    game.RunSeconds(0.4);
    EXPECT_EQ(Gold(), "337");

    // Hidden, the bar still follows the gold.
    Top().Show(false);
    Profile().AddGold(3, "test");
    game.RunSeconds(0.4);
    // The count ran while the bar was hidden: 337 + 3 = 340.
    EXPECT_EQ(Gold(), "340");

    Profile().AddGold(1234567 - Profile().GetGold(), "test");
    game.RunSeconds(0.5);
    // Seven digits need two separators, which the smaller totals above do not cover.
    EXPECT_EQ(Gold(), "1,234,567");
}

TEST_F(Menus, KeyBarSlidesInOnlyForASingleKey) {
    const float hidden = game::UiTop::kKeyBarHiddenY;
    const float shown = game::UiTop::kKeyBarShownY;
    ASSERT_FLOAT_EQ(KeyBarY(), hidden);
    // Taken before any key is added, this is the empty slot's texture that the later checks
    // compare with.
    const engine::TextureId missing = SpriteOf(Top().listImgKeys[0]);

    Profile().AddKey(2, "test");
    game.RunSeconds(1.2);
    // Two keys at once neither move the bar nor redraw its slots.
    EXPECT_FLOAT_EQ(KeyBarY(), hidden);
    EXPECT_EQ(SpriteOf(Top().listImgKeys[0]), missing);  // slots as they were

    Profile().AddKey(1, "test");  // three keys now
    game.RunSeconds(1.5);
    EXPECT_NEAR(KeyBarY(), shown, 0.5f);
    // The bar fills in from the total, so the two keys that came without a slide show up here too.
    for (int i = 0; i < 3; ++i) EXPECT_NE(SpriteOf(Top().listImgKeys[static_cast<std::size_t>(i)]), missing) << i;
    game.RunSeconds(1.7);
    // The bar leaves by itself: it is in place 1.5 s after the key arrives and gone by 3.2 s.
    EXPECT_NEAR(KeyBarY(), hidden, 0.5f);

    Profile().AddKey(-3, "chest");
    game.RunSeconds(1.2);
    // Taking keys away, here the three spent on a chest, does not bring the bar in either.
    EXPECT_FLOAT_EQ(KeyBarY(), hidden);
}

TEST_F(Menus, SettingsPanelKeepsTheTabChosenLastAndSwitchesReallyApply) {
    ASSERT_FALSE(Settings().gameObject()->activeSelf());
    Click(Top().btnSetting);
    ASSERT_TRUE(Settings().gameObject()->activeSelf());
    EXPECT_EQ(Settings().ActiveIndex(), 0);

    Click(Settings().tabs[2].Get()->btnTab);
    Click(Settings().backBtn);
    EXPECT_FALSE(Settings().gameObject()->activeSelf());
    Click(Top().btnSetting);
    // The panel reopens on tab 2 though it was closed in between, so the index is kept across
    // closing.
    EXPECT_EQ(Settings().ActiveIndex(), 2);
    EXPECT_TRUE(Settings().contents[2].Get()->gameObject()->activeSelf());
    EXPECT_FALSE(Settings().contents[0].Get()->gameObject()->activeSelf());

    // Back to the first tab: one press of music toggles it exactly once.
    Click(Settings().tabs[0].Get()->btnTab);
    auto& general = Page<game::SettingContent>(0);
    game::SoundManager* sound = game::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    // Music is on at this point. The same texture serves as the "on" picture for the sound and
    // vibration switches in the checks below.
    const engine::TextureId on = SpriteOf(general.imageMusic);

    Click(general.btnMusic);
    EXPECT_FALSE(Data().GetMusicSetting());
    // The stored flag alone would not prove that the switch works, so the audio source's own mute
    // state is checked as well.
    EXPECT_TRUE(sound->bgMusic.Get()->mute());
    EXPECT_NE(SpriteOf(general.imageMusic), on);

    // Vibration off leaves the effects audible and reaches the loaded level at once.
    Click(general.btnVibration);
    EXPECT_FALSE(Data().GetVibrationSetting());
    // The loaded level keeps its own copy of the flag, which has to change with the click and not
    // at the next load.
    EXPECT_FALSE(game::LevelManager::SharedInstance()->enableVibration);
    EXPECT_FALSE(sound->fxSound.Get()->mute());
    EXPECT_TRUE(Data().GetSoundSetting());

    Click(general.btnSound);
    EXPECT_FALSE(Data().GetSoundSetting());
    EXPECT_TRUE(sound->fxSound.Get()->mute());
    Click(general.btnSound);
    EXPECT_TRUE(Data().GetSoundSetting());
    // A second press must undo the first in the data, in the audio source and on the sprite.
    EXPECT_FALSE(sound->fxSound.Get()->mute());
    EXPECT_EQ(SpriteOf(general.imageSound), on);

    // The switches show what is stored when the page opens again.
    Click(Settings().tabs[1].Get()->btnTab);
    Click(Settings().tabs[0].Get()->btnTab);
    // Music and vibration were left off and sound on, so a page that reset its switches on opening
    // would fail here.
    EXPECT_NE(SpriteOf(general.imageMusic), on);
    EXPECT_NE(SpriteOf(general.imageVibration), on);
    EXPECT_EQ(SpriteOf(general.imageSound), on);
}

TEST_F(Menus, FloorAndFoodChoicesAreStoredAndShown) {
    Click(Top().btnSetting);
    Click(Settings().tabs[1].Get()->btnTab);
    auto& floors = Page<game::BackgroundContent>(1);
    ASSERT_EQ(floors.backgrounds.size(), 9u);
    // A fresh install marks the changing floor (8) and the changing food (3).
    for (std::size_t i = 0; i < floors.backgrounds.size(); ++i)
        EXPECT_EQ(SpriteOf(floors.backgrounds[i]), (i == 8 ? floors.imgBtnSelect[i] : floors.imgBtn[i]).texture) << i;

    game::BackgroundController* bg = game.Gm()->bgController.Get();
    ASSERT_NE(bg, nullptr);
    Click(floors.backgrounds[3]);
    EXPECT_EQ(Data().GetBackground(), 3);
    EXPECT_EQ(bg->CurrentImage(), 3);
    EXPECT_EQ(SpriteOf(floors.backgrounds[3]), floors.imgBtnSelect[3].texture);
    // Choosing floor 3 must also clear the mark on the previous choice, 8.
    EXPECT_EQ(SpriteOf(floors.backgrounds[8]), floors.imgBtn[8].texture);

    // The changing choice shows one of the fixed floors at once.
    for (int i = 0; i < 6; ++i) {
        Click(floors.backgrounds[8]);
        // The data keeps the choice itself, 8, while CurrentImage gives the floor picked for it,
        // in the range 0 to 7. Repeated clicks test that range against more than one pick.
        EXPECT_EQ(Data().GetBackground(), 8);
        EXPECT_GE(bg->CurrentImage(), 0);
        EXPECT_LT(bg->CurrentImage(), 8);
    }

    Click(Settings().tabs[2].Get()->btnTab);
    auto& food = Page<game::FoodContent>(2);
    ASSERT_EQ(food.foods.size(), 4u);
    // Food buttons share a single pair of sprites, whereas each floor button has a pair of its
    // own.
    EXPECT_EQ(SpriteOf(food.foods[3]), food.imgBtnSelect.texture);
    Click(food.foods[1]);
    EXPECT_EQ(Data().GetFood(), 1);
    for (std::size_t i = 0; i < food.foods.size(); ++i)
        EXPECT_EQ(SpriteOf(food.foods[i]), (i == 1 ? food.imgBtnSelect : food.imgBtn).texture) << i;

    // The next level load applies the stored floor.
    Click(Settings().tabs[1].Get()->btnTab);
    Click(floors.backgrounds[5]);
    game.Gm()->LoadLevel();
    ASSERT_TRUE(game.RunUntil([this] { return game.InLobby(); }, 15));
    // bg was fetched before the load and is read again after it, so the test relies on the
    // controller outliving a level load.
    EXPECT_EQ(bg->CurrentImage(), 5);
}

TEST_F(Menus, ProfileShowsTheStatisticsAndStoresAnEmptyNameAsEmpty) {
    game::ProfileHelper::SetBestScore(1234567);
    game::ProfileHelper::SetBestSurvivalTime(59);
    // 3725 s is 62 * 60 + 5, shown as "62m 5s": minutes run past 60 and are not turned into hours.
    // Below 60 s the minutes are left out, while exactly 60 gives "1m 0s".
    game::ProfileHelper::SetTotalPlayTime(3725);
    game::ProfileHelper::SetCumulativeKills(42);
    game::ProfileHelper::SetGamesPlayed(7);
    game::ProfileHelper::SetPlayerLevel(3);
    // The statistics are set before the page opens, since opening is what fills in the texts.
    Ui().OpenUIProfile();
    game::UiProfile& profile = *Ui().UiProfile.Get();
    ASSERT_TRUE(profile.IsShow());
    EXPECT_EQ(profile.txtBestScore.Get()->text, "1,234,567");
    EXPECT_EQ(profile.txtBestSurvivalTime.Get()->text, "59s");
    EXPECT_EQ(profile.txtTotalPlayTime.Get()->text, "62m 5s");
    EXPECT_EQ(profile.txtKills.Get()->text, "42");
    EXPECT_EQ(profile.txtGamesPlayed.Get()->text, "7");
    EXPECT_EQ(profile.txtLevel.Get()->text, "LEVEL 3");
    EXPECT_EQ(game::UiProfile::ParseTimeToString(60), "1m 0s");

    engine::ui::InputField& name = *profile.txtName.Get();
    EXPECT_EQ(name.text, "YOU");
    // The name can be edited only after the edit button is pressed, and it locks again when
    // editing ends.
    EXPECT_FALSE(name.interactable);
    Click(profile.btnEditName);
    EXPECT_TRUE(name.interactable);
    EXPECT_TRUE(name.isFocused());
    // The text changes without a notification, so the name has to be stored when the field is
    // deactivated, not while typing.
    name.SetTextWithoutNotify("");
    name.DeactivateInputField();
    EXPECT_FALSE(name.interactable);
    // HasKey separates a name stored as empty from one that was never stored.
    EXPECT_TRUE(engine::Prefs::HasKey("_PlayerName"));
    EXPECT_EQ(game::ProfileHelper::GetPlayerName(), "");
    // The lobby's card shows the new (empty) name.
    game::UiMainLobby* lobby = Ui().UiMainLobby.Get();
    ASSERT_NE(lobby, nullptr);
    auto* card = lobby->btnProfile.Get()->gameObject()->GetComponentInChildren<game::ProfileLobby>(true);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->txtPlayerName.Get()->text, "");

    Click(profile.btnBack);
    EXPECT_FALSE(profile.IsShow());
    Ui().OpenUIProfile();
    EXPECT_EQ(profile.txtName.Get()->text, "");
}

// A stand-in for a result screen: the offer runs on it, so closing it cancels the offer.
struct RateOffer {
    explicit RateOffer(engine::World& world) : screen(world.CreateGameObject("ResultScreen")) {}
    // Returns whether the offer was made. When it is refused, no coroutine starts and the screen
    // stays without the extra component.
    bool Offer() {
        if (!game::results::ShowRewardOrScheduleRate()) return false;
        screen->AddComponent<NullComponent>()->StartCoroutine(game::PopupRateGame::IEShowAfterMatch());
        return true;
    }
    // Adds no behaviour; it exists because a coroutine is started on a component.
    struct NullComponent : engine::Component {};
    engine::GameObject* screen;
};

// A popup that has no instance yet counts as not shown.
bool RateShown() {
    game::PopupRateGame* popup = game::PopupRateGame::Instance();
    return popup && popup->gameObject()->activeSelf();
}

TEST_F(Menus, RatePopupIsOfferedFromTheSecondLoadOncePerInstallation) {
    ASSERT_EQ(game.Gm()->playTimes, 1);
    RateOffer first(game.world);
    // After the first load the offer is refused and leaves showRate at 0, so the single chance is
    // not used up.
    EXPECT_FALSE(first.Offer());
    EXPECT_EQ(engine::Prefs::GetInt("showRate", 0), 0);

    game.Gm()->LoadLevel();
    ASSERT_TRUE(game.RunUntil([this] { return game.InLobby(); }, 15));
    ASSERT_EQ(game.Gm()->playTimes, 2);
    // The screen closes within 0.3 s: no popup, yet the offer counts.
    RateOffer closed(game.world);
    EXPECT_TRUE(closed.Offer());
    // showRate is set when the offer is made, before the popup appears, so closing the screen
    // early does not give the chance back.
    EXPECT_EQ(engine::Prefs::GetInt("showRate", 0), 1);
    game.RunSeconds(0.1);
    closed.screen->SetActive(false);
    // 0.1 s and 0.5 s together go well past the 0.3 s delay, so a coroutine that survived the
    // closing would have shown the popup by now.
    game.RunSeconds(0.5);
    EXPECT_FALSE(RateShown());

    RateOffer later(game.world);
    // playTimes is still high enough; what refuses this new screen is the stored showRate.
    EXPECT_FALSE(later.Offer());
}

TEST_F(Menus, RatePopupStarsDecideBetweenClosingAndTheStorePage) {
    engine::Prefs::SetInt("showRate", 0);
    // Sets both conditions for an offer directly, which spares the test a second level load.
    game.Gm()->playTimes = 2;
    RateOffer offer(game.world);
    ASSERT_TRUE(offer.Offer());
    game.RunSeconds(0.2);
    EXPECT_FALSE(RateShown());
    game.RunSeconds(0.2);
    // The two waits bracket the delay: still hidden at 0.2 s, shown at 0.4 s.
    ASSERT_TRUE(RateShown());
    game::PopupRateGame& popup = *game::PopupRateGame::Instance();
    // There is nothing to confirm until a star is chosen. The first choice brings this button in
    // and takes the skip button away.
    EXPECT_FALSE(popup.btnConfirm.Get()->gameObject()->activeSelf());

    std::vector<std::string> opened;
    // Records each address instead of opening it and reports success. The lambda refers to the
    // local list, so the previous opener has to be put back before the test ends.
    platform::UrlOpener previous = platform::SetUrlOpener([&](const char* url) {
        opened.emplace_back(url);
        return true;
    });
    // 5 then 4 stars: the last choice counts, no review.
    Click(popup.listBtnStar[4]);
    // The list starts at 0, so index 3 is the fourth star. Going down from five must unlight the
    // fifth: sprite 1 is lit, sprite 0 unlit.
    Click(popup.listBtnStar[3]);
    EXPECT_EQ(popup.star, 4);
    EXPECT_EQ(SpriteOf(popup.listImgStar[3]), popup.listSprStar[1].texture);
    EXPECT_EQ(SpriteOf(popup.listImgStar[4]), popup.listSprStar[0].texture);
    EXPECT_TRUE(popup.btnConfirm.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(popup.btnSkip.Get()->gameObject()->activeSelf());
    Click(popup.btnConfirm);
    game.Run(3);
    EXPECT_FALSE(RateShown());
    // Four stars just close the popup; no page is requested.
    EXPECT_TRUE(opened.empty());

    // Shown again: the stars stay; five stars open the https store page behind the overlay.
    popup.Show();
    EXPECT_EQ(popup.star, 4);
    Click(popup.listBtnStar[4]);
    Click(popup.btnConfirm);
    // The overlay is up as soon as the button is pressed, and it must be gone again by the time
    // the popup has closed.
    EXPECT_TRUE(game::WaitingCanvas::Instance()->IsShow());
    ASSERT_TRUE(game.RunUntil([] { return !RateShown(); }, 2));
    EXPECT_FALSE(game::WaitingCanvas::Instance()->IsShow());
    // Exactly one page is opened, so the earlier four-star confirmation added nothing late.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.wrigglestudio.wrigglearena");
    platform::SetUrlOpener(previous);
}

TEST(StorePage, OnlyHttpsPagesAreOpened) {
    // A market link with a plain id becomes the matching https page, and an https link passes
    // unchanged. Plain http, an empty id, an id with characters such as ";" or a space, and other
    // schemes give no page.
    struct Case {
        const char* link;
        const char* page;  // nullptr: no page
    } cases[] = {
        {"market://details?id=com.studio.game", "https://play.google.com/store/apps/details?id=com.studio.game"},
        {"https://example.com/game", "https://example.com/game"},
        {"http://example.com/game", nullptr},
        {"market://details?id=", nullptr},
        {"market://details?id=a;rm -rf", nullptr},
        {"javascript:alert(1)", nullptr},
    };
    for (const Case& c : cases) {
        auto page = game::StorePageUrl(c.link);
        if (c.page) {
            // With value_or, a missing page shows up as a readable mismatch with "none" and the
            // loop goes on to the remaining cases.
            EXPECT_EQ(page.value_or("none"), c.page) << c.link;
        } else {
            EXPECT_FALSE(page.has_value()) << c.link;
        }
    }
}

}  // namespace

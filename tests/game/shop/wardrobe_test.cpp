// The wardrobe and the event shop in the real game up to the lobby: tabs and categories, what
// everyone owns, buying at and below the price, double taps, ads counted toward an item, the
// level lock, putting on and taking off, the preview, and the event shop's composed faces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/profile.h"
#include "game/rewards/lucky_wheel.h"
#include "game/shop/shop_character.h"
#include "game/shop/shop_event.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/worm/skin_character_controller.h"
#include "game/shop/shop_purchase.h"
#include "sdk/mediation.h"
#include "../ui/results/results_world.h"

namespace {

using game::TypeButtonBehavior;
using game::TypeEquipment;

// Drives the real shop through its own click handlers, so each test sees what a tap does to the
// player data, the buttons and the preview. Open() comes first: it starts the game, and the other
// helpers reach the shop and the data through the running game.
class Wardrobe : public results_test::ResultsWorld {
protected:
    // Checks with EXPECT because an ASSERT cannot return from a function that yields a value; a
    // shop that is missing is reported here and still returned as null.
    game::ShopCharacter* Open() {
        Start();
        Ui().UiMainLobby.Get()->OnClickShopSkin();
        game::ShopCharacter* shop = Ui().shopCharater.Get();
        EXPECT_TRUE(shop && shop->IsShow());
        return shop;
    }
    game::ShopSkinHandler& Handler() { return *Ui().shopCharater.Get()->ShopSkinHandler.Get(); }
    game::PlayerDataManager& Data() { return Gm().PlayerDataManager(); }
    // Taps tile `index` of tab `tab`.
    game::ItemSkinShop* Tap(int tab, int index) {
        // Switches to the tab before the tap, so a tile is pressed as a player would reach it. The
        // index is the tile's place in the tab's list, not an item id.
        game::ShopCharacter* shop = Ui().shopCharater.Get();
        shop->ActiveContentTab(tab);
        game::ItemSkinShop* item =
            shop->listContents[static_cast<std::size_t>(tab)].Get()->listItems[static_cast<std::size_t>(index)].Get();
        item->OnClickBtnView();
        return item;
    }
    // The enum value is also the button's place in the list. Only the button's own active flag is
    // read, so a hidden parent would not show up here.
    bool Shown(TypeButtonBehavior b) {
        return Handler().listBtnBehavior[static_cast<std::size_t>(b)].Get()->gameObject()->activeSelf();
    }
    // Lists the buttons in enum order, so {false, false, false, true, false} means that REMOVE
    // alone is showing.
    std::vector<bool> ShownButtons() {
        std::vector<bool> out;
        for (int b = 0; b < game::kBehaviourButtonCount; ++b) out.push_back(Shown(static_cast<TypeButtonBehavior>(b)));
        return out;
    }
    // Calls the handler by number without looking at whether the button is showing, which lets a
    // test try a hidden button.
    void Press(TypeButtonBehavior b) { Handler().OnClickBtnBehaviour(static_cast<int>(b)); }
    // A catalogue entry given to the tab's first paid tile, so each case states its own terms.
    game::ItemSkinShop* TapWith(int tab, int index, game::DataShop terms) {
        // The terms are written in the order id, ways to unlock, ads needed, price, level needed.
        // The array below must keep the tab order: skins, flags, pets, heads.
        game::ShopCharacter* shop = Ui().shopCharater.Get();
        std::vector<game::DataShop>* lists[] = {&shop->dataShopSkin.listDataShopSkins,
                                                &shop->dataShopSkin.listDataShopFlags,
                                                &shop->dataShopSkin.listDataShopPets,
                                                &shop->dataShopSkin.listDataShopHeads};
        // The tile keeps its own id, so whatever id the caller passes is overwritten and only the
        // terms change. Without this, each case would be about item 0.
        terms.idSkin = (*lists[tab])[static_cast<std::size_t>(index)].idSkin;
        (*lists[tab])[static_cast<std::size_t>(index)] = terms;
        // Fills the tab again from the edited list; this has to come before the tap for the tile
        // to carry the new terms.
        shop->listContents[static_cast<std::size_t>(tab)].Get()->Init(*lists[tab], false);
        return Tap(tab, index);
    }
};

// Kept as ints because the ways combine with |: kCoin | kVideo is an item obtainable either way.
constexpr int kCoin = static_cast<int>(game::TypeUnlockSkin::COIN);
constexpr int kVideo = static_cast<int>(game::TypeUnlockSkin::VIDEO);
constexpr int kSpin = static_cast<int>(game::TypeUnlockSkin::SPIN);

TEST_F(Wardrobe, TabsShowTheirOwnCategoryThoughTheNumberingsDiffer) {
    game::ShopCharacter* shop = Open();
    ASSERT_EQ(shop->listContents.size(), 4u);
    // The tab order is not the enum order, so the mapping is spelled out: tab 2 holds the pets
    // under CUSTOMIZE and tab 3 the heads under MASK.
    const TypeEquipment expected[] = {TypeEquipment::SKIN, TypeEquipment::FLAG, TypeEquipment::CUSTOMIZE,
                                      TypeEquipment::MASK};
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(game::EquipmentOfTab(static_cast<game::TypeTabShopCharacter>(tab)), expected[tab]);
        EXPECT_EQ(game::TabOfEquipment(expected[tab]), static_cast<game::TypeTabShopCharacter>(tab));
        // Goes through the tab's own button, where Tap() calls the shop directly, so the buttons'
        // wiring is covered too.
        shop->listTabsTop[static_cast<std::size_t>(tab)].Get()->OnClickBtnTab();
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(shop->listContents[static_cast<std::size_t>(other)].Get()->gameObject()->activeSelf(),
                      other == tab);
        EXPECT_EQ(shop->listContents[static_cast<std::size_t>(tab)].Get()->listItems[0].Get()->Category(),
                  expected[tab]);
    }
    // The catalogue fills the tabs: 40 skins on 2 pages, 400 faces on 20.
    EXPECT_EQ(shop->listContents[0].Get()->UsedPages(), 2);
    // Both counts come to 20 tiles a page: 40 / 2 and 400 / 20.
    EXPECT_EQ(shop->listContents[1].Get()->UsedPages(), 20);
    // Every icon and tile comes from the player data's lists.
    const game::DataTexture& icons = Data().DataTexture;
    EXPECT_EQ(icons.ListIconSkins.size(), 40u);
    EXPECT_EQ(icons.ListIconFlags.size(), 400u);
    EXPECT_EQ(icons.ListIconPets.size(), 6u);
    EXPECT_EQ(icons.ListIconSkills.size(), 9u);
    EXPECT_EQ(icons.ListSprBgItemShops.size(), 3u);
    EXPECT_EQ(Data().skinList.Wardrobes.size(), 40u);
    EXPECT_EQ(Data().skinList.Flags.size(), 400u);
}

TEST_F(Wardrobe, EveryoneOwnsTheFirstItemsAndTheyShowUseOrRemove) {
    Open();
    struct Case {
        TypeEquipment type;
        int id;
        bool owned;
    };
    // Flags are the exception with two free items, 0 and 1; in the other categories listed, only
    // item 0 is expected to be owned.
    for (Case c :
         {Case{TypeEquipment::FLAG, 0, true}, Case{TypeEquipment::FLAG, 1, true}, Case{TypeEquipment::FLAG, 2, false},
          Case{TypeEquipment::SKIN, 0, true}, Case{TypeEquipment::SKIN, 1, false}, Case{TypeEquipment::MASK, 0, true},
          Case{TypeEquipment::CUSTOMIZE, 0, true}})
        EXPECT_EQ(Handler().CheckUnlockSkin(c.type, c.id), c.owned) << game::ToString(c.type) << " " << c.id;
    // Skin 0 is worn: REMOVE; flag 0 is owned but not worn (flag 1 is): USE.
    Tap(0, 0);
    EXPECT_EQ(ShownButtons(), (std::vector<bool>{false, false, false, true, false}));
    Tap(1, 0);
    EXPECT_EQ(ShownButtons(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(Tap(0, 0)->RestingBackground(), 2) << "an owned tile rests on the owned background";
}

TEST_F(Wardrobe, ButtonsFollowTheWaysToObtainAnItem) {
    Open();
    struct Case {
        int typeUnlock;
        std::vector<bool> shown;  // SPIN, COIN, VIDEO, REMOVE, USE
    };
    // The last case has no way to unlock at all, and the tile then offers no button even though it
    // has a price of 700.
    for (const Case& c :
         {Case{kCoin, {false, true, false, false, false}}, Case{kCoin | kVideo, {false, true, true, false, false}},
          Case{kSpin, {true, false, false, false, false}}, Case{0, {false, false, false, false, false}}}) {
        SCOPED_TRACE(c.typeUnlock);
        TapWith(0, 5, {0, c.typeUnlock, 3, 700, 0});
        EXPECT_EQ(ShownButtons(), c.shown);
    }
    // Every case above carries the price 700, so the label holds it whichever tap wrote it last.
    EXPECT_EQ(Handler().coinBtnText.Get()->text, "700");
    TapWith(0, 5, {0, kVideo, 3, 0, 0});
    EXPECT_EQ(Handler().videoBtnText.Get()->text, "GET 0/3");
}

TEST_F(Wardrobe, ExactlyThePriceBuysOnceAndOneLessBuysNothing) {
    Open();
    TapWith(0, 7, {0, kCoin, 0, 900, 0});
    // One coin short of 900: the press must raise the notice and leave both the gold and the
    // ownership untouched.
    SetGold(899);
    Press(TypeButtonBehavior::UNLOCK_BY_COIN);
    EXPECT_TRUE(Ui().shopCharater.Get()->objNotEnoughtGold.Get()->activeSelf());
    EXPECT_EQ(Gm().Profile().GetGold(), 899);
    EXPECT_FALSE(Data().GetUnlockSkin(TypeEquipment::SKIN, 7));

    // Puts a mask on first, so the reset to 0 after the purchase is a visible change and not just
    // the starting state.
    Data().SetIdEquipSkin(TypeEquipment::MASK, 3);
    SetGold(900);
    Press(TypeButtonBehavior::UNLOCK_BY_COIN);
    Press(TypeButtonBehavior::UNLOCK_BY_COIN);  // a double tap pays once
    EXPECT_EQ(Gm().Profile().GetGold(), 0);
    EXPECT_TRUE(Data().GetUnlockSkin(TypeEquipment::SKIN, 7));
    EXPECT_EQ(Data().GetIdEquipSkin(TypeEquipment::SKIN), 7);
    EXPECT_EQ(Data().GetIdEquipSkin(TypeEquipment::MASK), 0) << "a bought skin is worn without the mask";
    // Buying also wears the item, so the price button gives way to REMOVE without another tap.
    EXPECT_EQ(ShownButtons(), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(Ui().shopCharater.Get()->SkinCharacterController()->currentSkin, 7);
}

TEST_F(Wardrobe, TheLevelLockOpensAtTheLevel) {
    Open();
    game::ProfileHelper::SetPlayerLevel(5);
    TapWith(3, 2, {0, kCoin, 0, 100, 6});
    const game::ShopSkinHandler& h = Handler();
    EXPECT_TRUE(h.levelNote.Get()->activeSelf());
    EXPECT_EQ(h.levelToUnlock.Get()->text, "REACH LEVEL 6 TO BUY");
    EXPECT_EQ(ShownButtons(), (std::vector<bool>(5, false)));
    // Gives exactly the price, so gold cannot be the reason the press is refused; only the level
    // lock is left.
    SetGold(100);
    Press(TypeButtonBehavior::UNLOCK_BY_COIN);
    EXPECT_EQ(Gm().Profile().GetGold(), 100) << "a hidden price cannot be paid";

    game::ProfileHelper::SetPlayerLevel(6);
    // The tile is set up and tapped again after the level changes, so the buttons are worked out
    // for the new level. Level 6 meets a lock of 6: the bound is inclusive.
    TapWith(3, 2, {0, kCoin, 0, 100, 6});
    EXPECT_FALSE(h.levelNote.Get()->activeSelf());
    EXPECT_TRUE(Shown(TypeButtonBehavior::UNLOCK_BY_COIN));
}

TEST_F(Wardrobe, ThreeAdsUnlockAndEveryAdCountsOnce) {
    Open();
    ASSERT_TRUE(RunUntilReal([&] { return RewardedReady(); }));
    // Read from the player data's catalogue because a flag's id need not equal its tile index;
    // TapWith() keeps this id, so it still names the tapped item.
    const int id = Data().DataShopSkin.listDataShopFlags[9].idSkin;
    for (int watched = 0; watched < 3; ++watched) {
        SCOPED_TRACE(watched);
        // Setting the terms again each round does not reset progress: the watched count is stored
        // in the player data by category and id, so the label goes from 0/3 to 1/3 to 2/3.
        TapWith(1, 9, {0, kVideo, 3, 0, 0});
        EXPECT_EQ(Handler().videoBtnText.Get()->text, "GET " + std::to_string(watched) + "/3");
        // Each round uses up an ad, so the next one has to be ready before the press.
        ASSERT_TRUE(RunUntilReal([&] { return RewardedReady(); }));
        Press(TypeButtonBehavior::UNLOCK_BY_VIDEO);
        EXPECT_TRUE(Handler().IsVideoPending());
        ASSERT_TRUE(RunUntilReal([&] { return game::IsAdOnScreen(); }));
        // Taps while the ad is up change nothing.
        SetGold(100000);
        // The gold was raised just before, so a purchase slipping through under the ad would show
        // as a drop from 100000.
        Press(TypeButtonBehavior::UNLOCK_BY_VIDEO);
        Press(TypeButtonBehavior::UNLOCK_BY_COIN);
        game_->RunSeconds(0.3);  // the video plays to its end
        EXPECT_TRUE(sdk::Mediation::Get().CloseShownAd());
        // The reward arrives some time after the ad closes, so the counts are read only once the
        // handler is no longer waiting.
        ASSERT_TRUE(RunUntilReal([&] { return !Handler().IsVideoPending(); }));
        EXPECT_EQ(Data().GetNumberWatchVideoSkin(TypeEquipment::FLAG, id), watched + 1);
        EXPECT_EQ(Gm().Profile().GetGold(), 100000);
        // Rounds 0 and 1 only add to the count; round 2 brings it to 3 of 3 and unlocks the flag.
        EXPECT_EQ(Data().GetUnlockSkin(TypeEquipment::FLAG, id), watched == 2);
        EXPECT_EQ(ShownButtons(), (std::vector<bool>(5, false))) << "the player taps the item again";
    }
    // The last ad also puts the flag on, as a purchase with coins does.
    EXPECT_EQ(Data().GetIdEquipSkin(TypeEquipment::FLAG), id);
}

TEST_F(Wardrobe, UseAndRemovePerCategoryAndTheTryOnEndsWithTheTab) {
    game::ShopCharacter* shop = Open();
    game::SkinCharacterController* preview = shop->SkinCharacterController();
    // Ownership is written straight to the player data, so the test can press USE without buying.
    // The mask is worn too, to show that the skin takes it off.
    Data().SetUnlockSkin(TypeEquipment::SKIN, 4);
    Data().SetUnlockSkin(TypeEquipment::MASK, 2);
    Data().SetIdEquipSkin(TypeEquipment::MASK, 2);

    Tap(0, 4);
    Press(TypeButtonBehavior::USE);
    EXPECT_EQ(Data().GetIdEquipSkin(TypeEquipment::SKIN), 4);
    EXPECT_EQ(Data().GetIdEquipSkin(TypeEquipment::MASK), 0) << "putting on a skin takes the mask off";

    Tap(3, 2);
    Press(TypeButtonBehavior::USE);
    EXPECT_EQ(Data().GetIdEquipSkin(TypeEquipment::MASK), 2);
    Press(TypeButtonBehavior::REMOVE);
    EXPECT_EQ(Data().GetIdEquipSkin(TypeEquipment::MASK), 0);

    Tap(1, 1);  // flag 1, worn on a fresh install
    Press(TypeButtonBehavior::REMOVE);
    // Taking an item off stores id 0 and not an empty value, so 0 stands for the default item of a
    // category.
    EXPECT_EQ(Data().GetIdEquipSkin(TypeEquipment::FLAG), 0);
    EXPECT_FALSE(preview->flagRenderer.Get()->gameObject()->activeSelf()) << "flag 0 shows no flag";

    // Three try-ons, then a tab change: the preview wears the stored look again.
    Tap(0, 9);
    // Trying on changes how the preview looks but not its currentSkin, which is what allows it to
    // go back to skin 4 later.
    Tap(0, 12);
    EXPECT_EQ(preview->currentSkin, 4) << "a try-on keeps the current skin";
    shop->ActiveContentTab(3);
    Tap(3, 5);
    shop->ActiveContentTab(0);
    // Compares the head sprite itself, since currentSkin stayed 4 throughout and would not reveal
    // a leftover try-on of skin 12 or mask 5.
    EXPECT_EQ(preview->wormSkin[0].Get()->sprite, game::SkinCharacterController::SkinHead(4));
    // The selection is dropped with the tab as well, so no button can act on an item from the tab
    // just left.
    EXPECT_FALSE(Handler().currentItemData.has_value());
    // A pet tile brings out its pet but never a button.
    Tap(2, 3);
    EXPECT_EQ(ShownButtons(), (std::vector<bool>(5, false)));
    ASSERT_NE(shop->currentPet.Get(), nullptr);
    EXPECT_TRUE(shop->currentPet.Get()->activeSelf());
}

TEST_F(Wardrobe, ClosingTheShopBringsTheLobbyBack) {
    game::ShopCharacter* shop = Open();
    EXPECT_FALSE(Ui().UiMainLobby.Get()->IsShow());
    shop->OnBackPressed();
    EXPECT_FALSE(shop->IsShow());
    EXPECT_TRUE(Ui().UiMainLobby.Get()->IsShow());
    EXPECT_FALSE(shop->stage.Get()->activeSelf()) << "the preview's stage goes with the screen";
}

TEST_F(Wardrobe, SpinClosesTheShopAndOpensTheLuckyWheel) {
    game::ShopCharacter* shop = Open();
    game::LuckyWheel* wheel = Ui().LuckeyWheel.Get();
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->IsShow());
    // The test taps no tile beforehand: SPIN leads to the wheel and does not buy anything.
    Press(TypeButtonBehavior::SPIN);
    EXPECT_FALSE(shop->IsShow());
    EXPECT_TRUE(wheel->IsShow());
}

// --- the event shop ------------------------------------------------------------------------------------------

class EventShop : public Wardrobe {
protected:
    // The items are replaced after the game has started but before the screen opens, so the screen
    // builds its tiles from the test's list and not from the shipped one.
    game::UiShopEvent* OpenEvent(std::vector<game::DataShopEvent> items) {
        Start();
        game::UiShopEvent* screen = Ui().UiShopEvent.Get();
        screen->ShopEventHandler.Get()->ShopEventData.listDataShopEvent = std::move(items);
        Ui().UiMainLobby.Get()->OnClickBtnUiEvent();
        EXPECT_TRUE(screen->IsShow());
        return screen;
    }
    void Select(game::UiShopEvent* screen, int i) {
        screen->itemShopEvents[static_cast<std::size_t>(i)].Get()->OnClickBtnView();
    }
    // Hides the fixture's Shown() of the wardrobe, which must therefore be called as
    // Wardrobe::Shown. In ListBtn, 0 is the coin button and 2 the use button.
    bool Shown(game::UiShopEvent* screen, int b) {
        return screen->ListBtn[static_cast<std::size_t>(b)].Get()->gameObject()->activeSelf();
    }
};

// The fourth field is the number of ads, which is where the label "GET 0/2" comes from.
game::DataShopEvent Face(int part, int price = 300) { return {game::TypeItemShopEvent::FACE, part, 0, 2, price}; }

// A face is row * 20 + column. Parts 0 to 19 name a column and parts from 20 up name row part -
// 20; buying a part replaces that half of the worn face and keeps the other.
TEST_F(EventShop, FacePartsComposeWithTheWornFace) {
    game::UiShopEvent* screen = OpenEvent({Face(3), Face(25)});
    game::ShopEventHandler& h = *screen->ShopEventHandler.Get();
    EXPECT_EQ(screen->txtVideo.Get()->text, "GET 0/2");
    Data().SetIdEquipSkin(TypeEquipment::FLAG, 47);  // row 2, column 7
    SetGold(1000);
    Select(screen, 0);
    screen->OnClickBtnCoin();
    // 1000 - 300 leaves 700, enough to pay again, so the unchanged 700 shows that the second tap
    // is refused for the item and not for lack of gold.
    screen->OnClickBtnCoin();  // pays once
    EXPECT_EQ(Gm().Profile().GetGold(), 700);
    // Part 3 is a column, so face 47 keeps row 2 and becomes 2 * 20 + 3 = 43.
    EXPECT_TRUE(Data().GetUnlockSkin(TypeEquipment::FLAG, 43));
    EXPECT_EQ(Data().GetIdEquipSkin(TypeEquipment::FLAG), 43);
    Select(screen, 1);
    screen->OnClickBtnCoin();
    // Part 25 is row 5, combined with column 3 of the face just bought: 5 * 20 + 3 = 103.
    EXPECT_TRUE(Data().GetUnlockSkin(TypeEquipment::FLAG, 103));
    EXPECT_EQ(Data().GetIdEquipSkin(TypeEquipment::FLAG), 103);
    EXPECT_FALSE(Shown(screen, 2)) << "worn: no use button";

    // Parts 0 and 20 are everyone's; a column is owned with any face in it.
    EXPECT_TRUE(h.CheckUnlockItem(game::TypeItemShopEvent::FACE, 0));
    EXPECT_TRUE(h.CheckUnlockItem(game::TypeItemShopEvent::FACE, 20));
    EXPECT_TRUE(h.CheckUnlockItem(game::TypeItemShopEvent::SKIN, 39));
    EXPECT_FALSE(h.CheckUnlockItem(game::TypeItemShopEvent::FACE, 11));
    // Face 271 lies in row 13, column 11, so owning it makes both part 11 and part 33 (20 + 13)
    // count as owned.
    Data().SetUnlockSkin(TypeEquipment::FLAG, 20 * 13 + 11);
    EXPECT_TRUE(h.CheckUnlockItem(game::TypeItemShopEvent::FACE, 11));
    EXPECT_TRUE(h.CheckUnlockItem(game::TypeItemShopEvent::FACE, 33));
    // Column 11 with the row of face 103: 5 * 20 + 11 = 111. Below, row 13 with its column: 13 *
    // 20 + 3 = 263.
    EXPECT_EQ(game::ShopEventHandler::ComposeFace(11, 103), 111);
    EXPECT_EQ(game::ShopEventHandler::ComposeFace(33, 103), 263);
}

TEST_F(EventShop, ASkinBoughtHereKeepsTheMaskAndShowsOwnedInTheWardrobe) {
    game::UiShopEvent* screen = OpenEvent({{game::TypeItemShopEvent::SKIN, 26, 0, 1, 1200}});
    Data().SetUnlockSkin(TypeEquipment::MASK, 4);
    Data().SetIdEquipSkin(TypeEquipment::MASK, 4);
    SetGold(1199);
    // The screen was opened before the gold was set, so it is initialised again to have its coin
    // button judged against 1199.
    screen->Init();
    EXPECT_FALSE(screen->ListBtn[0].Get()->interactable);
    // Calls the handler although the button is disabled; the purchase must be refused here too.
    screen->OnClickBtnCoin();
    EXPECT_FALSE(Data().GetUnlockSkin(TypeEquipment::SKIN, 26));
    SetGold(1200);
    // The new gold is not followed by another Init(), so the button disabled at 1199 is enabled by
    // hand.
    screen->ListBtn[0].Get()->interactable = true;
    screen->OnClickBtnCoin();
    EXPECT_EQ(Gm().Profile().GetGold(), 0);
    EXPECT_EQ(Data().GetIdEquipSkin(TypeEquipment::SKIN), 26);
    // Differs from the wardrobe, where buying or using a skin sets the mask back to 0.
    EXPECT_EQ(Data().GetIdEquipSkin(TypeEquipment::MASK), 4) << "the event shop leaves the mask on";
    screen->OnClickBtnBack();

    Ui().UiMainLobby.Get()->OnClickShopSkin();
    // Looks at the same skin from the other shop: both read ownership from the player data, so
    // tile 26 rests on the owned background and offers REMOVE.
    game::ItemSkinShop* tile = Tap(0, 26);
    EXPECT_EQ(tile->RestingBackground(), 2);
    EXPECT_TRUE(Wardrobe::Shown(TypeButtonBehavior::REMOVE));
}

// The entry asks for 3 ads, yet a single one unlocks and wears the mask; in the wardrobe, the same
// count has to be reached ad by ad.
TEST_F(EventShop, OneAdBuysWhateverTheCountSays) {
    game::UiShopEvent* screen = OpenEvent({{game::TypeItemShopEvent::MASK, 6, 0, 3, 5000}});
    ASSERT_TRUE(RunUntilReal([&] { return RewardedReady(); }));
    screen->OnClickBtnVideo();
    ASSERT_TRUE(RunUntilReal([&] { return game::IsAdOnScreen(); }));
    screen->OnClickBtnVideo();  // a tap under the ad does nothing
    game_->RunSeconds(0.3);
    EXPECT_TRUE(sdk::Mediation::Get().CloseShownAd());
    // Ownership is checked only after the pending state ends, because closing the ad does not
    // grant the item at once.
    ASSERT_TRUE(RunUntilReal([&] { return !screen->IsVideoPending(); }));
    EXPECT_TRUE(Data().GetUnlockSkin(TypeEquipment::MASK, 6));
    EXPECT_EQ(Data().GetIdEquipSkin(TypeEquipment::MASK), 6);
}

TEST(EventShopTable, BadEntriesAreSkipped) {
    // Two of the seven entries survive. Dropped are the unknown type HAT, an id that is text, face
    // part 40 (the parts end at 39), an entry that is no object, and a negative price. The type
    // may be given by name or by number.
    const auto j = nlohmann::json::parse(R"({"listDataShopEvent": [
        {"ShopEventType": "FACE", "ShopId": 25, "numberCoinUnlock": 300},
        {"ShopEventType": "HAT", "ShopId": 1},
        {"ShopEventType": 1, "ShopId": "x"},
        {"ShopEventType": "FACE", "ShopId": 40},
        7,
        {"ShopEventType": 0, "ShopId": 12, "numberCoinUnlock": -5},
        {"ShopEventType": 1, "ShopId": 3, "numberVideoUnlock": 1}]})");
    const game::ShopEventData d = game::ParseShopEventData(j, "test");
    ASSERT_EQ(d.listDataShopEvent.size(), 2u);
    // Fields left out of an entry become 0: this one has no ad count, and the next has no price.
    EXPECT_EQ(d.listDataShopEvent[0], (game::DataShopEvent{game::TypeItemShopEvent::FACE, 25, 0, 0, 300}));
    EXPECT_EQ(d.listDataShopEvent[1], (game::DataShopEvent{game::TypeItemShopEvent::MASK, 3, 0, 1, 0}));
    // A top level that is not an object gives an empty table instead of an error.
    EXPECT_TRUE(game::ParseShopEventData(nlohmann::json::array(), "test").listDataShopEvent.empty());
}

}  // namespace

/*
 * Runs the star rating popup and registers the template that builds it. Show activates it; a star
 * press goes to OnClickStar, which records the count in star and swaps Skip for Confirm. Confirm
 * leads to Hide, which starts the RequestForReview routine for five stars and otherwise closes the
 * popup. Close is the common end of these paths: it clears isShow and requesting_ and deactivates
 * the object, but leaves star as it was.
 */
#include "game/ui/menus/popup_rate_game.h"

#include <string>

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "game/audio_fx/sound_manager.h"
#include "game/hud/ui_art.h"
#include "game/ui/menus/in_app_review.h"
#include "game/ui/menus/menus_art.h"
#include "game/ui/waiting_canvas.h"

namespace game {

namespace {

constexpr engine::Color kInk = engine::Color::FromRGBA8(0x1E, 0x1B, 0x3A);
constexpr engine::Color kMuted = engine::Color::FromRGBA8(0x6E, 0x64, 0x56);
// Hide compares star with a literal 5, and the layout centres the row with i - 2, so both must
// follow a change of this number.
constexpr int kStars = 5;

void SetShown(const engine::Handle<engine::ui::Button>& button, bool shown) {
    if (engine::ui::Button* b = button.Get()) b->gameObject()->SetActive(shown);
}

void HideWaiting() {
    if (WaitingCanvas* waiting = WaitingCanvas::Instance()) waiting->Hide();
}

}  // namespace

void PopupRateGame::OnAwake() {
    if (isDestroy) return;
    Init();
    // Close rather than Hide, because Hide plays the button sound. isShow starts out false, so a
    // fresh popup goes inactive here.
    if (!isShow) Close();
    if (engine::ui::Button* confirm = btnConfirm.Get()) confirm->onClick.Subscribe([this] { Hide(); }, this);
    if (engine::ui::Button* skip = btnSkip.Get()) skip->onClick.Subscribe([this] { Close(); }, this);
}

void PopupRateGame::Start() {
    // The copy of i in each lambda ties button 0 to one star and button 4 to five.
    for (int i = 0; i < static_cast<int>(listBtnStar.size()); ++i)
        if (engine::ui::Button* b = listBtnStar[static_cast<std::size_t>(i)].Get())
            b->onClick.Subscribe([this, i] { OnClickStar(i + 1); }, this);
    if (listSprStar.size() >= 2)
        for (const auto& img : listImgStar)
            if (engine::ui::Image* image = img.Get()) image->sprite = listSprStar[0];
    star = 0;
    SetShown(btnConfirm, false);
}

void PopupRateGame::Show() {
    isShow = true;
    gameObject()->SetActive(true);
}

engine::Routine PopupRateGame::IEShowAfterMatch() {
    co_await engine::WaitForSeconds(kShowDelaySeconds);
    // Instance() is read only after the delay, because the read may have to build the popup. The
    // routine is static and uses no popup member before that point.
    if (PopupRateGame* popup = Instance())
        popup->Show();
    else
        engine::Log::Warning("The rate popup could not be made; the offer is dropped");
}

void PopupRateGame::OnClickStar(int index) {
    star = index;
    if (listSprStar.size() >= 2) {
        // All stars are emptied before the first ones are filled, so that going from four to two
        // clears the third and fourth.
        for (const auto& img : listImgStar)
            if (engine::ui::Image* image = img.Get()) image->sprite = listSprStar[0];
        for (int i = 0; i < index && i < static_cast<int>(listImgStar.size()); ++i)
            if (engine::ui::Image* image = listImgStar[static_cast<std::size_t>(i)].Get())
                image->sprite = listSprStar[1];
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
    // Both buttons sit at the same spot on the card, so one has to go when the other appears.
    // Nothing in this class shows Skip again, so Confirm stays once a star has been chosen.
    SetShown(btnConfirm, true);
    SetShown(btnSkip, false);
}

void PopupRateGame::Hide() {
    if (star == 5) {
        // One request at a time: a second press while the store is asked changes nothing.
        if (!requesting_) StartCoroutine(RequestForReview());
    } else {
        Close();
    }
    if (IsDestroyed() || gameObject()->IsDestroyed()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

// Ends the popup after Skip, a low rating or a request. Clearing requesting_ here is what lets a
// later Confirm start a new request; a popup already destroyed is left untouched.
void PopupRateGame::Close() {
    if (IsDestroyed() || gameObject()->IsDestroyed()) return;
    isShow = false;
    requesting_ = false;
    gameObject()->SetActive(false);
}

// Requests first, then launches, awaiting the IsDone flag of each operation. requesting_ goes up
// at the start so that Hide refuses another press, and stays up until Close. A failure of either
// step is only logged, so the player just sees the popup close.
engine::Routine PopupRateGame::RequestForReview() {
    requesting_ = true;
    if (WaitingCanvas* waiting = WaitingCanvas::Instance()) waiting->Show("", nullptr, 15);
    ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    // The waits look through plain pointers: the operations live in this frame's locals.
    const ReviewOperation<ReviewInfo>* requestState = request.get();
    co_await engine::WaitUntil([requestState] { return requestState->IsDone; });
    if (request->Error != ReviewErrorCode::NoError) {
        engine::Log::Debug(std::string(ToString(request->Error)));
        // The overlay comes down before Close, because Close deactivates the object this routine
        // runs on. Each way out needs both calls, or the overlay or the requesting_ flag could be
        // left behind.
        HideWaiting();
        Close();
        co_return;
    }
    auto launch = manager.LaunchReviewFlow(request->Result);
    const ReviewOperation<ReviewLaunchResult>* launchState = launch.get();
    co_await engine::WaitUntil([launchState] { return launchState->IsDone; });
    // LaunchReviewFlow was given a reference to this Result, so it is emptied only once the launch
    // reports that it is done.
    request->Result = {};
    if (launch->Error != ReviewErrorCode::NoError) engine::Log::Debug(std::string(ToString(launch->Error)));
    HideWaiting();
    Close();
}

// --- the popup -----------------------------------------------------------------------------

void BuildPopupRateGame(engine::World& world, UiController& /*controller*/) {
    world.templates().Register("Popup/PopupRateGame", [](engine::World& w, engine::Transform* parent) {
        using namespace ui_art;
        engine::GameObject* root = w.CreateGameObject("PopupRateGame", parent);
        engine::ui::RectTransform::Ensure(root);
        root->AddComponent<engine::ui::Canvas>()->sortingOrder = kRateSortingOrder;
        AddImage(Fill(w, &root->transform(), "Dim"), {}, engine::Color{0.03f, 0.03f, 0.1f, 0.66f});

        auto* card = Element(w, &root->transform(), "Card", {0.5f, 0.5f}, {0, 0}, {940, 980});
        AddImage(card, PanelSprite("cream", 480, 360), engine::Color::White(), true);
        auto* header = Element(w, &card->transform(), "Header", {0.5f, 0}, {0, -50}, {600, 130});
        AddImage(header, PanelSprite("teal", 480, 130), engine::Color::White(), true)->raycastTarget = false;
        AddText(Fill(w, &header->transform(), "Title"), "RATE US", 72, engine::Color::White());

        // The mascot sits in the clear space between the heading and the question. It is turned
        // about its own centre (the head art faces +x; here it looks up), not about the top edge
        // it is anchored by, which would swing it over the heading.
        auto* mascot = Element(w, &card->transform(), "Worm", {0.5f, 0}, {0, 118}, {230, 230});
        auto* head = Element(w, &mascot->transform(), "Head", {0.5f, 0.5f}, {0, 0}, {230, 230});
        AddImage(head, Sprite("head:7:256"))->raycastTarget = false;
        head->transform().SetLocalZAngle(90);
        // One line each: the question fits the card at a size that reads, and the hint sits
        // under it, never under a second line of it.
        engine::ui::Text* question = AddText(Element(w, &card->transform(), "Question", {0.5f, 0}, {0, 370}, {860, 90}),
                                             "Enjoying Wriggle Arena?", 64, kInk);
        question->wrap = false;
        question->bestFit = true;
        question->minFontSize = 40;
        engine::ui::Text* hint = AddText(Element(w, &card->transform(), "Hint", {0.5f, 0}, {0, 466}, {860, 70}),
                                         "Tap a star to rate the game", 46, kMuted, false);
        hint->wrap = false;
        hint->bestFit = true;
        hint->minFontSize = 30;

        auto* popup = root->AddComponent<PopupRateGame>();
        popup->listSprStar = {menus_art::StarSprite(false), menus_art::StarSprite(true)};
        // The offsets are -330, -165, 0, 165 and 330; with stars 160 wide that leaves 5 pixels
        // between neighbours. Picture and button are appended together, so one index names the
        // same star in both lists.
        for (int i = 0; i < kStars; ++i) {
            auto* starRect = Element(w, &card->transform(), "Star" + std::to_string(i + 1), {0.5f, 0},
                                     {static_cast<float>(i - 2) * 165.0f, 570}, {160, 160});
            popup->listImgStar.push_back(AddImage(starRect, popup->listSprStar[0]));
            popup->listBtnStar.push_back(starRect->gameObject()->AddComponent<engine::ui::Button>());
        }

        auto* confirm = Element(w, &card->transform(), "Confirm", {0.5f, 1}, {0, -60}, {460, 140});
        AddImage(confirm, ButtonSprite("green", 400, 130), engine::Color::White(), true);
        AddText(Element(w, &confirm->transform(), "Label", {0.5f, 0.5f}, {0, -6}, {420, 100}), "CONFIRM", 62,
                engine::Color::White());
        popup->btnConfirm = confirm->gameObject()->AddComponent<engine::ui::Button>();

        // Lies exactly over Confirm; Start and OnClickStar keep one of the two hidden.
        auto* skip = Element(w, &card->transform(), "Skip", {0.5f, 1}, {0, -60}, {460, 140});
        AddImage(skip, ButtonSprite("grey", 400, 130), engine::Color::White(), true);
        AddText(Element(w, &skip->transform(), "Label", {0.5f, 0.5f}, {0, -6}, {420, 100}), "SKIP", 62,
                engine::Color::White());
        popup->btnSkip = skip->gameObject()->AddComponent<engine::ui::Button>();
        return root;
    });
}

}  // namespace game

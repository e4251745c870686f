#pragma once
// PopupRateGame: after a match, once per installation, the result screens ask the player to rate
// the game with one to five stars. Five stars start the store's in-app review (the waiting
// overlay covers the request); fewer stars, or Skip, just close the popup. Nothing about the
// rating is stored, and the stars chosen stay when the popup is shown again in the same run.
//
//   PopupRateGame::Instance()->Show();
//
// A shared single instance: the first Instance() read builds the template "Popup/PopupRateGame"
// (registered by BuildPopupRateGame), kept across scene loads, on a canvas of its own above the
// screens.

#include <vector>

#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/core/singleton.h"

namespace engine {
class World;
}

namespace game {

class UiController;

class PopupRateGame : public Singleton<PopupRateGame> {
public:
    static constexpr SingletonAttribute singletonAttribute{"Popup/PopupRateGame", true};

    // Hidden at creation (silently); Confirm → Hide, Skip → closes at once without a sound.
    void OnAwake() override;
    // Star buttons bound, every star empty, no choice, Confirm hidden.
    void Start() override;

    void Show();
    // `index` stars (1..5) chosen: the first `index` fill; Confirm replaces Skip.
    void OnClickStar(int index);
    // Confirm: five stars ask for the review, fewer close the popup.
    void Hide();

    // The result screens' offer, run on the screen itself: 0.3 s later the popup shows. The
    // screen closing first ends the routine, so the popup never appears for that offer.
    //   if (results::ShowRewardOrScheduleRate()) StartCoroutine(PopupRateGame::IEShowAfterMatch());
    static engine::Routine IEShowAfterMatch();
    static constexpr float kShowDelaySeconds = 0.3f;

    bool IsShow() const { return isShow; }
    // Whether a review request is under way.
    bool IsRequestingReview() const { return requesting_; }

    engine::Handle<engine::ui::Button> btnConfirm;
    engine::Handle<engine::ui::Button> btnSkip;
    std::vector<engine::Handle<engine::ui::Button>> listBtnStar;
    std::vector<engine::Handle<engine::ui::Image>> listImgStar;
    std::vector<engine::Sprite> listSprStar;  // 0: empty, 1: full
    int star = 0;

private:
    engine::Routine RequestForReview();
    void Close();

    bool isShow = false;
    bool requesting_ = false;
};

inline constexpr int kRateSortingOrder = 40;

// Registers the popup's template (the popup is made on first use).
void BuildPopupRateGame(engine::World& world, UiController& controller);

}  // namespace game

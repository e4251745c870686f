#pragma once
// WaitingCanvas: the overlay that covers the screen while something is asked of a service (a
// rewarded ad being requested, the in-app review). It hides itself after its time-out.
//
//   WaitingCanvas::Instance()->Show("", nullptr, 15);   // every caller in the game
//   WaitingCanvas::Instance()->Hide();                  // the answer came
//
// Show cancels a time-out still pending from an earlier Show; Hide cancels it too, so the
// time-out action of a hidden overlay never runs. The time-out counts real seconds (an ad may
// pause the game's clock). A Singleton service built from "Popup/WaitingCanvas"
// (RegisterWaitingCanvasTemplate), kept across scene loads:
//
//   WaitingCanvas          (Canvas above the screens)
//     Dim                  darkens and blocks the screen
//     Spinner              turns while shown
//     Text                 the message

#include <functional>
#include <string_view>

#include "engine/object.h"
#include "engine/timer.h"
#include "engine/ui/text.h"
#include "game/core/singleton.h"

namespace engine {
class World;
}

namespace game {

class WaitingCanvas : public Singleton<WaitingCanvas> {
public:
    static constexpr SingletonAttribute singletonAttribute{"Popup/WaitingCanvas", true};

    void OnAwake() override;
    void OnDestroy() override;
    void Show(std::string_view txt, std::function<void()> timeoutAction, float timeout);
    void Hide();

    bool IsShow() const { return isShow; }
    bool HasPendingTimeout() const { return timeOutDisposable.IsActive(); }

    engine::Handle<engine::ui::Text> text;
    // The pending time-out timer (inactive when none).
    engine::TimerHandle timeOutDisposable;

private:
    bool isShow = false;
};

// Sorting order of the overlay's canvas: above the screens, under the message dialog.
inline constexpr int kWaitingSortingOrder = 50;

void RegisterWaitingCanvasTemplate(engine::World& world);

}  // namespace game

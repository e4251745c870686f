/*
 * Shows a message and a spinner over a dimmed screen until Hide is called or the time-out runs
 * out. Show and Hide share one timer handle and both cancel it, so at most one time-out is
 * pending. The registered template builds the overlay when it is asked for.
 */
#include "game/ui/waiting_canvas.h"

#include <string>

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "game/hud/ui_art.h"
#include "game/ui/ui_widgets.h"

namespace game {

void WaitingCanvas::OnAwake() {
    if (isDestroy) return;
    Init();
    if (!isShow) Hide();
}

void WaitingCanvas::OnDestroy() {
    // The pending time-out captures this, so it is cancelled before the base class does its part.
    timeOutDisposable.Cancel();
    Singleton<WaitingCanvas>::OnDestroy();
}

// A second Show replaces the message and the timer, and the first call's timeoutAction never runs.
void WaitingCanvas::Show(std::string_view txt, std::function<void()> timeoutAction, float timeout) {
    isShow = true;
    timeOutDisposable.Cancel();
    if (engine::ui::Text* label = text.Get()) label->text = std::string(txt);
    gameObject()->SetActive(true);
    // Written as a negated test so that NaN is caught as well as negatives; 0 is accepted.
    if (!(timeout >= 0)) {
        engine::Log::Warning("The waiting overlay was given no usable time-out; it hides after 15 s");
        timeout = 15;
    }
    timeOutDisposable = world().timers().After(
        timeout,
        [this, action = std::move(timeoutAction)] {
            // Hiding first lets the action call Show again without its overlay being hidden
            // afterwards.
            Hide();
            if (action) action();
        },
        this, engine::TimerClock::Real);
}

void WaitingCanvas::Hide() {
    if (IsDestroyed() || gameObject()->IsDestroyed()) return;
    gameObject()->SetActive(false);
    isShow = false;
    timeOutDisposable.Cancel();
}

void RegisterWaitingCanvasTemplate(engine::World& world) {
    world.templates().Register("Popup/WaitingCanvas", [](engine::World& w, engine::Transform* parent) {
        using namespace ui_art;
        engine::GameObject* root = w.CreateGameObject("WaitingCanvas", parent);
        engine::ui::RectTransform::Ensure(root);
        root->AddComponent<engine::ui::Canvas>()->sortingOrder = kWaitingSortingOrder;
        AddImage(Fill(w, &root->transform(), "Dim"), {}, engine::Color{0.03f, 0.03f, 0.1f, 0.55f});
        auto* spinner = Element(w, &root->transform(), "Spinner", {0.5f, 0.5f}, {0, -40}, {170, 170});
        AddImage(spinner, Sprite("icon:retry:192"))->raycastTarget = false;
        spinner->gameObject()->AddComponent<UiSpinner>();
        engine::ui::Text* label = AddText(Element(w, &root->transform(), "Text", {0.5f, 0.5f}, {0, 110}, {900, 90}), "",
                                          48, engine::Color::White());
        root->AddComponent<WaitingCanvas>()->text = label;
        return root;
    });
}

}  // namespace game

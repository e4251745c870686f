#pragma once
// UICanvas: the base of every screen and popup. Screens live, hidden or shown, in the start scene
// for the whole run; there is no navigation stack. Show(true) activates the panel and (with
// isAutoSetSortingLayer) moves it to the last sibling place so it draws above its siblings;
// Show(false) deactivates it, or destroys it when isDisableWhenClosed is off and
// isDestroyWhenClosed on. One-shot callbacks can be queued for the next show and the next hide:
// each show (hide) pops and runs only the callback pushed last.
//
//   screen->SetActionClose([this] { uiMainLobby->Show(true, true); });
//   screen->Show(true, true);
//
// UICanvasPopup: a screen whose background button (btnBG) closes it.
//
// Every screen is a focus scope for the keyboard and a controller (engine/ui/focus_navigator.h):
// shown on top, it gets the focus ring. It focuses `defaultFocus` when it opens (else its biggest
// control), and Escape / B presses `backButton` when the screen names one (nothing while it is
// hidden or greyed), else runs OnBackPressed — unless `backCloses` is off (the lobby: there is
// nothing behind it; a reward popup: taking the reward is the way out).

#include <functional>
#include <memory>
#include <stack>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace game {

class UICanvas : public engine::Component, public engine::ui::FocusScope {
public:
    using Action = std::function<void()>;

    UICanvas() = default;

    // Runs the creation hook once, when the panel's object first becomes live.
    void Awake() override;
    // The creation hook: nothing in the base.
    virtual void OnCreate() {}

    // Shows or hides the panel. `isHideMain` is accepted for every screen and changes nothing.
    virtual void Show(bool _isShown, bool isHideMain);
    // The close operation of the screen's close or back buttons.
    virtual void OnBackPressed();

    bool IsShow() const { return isShow; }
    // Queue a one-shot callback for the next show / hide; an empty callback is ignored.
    void SetActionOpen(Action _action);
    void SetActionClose(Action _action);

    // The panel's rectangle (added when the object has none).
    engine::ui::RectTransform* Rect();
    std::stack<Action>& actionOpen();
    std::stack<Action>& actionClose();

    bool isDestroyWhenClosed = false;
    bool isDisableWhenClosed = true;
    bool isAutoSetSortingLayer = true;

    // --- keyboard and controller ---
    engine::Handle<engine::ui::Selectable> defaultFocus;
    engine::Handle<engine::ui::Button> backButton;
    bool backCloses = true;
    engine::ui::Selectable* DefaultFocus() override { return defaultFocus.Get(); }
    bool OnNavigateBack() override;

protected:
    bool isShow = false;

private:
    engine::Handle<engine::ui::RectTransform> _rect;
    std::unique_ptr<std::stack<Action>> _actionOpen;
    std::unique_ptr<std::stack<Action>> _actionClose;
};

class UICanvasPopup : public UICanvas {
public:
    // Binds OnClickBG to btnBG.
    void OnCreate() override;
    void OnClickBG();

    engine::Handle<engine::ui::Button> btnBG;
};

}  // namespace game

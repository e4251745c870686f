#include "game/ui/ui_canvas.h"

#include "engine/world.h"

namespace game {

void UICanvas::Awake() { OnCreate(); }

engine::ui::RectTransform* UICanvas::Rect() {
    // Looked up again whenever the cached handle is empty.
    if (!_rect) _rect = engine::ui::RectTransform::Ensure(gameObject());
    return _rect.Get();
}

std::stack<UICanvas::Action>& UICanvas::actionOpen() {
    if (!_actionOpen) _actionOpen = std::make_unique<std::stack<Action>>();
    return *_actionOpen;
}

std::stack<UICanvas::Action>& UICanvas::actionClose() {
    if (!_actionClose) _actionClose = std::make_unique<std::stack<Action>>();
    return *_actionClose;
}

void UICanvas::SetActionOpen(Action _action) {
    if (_action) actionOpen().push(std::move(_action));
}

void UICanvas::SetActionClose(Action _action) {
    if (_action) actionClose().push(std::move(_action));
}

namespace {
// Pops the top callback and runs it; popping first lets the callback queue another one.
void RunTop(std::stack<UICanvas::Action>& actions) {
    if (actions.empty()) return;
    UICanvas::Action action = std::move(actions.top());
    actions.pop();
    action();
}
}  // namespace

void UICanvas::Show(bool _isShown, bool /*isHideMain*/) {
    if (_isShown == isShow) {
        // Shown again: only come to the front.
        if (_isShown && isAutoSetSortingLayer) Rect()->transform().SetAsLastSibling();
        return;
    }
    // Set before the callback runs, so a callback that calls Show or IsShow already sees the new
    // state.
    isShow = _isShown;
    if (_isShown) {
        if (isAutoSetSortingLayer) Rect()->transform().SetAsLastSibling();
        gameObject()->SetActive(true);
        RunTop(actionOpen());
        return;
    }
    // The close callback runs while the panel is still active; on opening, activation comes first.
    RunTop(actionClose());
    if (isDisableWhenClosed)
        gameObject()->SetActive(false);
    else if (isDestroyWhenClosed)
        world().Destroy(gameObject());
    else
        gameObject()->SetActive(false);
}

void UICanvas::OnBackPressed() { Show(false, true); }

bool UICanvas::OnNavigateBack() {
    if (backButton) {
        // A named back button is the one way back: while it is hidden or greyed, Back waits too.
        engine::ui::Button* b = backButton.Get();
        if (!b || !b->isActiveAndEnabled() || !b->IsInteractable()) return false;
        b->Submit();  // what a tap on it does, sound and all
        return true;
    }
    if (!backCloses) return false;
    OnBackPressed();
    return true;
}

void UICanvasPopup::OnCreate() {
    if (engine::ui::Button* bg = btnBG.Get()) {
        bg->onClick.Subscribe([this] { OnClickBG(); }, this);
        bg->navigable = false;  // a backdrop: Back does what a tap on it does
    }
}

void UICanvasPopup::OnClickBG() { Show(false, true); }

}  // namespace game

/*
 * Builds and runs a one-message dialog. The registered template assembles the object tree and
 * hands the label and both buttons to the component, whose OnAwake then wires the buttons to Hide.
 * Show writes the text and activates the root object; Hide goes through Close, which deactivates
 * it again. isShow follows that active state and also tells OnAwake whether to start hidden.
 */
#include "game/ui/popup_dialog_canvas.h"

#include "engine/ui/canvas.h"
#include "engine/ui/focus_navigator.h"
#include "engine/world.h"
#include "game/audio_fx/sound_manager.h"
#include "game/hud/ui_art.h"

namespace game {

void PopupDialogCanvas::OnAwake() {
    // An instance marked isDestroy stops here, before it initialises or subscribes to the buttons.
    if (isDestroy) return;
    Init();
    // Hidden at creation without the button sound: nobody pressed anything yet.
    if (!isShow) Close(false);
    if (engine::ui::Button* close = btnClose.Get()) close->onClick.Subscribe([this] { Hide(); }, this);
    if (engine::ui::Button* ok = btnOk.Get()) ok->onClick.Subscribe([this] { Hide(); }, this);
}

void PopupDialogCanvas::Show(std::string_view txt) {
    // Set before SetActive, so that an OnAwake run by the activation finds isShow true and does
    // not close the dialog again.
    isShow = true;
    if (engine::ui::Text* label = text.Get()) label->text = std::string(txt);
    gameObject()->SetActive(true);
}

void PopupDialogCanvas::Hide() { Close(true); }

void PopupDialogCanvas::Close(bool withSound) {
    // Both the component and its object are checked, because a button or a caller may still reach
    // Hide while they are being torn down.
    if (IsDestroyed() || gameObject()->IsDestroyed()) return;
    gameObject()->SetActive(false);
    isShow = false;
    if (!withSound) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

void RegisterPopupDialogTemplate(engine::World& world) {
    // The key has to match the one in singletonAttribute. The factory captures nothing and works
    // on the world it is given.
    world.templates().Register("Popup/PopupDialogCanvas", [](engine::World& w, engine::Transform* parent) {
        using namespace ui_art;
        engine::GameObject* root = w.CreateGameObject("PopupDialogCanvas", parent);
        engine::ui::RectTransform::Ensure(root);
        root->AddComponent<engine::ui::Canvas>()->sortingOrder = kDialogSortingOrder;
        AddImage(Fill(w, &root->transform(), "Dim"), {}, engine::Color{0.03f, 0.03f, 0.1f, 0.62f});

        auto* panel = Element(w, &root->transform(), "Dialog", {0.5f, 0.5f}, {0, 0}, {860, 560});
        AddImage(panel, PanelSprite("cream", 480, 360), engine::Color::White(), true);
        auto* header = Element(w, &panel->transform(), "Header", {0.5f, 0}, {0, 30}, {640, 110});
        AddImage(header, PanelSprite("teal", 480, 120), engine::Color::White(), true)->raycastTarget = false;
        AddText(Fill(w, &header->transform(), "Title"), "Oops!", 64, engine::Color::White());
        engine::ui::Text* message = AddText(Element(w, &panel->transform(), "Text", {0.5f, 0.5f}, {0, -10}, {760, 160}),
                                            "", 60, engine::Color::FromRGBA8(0x1E, 0x1B, 0x3A));
        // The text starts at size 60 and may shrink to 28, so longer messages still fit the 760 by
        // 160 box.
        message->bestFit = true;
        message->minFontSize = 28;

        auto* close = Element(w, &panel->transform(), "Close", {1, 0}, {30, -30}, {120, 120});
        AddImage(close, Sprite("iconbutton:red:close:128"));
        auto* closeButton = close->gameObject()->AddComponent<engine::ui::Button>();

        auto* ok = Element(w, &panel->transform(), "Ok", {0.5f, 1}, {0, -50}, {360, 120});
        AddImage(ok, ButtonSprite("green", 280, 104), engine::Color::White(), true);
        AddText(Fill(w, &ok->transform(), "Label"), "OK", 56, engine::Color::White());
        auto* okButton = ok->gameObject()->AddComponent<engine::ui::Button>();

        auto* dialog = root->AddComponent<PopupDialogCanvas>();
        dialog->text = message;
        dialog->btnClose = closeButton;
        dialog->btnOk = okButton;
        // Keys and controllers: OK first; Back presses the close button.
        auto* scope = root->AddComponent<engine::ui::NavigationScope>();
        scope->defaultSelectable = okButton;
        scope->backButton = closeButton;
        return root;
    });
}

}  // namespace game

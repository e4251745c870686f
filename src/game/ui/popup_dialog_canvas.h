#pragma once
// PopupDialogCanvas: the message dialog ("No Video!", "No Internet!", "Not Enough Key", ...). It
// stays until the player presses its close button; nothing hides it by itself.
//
//   PopupDialogCanvas::Instance()->Show("No Video!");
//
// A Singleton service: the first Instance() builds the template "Popup/PopupDialogCanvas"
// (RegisterPopupDialogTemplate) and keeps it across scene loads. Layout of the template:
//
//   PopupDialogCanvas      (Canvas above the screens; the dialog)
//     Dim                  darkens and blocks the screen behind
//     Dialog               the panel
//       Title, Text        the heading and the message
//       Close              the round close button (Hide)
//       Ok                 the wide button under the message (Hide)

#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/core/singleton.h"

namespace engine {
class World;
}

namespace game {

class PopupDialogCanvas : public Singleton<PopupDialogCanvas> {
public:
    static constexpr SingletonAttribute singletonAttribute{"Popup/PopupDialogCanvas", true};

    void OnAwake() override;
    // Shows the message and the dialog.
    void Show(std::string_view txt);
    // Closes the dialog (with the button sound); nothing when its object is gone.
    void Hide();

    bool IsShow() const { return isShow; }

    engine::Handle<engine::ui::Text> text;
    engine::Handle<engine::ui::Button> btnClose;
    // A second way to close: the wide button under the message.
    engine::Handle<engine::ui::Button> btnOk;

private:
    void Close(bool withSound);
    bool isShow = false;
};

// Sorting order of the dialog's canvas: above the screens and the waiting overlay.
inline constexpr int kDialogSortingOrder = 60;

void RegisterPopupDialogTemplate(engine::World& world);

}  // namespace game

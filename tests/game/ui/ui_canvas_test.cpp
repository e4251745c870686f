// The screen base: showing and hiding, sibling order, the one-shot callback stacks, the close
// flags, the popup's background button and the controller's covers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/ui/ui_canvas.h"
#include "game/ui/ui_controller.h"

namespace {

// Records every Show it gets, then does what the base does.
class RecordingScreen : public game::UICanvas {
public:
    // Logs the request before the base class handles it, so calls that the base then ignores are
    // recorded too.
    void Show(bool shown, bool hideMain) override {
        calls.push_back(shown);
        UICanvas::Show(shown, hideMain);
    }
    std::vector<bool> calls;
};

// Three hidden sibling screens under one parent, created in the order A, B, C. The constructor
// body runs after the members are initialised, so the store declared further down already exists
// when Prefs receives it.
struct Screens : ::testing::Test {
    Screens() {
        engine::Prefs::SetStore(store.get());
        parent = world.CreateGameObject("Canvas");
        for (const char* name : {"A", "B", "C"}) {
            engine::GameObject* o = world.CreateGameObject(name, &parent->transform());
            screens.push_back(o->AddComponent<RecordingScreen>());
            o->SetActive(false);
        }
    }
    // The destructor body runs before the members are destroyed, so Prefs lets go of the store
    // before its memory is released.
    ~Screens() override { engine::Prefs::SetStore(nullptr); }
    // Names the parent's children in sibling order. The last name is the screen in front.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (engine::Transform* child : parent->transform().children()) names.push_back(child->gameObject()->name);
        return names;
    }

    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
    engine::LogCapture log;
    engine::World world;
    engine::GameObject* parent = nullptr;
    std::vector<RecordingScreen*> screens;
};

TEST_F(Screens, ShowingBringsToTheFrontAndRunsOnlyTheLastPushedOpenCallback) {
    std::vector<std::string> ran;
    RecordingScreen* a = screens[0];
    // Callbacks form a stack: the last one pushed runs first, and one opening takes one entry.
    // After the first Show below, "second" has run and "first" is still waiting.
    a->SetActionOpen([&] { ran.push_back("first"); });
    a->SetActionOpen([&] { ran.push_back("second"); });
    a->SetActionOpen(nullptr);  // ignored

    a->Show(true, true);
    EXPECT_TRUE(a->IsShow());
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(ran, std::vector<std::string>{"second"});

    screens[1]->Show(true, true);
    EXPECT_EQ(Order(), (std::vector<std::string>{"C", "A", "B"}));
    // Shown again: to the front, nothing popped, nothing run.
    a->Show(true, true);
    EXPECT_EQ(Order(), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    // One entry is left because showing a screen that is already open does not count as an
    // opening. It just moves the screen to the front.
    EXPECT_EQ(a->actionOpen().size(), 1u);

    // Hiding first makes the next Show a real opening again, so it takes the remaining callback
    // and leaves the stack empty.
    a->Show(false, true);
    a->Show(true, true);
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(a->actionOpen().empty());
}

TEST_F(Screens, HidingRunsOneCloseCallbackAndHidingAHiddenScreenRunsNone) {
    int closed = 0;
    RecordingScreen* b = screens[1];
    b->SetActionClose([&] { ++closed; });
    // The base ignores this call, so the close callback stays queued for the real close later on.
    b->Show(false, true);  // already hidden
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(b->actionClose().size(), 1u);
    b->Show(true, true);
    b->OnBackPressed();  // the close operation goes through the (virtual) Show
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(b->IsShow());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    // The first false is the ignored hide, which the recorder still logs. The last one comes from
    // OnBackPressed and shows that it closes through the overridden Show.
    EXPECT_EQ(b->calls, (std::vector<bool>{false, true, false}));
}

TEST_F(Screens, WithoutAutoSortingAShownScreenKeepsItsPlace) {
    screens[0]->isAutoSetSortingLayer = false;
    screens[0]->Show(true, true);
    // The second call covers showing an open screen again, which with auto sorting on would move
    // it to the front as well.
    screens[0]->Show(true, true);
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(Screens, CloseFlagsDecideBetweenDeactivatingAndDestroying) {
    struct Case {
        bool disable, destroy, destroyed;
    };
    // The full truth table of the two flags. Destruction needs destroy without disable: when both
    // are set, disable wins, and with neither set the screen is still deactivated.
    for (Case c :
         {Case{true, true, false}, Case{true, false, false}, Case{false, true, true}, Case{false, false, false}}) {
        engine::GameObject* o = world.CreateGameObject("Panel", &parent->transform());
        auto* screen = o->AddComponent<game::UICanvas>();
        screen->isDisableWhenClosed = c.disable;
        screen->isDestroyWhenClosed = c.destroy;
        // The handle turns null once its object is destroyed, so it can be tested after the frame
        // where the raw pointer could not.
        engine::Handle<engine::GameObject> handle = o;
        screen->Show(true, true);
        screen->Show(false, true);
        // One frame runs before the handle is read, so a destruction carried out at the end of a
        // frame is counted too.
        world.Frame(1.0 / 60);
        EXPECT_EQ(!handle, c.destroyed) << "disable " << c.disable << ", destroy " << c.destroy;
        if (handle) {
            EXPECT_FALSE(handle.Get()->activeSelf());
        }
    }
}

TEST_F(Screens, APopupClosesFromItsBackground) {
    engine::GameObject* o = world.CreateGameObject("Popup", &parent->transform());
    // Deactivated before the popup component is added, so btnBG can be assigned before the object
    // first goes live. Its creation hook would otherwise run with no button to bind.
    o->SetActive(false);
    engine::GameObject* bg = world.CreateGameObject("BG", &o->transform());
    auto* button = bg->AddComponent<engine::ui::Button>();
    auto* popup = o->AddComponent<game::UICanvasPopup>();
    popup->btnBG = button;
    popup->Show(true, true);  // first live: the creation hook binds the background
    ASSERT_TRUE(popup->IsShow());
    button->onClick.Invoke();
    EXPECT_FALSE(popup->IsShow());
    EXPECT_FALSE(o->activeSelf());
}

TEST(UiControllerScreens, CoversAndHandAreSwitchedByTheController) {
    auto store = engine::MakeMemorySettingsStore();
    engine::Prefs::SetStore(store.get());
    {
        // The world lives in an inner block so that it is destroyed while the settings store is
        // still attached. Prefs is detached after that.
        engine::World world;
        engine::GameObject* stick = world.CreateGameObject("Movement");
        game::UiController* ui = game::CreateUiController(world, stick);
        ASSERT_NE(ui->Loading.Get(), nullptr);
        EXPECT_FALSE(ui->Loading.Get()->activeSelf()) << "the loading cover starts hidden";
        EXPECT_FALSE(ui->ObjTutHand.Get()->activeSelf());
        EXPECT_EQ(ui->ObjJoyStick.Get(), stick);
        ui->OpenLoading(true);
        EXPECT_TRUE(ui->Loading.Get()->activeSelf());
        // Sibling indices start at 0, so the front-most of five children has index 4. Opening the
        // cover must move it to that last place.
        EXPECT_EQ(ui->Loading.Get()->transform().GetSiblingIndex(), static_cast<int>(ui->transform().childCount()) - 1)
            << "the cover draws over the other screens";
        ui->OpenLoading(false);
        EXPECT_FALSE(ui->Loading.Get()->activeSelf());
        ui->ActiveTutHand(true);
        EXPECT_TRUE(ui->ObjTutHand.Get()->activeSelf());
        ui->ActiveTutHand(false);
        EXPECT_FALSE(ui->ObjTutHand.Get()->activeSelf());
    }
    engine::Prefs::SetStore(nullptr);
}

}  // namespace

// Menus with keys and a controller: where the focus goes, what presses it, which screen is on
// top, when the ring shows, and when the navigator keeps its hands off the keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/focus_navigator.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_test_util.h"

namespace {

using engine::Key;
using engine::PadButton;
using engine::Rect;
using engine::Vec2;
using ui_test::UiFixture;
namespace ui = engine::ui;
using ui::FocusNavigator;
using ui::NavDirection;

// A screen of nine buttons in a 3 x 3 grid (b0 top-left, b8 bottom-right), its scope on the
// canvas; b4 is the default.
class FocusTest : public UiFixture {
protected:
    FocusTest() {
        canvas = MakeCanvas();
        scope = canvas->AddComponent<ui::NavigationScope>();
        for (int i = 0; i < 9; ++i) {
            Rect r{100.0f + static_cast<float>(i % 3) * 300, 300.0f + static_cast<float>(i / 3) * 400, 200, 200};
            std::string name = "b" + std::to_string(i);
            auto* b = Panel(canvas, name.c_str(), r)->gameObject()->AddComponent<ui::Button>();
            b->onClick.Subscribe([this, i] { clicked.push_back(i); }, this);
            buttons.push_back(b);
        }
        scope->defaultSelectable = buttons[4];
        Step();
    }
    void Key(engine::Key k) {
        engine::Input::SetKey(k, true);
        Step();
        engine::Input::SetKey(k, false);
        Step();
    }
    void Pad(PadButton b) {
        engine::Input::SetPadButton(b, true);
        Step();
        engine::Input::SetPadButton(b, false);
        Step();
    }
    int FocusedIndex() const {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (FocusNavigator::Focused() == buttons[i]) return static_cast<int>(i);
        return -1;
    }

    engine::GameObject* canvas = nullptr;
    ui::NavigationScope* scope = nullptr;
    std::vector<ui::Button*> buttons;
    std::vector<int> clicked;
};

TEST_F(FocusTest, ArrowsGoToTheNearestControlThatWayAndWrapAtTheEdges) {
    struct Case {
        int from;
        NavDirection direction;
        int to;
    };
    const Case cases[] = {
        {4, NavDirection::Up, 1},    {4, NavDirection::Down, 7},  {4, NavDirection::Left, 3},
        {4, NavDirection::Right, 5}, {2, NavDirection::Right, 0}, {0, NavDirection::Left, 2},  // rows wrap
        {1, NavDirection::Up, 7},    {6, NavDirection::Down, 0},                               // columns wrap
    };
    FocusNavigator::View view = FocusNavigator::Look(world);
    ASSERT_EQ(view.scope, scope);
    ASSERT_EQ(view.candidates.size(), 9u);
    for (const Case& c : cases)
        EXPECT_EQ(FocusNavigator::Neighbour(view, buttons[static_cast<std::size_t>(c.from)], c.direction),
                  buttons[static_cast<std::size_t>(c.to)])
            << "from b" << c.from << " going " << static_cast<int>(c.direction);

    // Down from a tab goes to the nearer control just off its column rather than to one far
    // below in it (the settings panel: tabs above a column of switches, a wide button under them).
    for (ui::Button* b : buttons) b->gameObject()->SetActive(false);
    auto* tab = Panel(canvas, "tab", {100, 100, 280, 110})->gameObject()->AddComponent<ui::Button>();
    auto* sw = Panel(canvas, "switch", {730, 330, 200, 100})->gameObject()->AddComponent<ui::Button>();
    auto* wide = Panel(canvas, "wide", {260, 1330, 560, 150})->gameObject()->AddComponent<ui::Button>();
    FocusNavigator::View panel = FocusNavigator::Look(world);
    EXPECT_EQ(FocusNavigator::Neighbour(panel, tab, NavDirection::Down), sw);
    EXPECT_EQ(FocusNavigator::Neighbour(panel, sw, NavDirection::Down), wide);
    EXPECT_EQ(FocusNavigator::Neighbour(panel, wide, NavDirection::Up), sw);
    for (ui::Button* b : {tab, sw, wide}) b->gameObject()->SetActive(false);
    for (ui::Button* b : buttons) b->gameObject()->SetActive(true);

    // A control that names its neighbour overrides the spatial choice.
    buttons[0]->navRight = buttons[8];
    EXPECT_EQ(FocusNavigator::Neighbour(view, buttons[0], NavDirection::Right), buttons[8]);
}

TEST_F(FocusTest, TheFirstPressShowsTheRingOnTheDefaultAndTheNextOnesMoveIt) {
    EXPECT_FALSE(FocusNavigator::RingVisible());
    Key(Key::Down);
    EXPECT_TRUE(FocusNavigator::RingVisible());
    EXPECT_EQ(FocusedIndex(), 4);
    Key(Key::Down);
    EXPECT_EQ(FocusedIndex(), 7);
    Key(Key::D);  // WASD too
    EXPECT_EQ(FocusedIndex(), 8);
    Pad(PadButton::DPadUp);  // and the D-pad
    EXPECT_EQ(FocusedIndex(), 5);

    // A pointer pressing or the mouse moving hides the ring; the next key shows it where it was.
    Tap(1, {5, 5});
    EXPECT_FALSE(FocusNavigator::RingVisible());
    Key(Key::Left);
    EXPECT_TRUE(FocusNavigator::RingVisible());
    EXPECT_EQ(FocusedIndex(), 5);
    engine::Input::NoteMouseMotion();
    Step();
    EXPECT_FALSE(FocusNavigator::RingVisible());
    EXPECT_TRUE(clicked.empty());
}

TEST_F(FocusTest, TabAndTheShouldersWalkTheReadingOrderBothWaysAndWrap) {
    Key(Key::Tab);  // shows the ring on b4
    std::vector<int> seen;
    for (int i = 0; i < 9; ++i) {
        Key(Key::Tab);
        seen.push_back(FocusedIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{5, 6, 7, 8, 0, 1, 2, 3, 4}));
    engine::Input::SetKey(Key::Shift, true);
    Key(Key::Tab);
    engine::Input::SetKey(Key::Shift, false);
    EXPECT_EQ(FocusedIndex(), 3);
    Pad(PadButton::RightShoulder);
    EXPECT_EQ(FocusedIndex(), 4);
    Pad(PadButton::LeftShoulder);
    Pad(PadButton::LeftShoulder);
    EXPECT_EQ(FocusedIndex(), 2);
}

TEST_F(FocusTest, EnterAndAPressWhatIsFocusedAndGreyedControlsAreSkipped) {
    Key(Key::Enter);  // the default, even before the ring showed
    EXPECT_EQ(clicked, (std::vector<int>{4}));
    Key(Key::Left);
    buttons[4]->interactable = false;
    Key(Key::Right);
    EXPECT_EQ(FocusedIndex(), 5);  // the greyed b4 is passed over, along the row
    Pad(PadButton::A);
    EXPECT_EQ(clicked, (std::vector<int>{4, 5}));

    auto* toggle = Panel(canvas, "toggle", {100, 1500, 200, 100})->gameObject()->AddComponent<ui::Toggle>();
    FocusNavigator::SetFocus(toggle);
    Key(Key::Enter);
    EXPECT_TRUE(toggle->isOn());
    Pad(PadButton::A);
    EXPECT_FALSE(toggle->isOn());
}

// A popup over the grid: a full-screen dim (a full-screen button is a backdrop, never focused),
// its own scope and two buttons.
class PopupTest : public FocusTest {
protected:
    PopupTest() {
        popup = Box(canvas, "popup", {0, 0, 1080, 1920})->gameObject();
        auto* dim = Panel(popup, "dim", {0, 0, 1080, 1920})->gameObject()->AddComponent<ui::Button>();
        (void)dim;
        popupScope = popup->AddComponent<ui::NavigationScope>();
        ok = Panel(popup, "ok", {300, 900, 480, 160})->gameObject()->AddComponent<ui::Button>();
        close = Panel(popup, "close", {880, 600, 100, 100})->gameObject()->AddComponent<ui::Button>();
        close->onClick.Subscribe([this] { popup->SetActive(false); }, this);
        popupScope->backButton = close;
        popup->SetActive(false);
        Step();
    }
    engine::GameObject* popup = nullptr;
    ui::NavigationScope* popupScope = nullptr;
    ui::Button* ok = nullptr;
    ui::Button* close = nullptr;
};

TEST_F(PopupTest, APopupTakesTheFocusAndGivesTheOpenerItBackWhenItCloses) {
    Key(Key::Down);
    Key(Key::Right);  // b5 opens the popup, say
    ASSERT_EQ(FocusedIndex(), 5);
    popup->SetActive(true);
    Step();
    FocusNavigator::View view = FocusNavigator::Look(world);
    EXPECT_EQ(view.scope, popupScope);
    EXPECT_EQ(view.candidates, (std::vector<ui::Selectable*>{ok, close}));  // nothing under the dim
    EXPECT_EQ(FocusNavigator::Focused(), ok);  // its biggest control, with no default named
    EXPECT_TRUE(FocusNavigator::RingVisible());

    engine::Input::SetKey(Key::Escape, true);
    Step();
    EXPECT_TRUE(FocusNavigator::BackTakenThisFrame());
    engine::Input::SetKey(Key::Escape, false);
    Step();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(FocusNavigator::BackTakenThisFrame());
    EXPECT_EQ(FocusedIndex(), 5);

    // Shown again later, it starts from its default, not from where it was left.
    Key(Key::Down);
    popup->SetActive(true);
    Step();
    Key(Key::Down);
    EXPECT_EQ(FocusNavigator::Focused(), close);  // wraps from the bottom of the popup
    popup->SetActive(false);
    Step();
    popup->SetActive(true);
    Step();
    EXPECT_EQ(FocusNavigator::Focused(), ok);
    // The grid's own Back (none named) does nothing and leaves Escape to whoever reads it.
    popup->SetActive(false);
    Step();
    engine::Input::SetKey(Key::Escape, true);
    Step();
    EXPECT_FALSE(FocusNavigator::BackTakenThisFrame());
}

TEST_F(FocusTest, APanelOverPartOfTheViewHidesTheControlsUnderItAndIsTheScreenOnTop) {
    // A landscape window: the screens stand in a column, so a popup's dim covers only the column
    // (here the grid's middle column); what it covers cannot be pressed, so it cannot be focused.
    auto* dimmed = Box(canvas, "column", {0, 0, 1080, 1920})->gameObject();
    Panel(dimmed, "dim", {380, 0, 320, 1920});
    auto* popupScope = dimmed->AddComponent<ui::NavigationScope>();
    auto* ok = Panel(dimmed, "ok", {400, 1500, 280, 120})->gameObject()->AddComponent<ui::Button>();
    Step();
    FocusNavigator::View view = FocusNavigator::Look(world);
    EXPECT_EQ(view.scope, popupScope);
    EXPECT_EQ(view.candidates, (std::vector<ui::Selectable*>{buttons[0], buttons[2], buttons[3], buttons[5], buttons[6],
                                                             buttons[8], ok}));
}

TEST_F(FocusTest, WithoutAScreenOnTopOrWhileTypingTheKeysAreLeftAlone) {
    // Typing (or a control waiting for a key to bind): nothing moves, nothing is pressed.
    Key(Key::Down);
    ui::EventSystem::SetSelected(buttons[0]);
    Key(Key::Down);
    Key(Key::Enter);
    EXPECT_EQ(FocusedIndex(), 4);
    EXPECT_TRUE(clicked.empty());
    ui::EventSystem::SetSelected(nullptr);

    // No scope (a match being played): the ring hides and Enter presses nothing.
    scope->SetEnabled(false);
    Key(Key::Enter);
    Key(Key::Right);
    EXPECT_FALSE(FocusNavigator::RingVisible());
    EXPECT_TRUE(clicked.empty());
    // The scope back: the ring comes back on the control it had.
    scope->SetEnabled(true);
    Key(Key::Right);
    EXPECT_TRUE(FocusNavigator::RingVisible());
    EXPECT_EQ(FocusedIndex(), 4);
}

TEST_F(FocusTest, AHeldDirectionRepeatsAfterADelayAndTheStickCountsOncePerTilt) {
    Key(Key::Left);  // ring on b4
    engine::Input::SetKey(Key::Right, true);
    Step(0.05);
    EXPECT_EQ(FocusedIndex(), 5);
    for (int i = 0; i < 6; ++i) Step(0.05);  // 0.35 s held: still waiting
    EXPECT_EQ(FocusedIndex(), 5);
    for (int i = 0; i < 3; ++i) Step(0.05);  // past 0.4 s: it repeats
    EXPECT_EQ(FocusedIndex(), 3);
    for (int i = 0; i < 3; ++i) Step(0.05);  // every 0.12 s after that
    EXPECT_EQ(FocusedIndex(), 4);
    engine::Input::SetKey(Key::Right, false);
    Step();

    engine::Input::SetPadStick({0, -0.4f});  // inside the stick's rest: nothing
    Step();
    EXPECT_EQ(FocusedIndex(), 4);
    engine::Input::SetPadStick({0.1f, -0.9f});
    Step();
    EXPECT_EQ(FocusedIndex(), 7);
    engine::Input::SetPadStick({0, -0.35f});  // eased back, not to rest: still the same tilt
    Step();
    EXPECT_EQ(FocusedIndex(), 7);
    engine::Input::SetPadStick({0, 0});
    Step();
    engine::Input::SetPadStick({0, 0.9f});
    Step();
    EXPECT_EQ(FocusedIndex(), 4);
}

TEST_F(FocusTest, TheRingIsDrawnAroundTheFocusedControlOnlyWhileItShows) {
    engine::DrawList list;
    const engine::Affine2 identity{1, 0, 0, 1, 0, 0};
    FocusNavigator::DrawRing(world, list, identity, {});
    EXPECT_TRUE(list.vertices.empty());
    Key(Key::Up);  // b4 at 400, 700, 200 x 200
    FocusNavigator::DrawRing(world, list, identity, {});
    ASSERT_FALSE(list.vertices.empty());
    Rect box = Rect::MinMax(list.vertices[0].position, list.vertices[0].position);
    for (const engine::DrawVertex& v : list.vertices)
        box = Rect::MinMax({std::min(box.x, v.position.x), std::min(box.y, v.position.y)},
                           {std::max(box.xMax(), v.position.x), std::max(box.yMax(), v.position.y)});
    // Around the control, a little outside it, on every side.
    for (float gap : {400 - box.x, 700 - box.y, box.xMax() - 600, box.yMax() - 900}) {
        EXPECT_GT(gap, 4);
        EXPECT_LT(gap, 30);
    }
}

TEST_F(FocusTest, AScrollViewTurnsToThePageOfTheFocusedControl) {
    for (ui::Button* b : buttons) b->gameObject()->SetActive(false);
    ui::Image* viewport = Panel(canvas, "viewport", {40, 300, 1000, 400});
    ui::RectTransform* content = Box(viewport->gameObject(), "pages", {0, 0, 3000, 400});
    std::vector<ui::Button*> items;
    for (int i = 0; i < 6; ++i)  // two items a page, three pages
        items.push_back(Panel(content->gameObject(), "item", {100.0f + static_cast<float>(i) * 500, 100, 300, 200})
                            ->gameObject()
                            ->AddComponent<ui::Button>());
    auto* scroll = viewport->gameObject()->AddComponent<ui::ScrollRect>();
    scroll->content = content;
    scope->defaultSelectable = items[0];
    Step();
    ASSERT_EQ(FocusNavigator::Look(world).candidates.size(), 6u);  // the pages out of view count
    Key(Key::Right);
    Key(Key::Right);
    Key(Key::Right);
    EXPECT_EQ(FocusNavigator::Focused(), items[2]);
    EXPECT_EQ(scroll->currentPage(), 1);
    Key(Key::Left);
    EXPECT_EQ(scroll->currentPage(), 0);
}

TEST_F(FocusTest, AListWithNothingToPressTurnsItsPagesWithTheArrowsThenLetsTheFocusGo) {
    for (ui::Button* b : buttons) b->gameObject()->SetActive(false);
    ui::Image* viewport = Panel(canvas, "board", {90, 300, 900, 800});
    ui::RectTransform* rows = Box(viewport->gameObject(), "rows", {0, 0, 900, 2400});  // three pages
    auto* scroll = viewport->gameObject()->AddComponent<ui::ScrollRect>();
    scroll->axis = ui::ScrollAxis::Vertical;
    scroll->content = rows;
    auto* pager = viewport->gameObject()->AddComponent<ui::ScrollPager>();
    buttons[7]->gameObject()->SetActive(true);  // a button under the board
    scope->defaultSelectable = pager;
    Step();
    Key(Key::Down);  // the ring on the board
    ASSERT_EQ(FocusNavigator::Focused(), pager);
    Key(Key::Down);
    Key(Key::Down);
    EXPECT_EQ(scroll->currentPage(), 2);
    EXPECT_EQ(FocusNavigator::Focused(), pager);
    Key(Key::Down);  // past the last page: on to the button
    EXPECT_EQ(FocusNavigator::Focused(), buttons[7]);
    Key(Key::Up);
    Key(Key::Up);
    EXPECT_EQ(scroll->currentPage(), 1);
    Key(Key::Left);  // across the axis: the pager does not take it
    EXPECT_EQ(FocusNavigator::Focused(), buttons[7]);
}

}  // namespace

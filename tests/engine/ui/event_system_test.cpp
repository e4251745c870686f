// Pointers through the UI: what a click is, what blocks one, and what reaches the world.

#include <gtest/gtest.h>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_test_util.h"

namespace {

using engine::PointerPhase;
using engine::Vec2;
using ui_test::UiFixture;
namespace ui = engine::ui;

class EventSystemTest : public UiFixture {
protected:
    EventSystemTest() {
        canvas = MakeCanvas();
        button = Panel(canvas, "play", {100, 100, 200, 100})->gameObject()->AddComponent<ui::Button>();
        button->onClick.Subscribe([this] { ++clicks; });
    }
    engine::GameObject* canvas;
    ui::Button* button;
    int clicks = 0;
    const Vec2 inside{200, 150}, outside{600, 600};
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    Tap(1, inside);
    EXPECT_EQ(clicks, 1);

    Press(1, outside);  // pressed outside, released inside: no click
    Step();
    Release(1, inside);
    Step();
    EXPECT_EQ(clicks, 1);

    Press(1, inside);  // pressed inside, slid off and released outside: no click either
    Step();
    Move(1, outside);
    Step();
    EXPECT_TRUE(button->IsPressed());
    Release(1, outside);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());

    // ...or released over another element.
    Panel(canvas, "label", {400, 100, 200, 100});
    Press(1, inside);
    Step();
    Release(1, {500, 150});
    Step();
    EXPECT_EQ(clicks, 1);

    // Two fingers on it at once: each completes its own click.
    Press(1, inside);
    Press(2, inside + Vec2{10, 0});
    Step();
    Release(2, inside);
    Release(1, inside);
    Step();
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventSystemTest, NonInteractableCoveredOrBypassedButtonsGetNothing) {
    button->interactable = false;
    Tap(1, inside);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
    // It still covers the arena behind it.
    EXPECT_TRUE(ui::EventSystem::WorldPointerEvents().empty());
    button->interactable = true;

    // A group that is not interactable switches off every control under it.
    auto* group = canvas->AddComponent<ui::CanvasGroup>();
    group->interactable = false;
    Tap(1, inside);
    EXPECT_EQ(clicks, 0);
    group->interactable = true;

    // A panel over the button takes the press.
    ui::Image* cover = Panel(canvas, "popup", {0, 0, 1080, 1920}, {0, 0, 0, 0.5f});
    Tap(1, inside);
    EXPECT_EQ(clicks, 0);
    // A cover that lets pointers through (blocksRaycasts off), or is switched off, does not.
    auto* coverGroup = cover->gameObject()->AddComponent<ui::CanvasGroup>();
    coverGroup->blocksRaycasts = false;
    Tap(1, inside);
    EXPECT_EQ(clicks, 1);
    coverGroup->blocksRaycasts = true;
    cover->raycastTarget = false;
    Tap(1, inside);
    EXPECT_EQ(clicks, 2);
    cover->raycastTarget = true;
    cover->gameObject()->SetActive(false);
    Tap(1, inside);
    EXPECT_EQ(clicks, 3);
    // A hidden button itself catches nothing: the press goes to the world.
    button->gameObject()->SetActive(false);
    Press(1, inside);
    Step();
    EXPECT_EQ(ui::EventSystem::WorldPointerEvents().size(), 1u);
}

TEST_F(EventSystemTest, TopCanvasAndLaterSiblingsAreHitFirst) {
    ui::Image* below = Panel(canvas, "below", {0, 0, 500, 500});
    ui::Image* above = Panel(canvas, "above", {0, 0, 500, 500});
    EXPECT_EQ(ui::EventSystem::Raycast(world, {50, 50}), above);
    auto* popup = MakeCanvas(10, "popup");
    ui::Image* dialog = Panel(popup, "dialog", {0, 0, 100, 100});
    EXPECT_EQ(ui::EventSystem::Raycast(world, {50, 50}), dialog);
    popup->GetComponent<ui::Canvas>()->sortingOrder = -10;
    EXPECT_EQ(ui::EventSystem::Raycast(world, {50, 50}), above);
    above->transform().SetAsFirstSibling();
    EXPECT_EQ(ui::EventSystem::Raycast(world, {50, 50}), below);
    // A child outside its masked parent cannot be hit there.
    ui::Image* poking = Panel(below->gameObject(), "poking", {400, 0, 300, 100});
    EXPECT_EQ(ui::EventSystem::Raycast(world, {650, 50}), poking);
    below->gameObject()->AddComponent<ui::Mask>();
    EXPECT_EQ(ui::EventSystem::Raycast(world, {650, 50}), nullptr);
}

TEST_F(EventSystemTest, PointersOnNoUiGoToTheWorldForTheirWholeLife) {
    Press(3, outside);
    Press(4, inside);
    Step();
    ASSERT_EQ(ui::EventSystem::WorldPointerEvents().size(), 1u);
    EXPECT_EQ(ui::EventSystem::WorldPointerEvents()[0].id, 3);
    EXPECT_EQ(ui::EventSystem::WorldPointersDown(), (std::vector<int>{3}));
    EXPECT_TRUE(ui::EventSystem::IsPointerOverUI(4));

    // Dragged over the button, the world pointer stays the world's; the UI one stays the UI's.
    Move(3, inside);
    Move(4, outside);
    Step();
    ASSERT_EQ(ui::EventSystem::WorldPointerEvents().size(), 1u);
    EXPECT_EQ(ui::EventSystem::WorldPointerEvents()[0].phase, PointerPhase::Move);
    Release(3, inside);
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui::EventSystem::WorldPointerEvents()[0].phase, PointerPhase::Up);
    EXPECT_TRUE(ui::EventSystem::WorldPointersDown().empty());

    Step();  // a frame without input: nothing stale
    EXPECT_TRUE(ui::EventSystem::WorldPointerEvents().empty());
}

TEST_F(EventSystemTest, ToggleFlipsOnClickAndReportsEachChange) {
    auto* toggleGo = Panel(canvas, "music", {400, 100, 100, 100})->gameObject();
    auto* toggle = toggleGo->AddComponent<ui::Toggle>();
    ui::Image* check = Panel(toggleGo, "check", {10, 10, 80, 80});
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
    Tap(1, {450, 150});
    Tap(1, {450, 150});
    toggle->SetIsOn(true, false);  // quietly
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(toggle->isOn());
    Step();
    EXPECT_TRUE(check->enabled());
    toggle->SetIsOn(false);
    EXPECT_FALSE(check->enabled());
}

TEST_F(EventSystemTest, ButtonTintsItsGraphicByState) {
    auto* image = button->GetComponent<ui::Image>();
    Step();
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    Press(1, inside);
    Step();
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    Release(1, inside);
    button->interactable = false;
    Step();
    EXPECT_EQ(image->tint(), button->colors.disabledColor);
}

}  // namespace

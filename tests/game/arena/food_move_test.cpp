#include <functional>

#include "arena_test_world.h"

namespace arena_test {
namespace {

using engine::Vec3;

struct FoodMoveTest : ArenaWorld {
    // A piece 5 units right of the head, and the head's detector just large enough to hold it.
    FoodMoveTest() {
        PlaceHead({0, 0, 0}, 0);
        detector->GetComponent<engine::CircleCollider2D>()->SetRadius(5.5f);
        piece = food->Spawn({5, 0, 0}, 10, 0);
        move = piece->GetComponent<game::FoodMove>();
        Step(3);  // a fixed step delivers the contact
    }

    // The piece stays where it is for a few frames.
    void ExpectStill() {
        const Vec3 at = piece->transform().position();
        Step(5);
        EXPECT_FALSE(move->IsTrigger);
        EXPECT_FALSE(move->headTransform);
        EXPECT_EQ(piece->transform().position().x, at.x);
        EXPECT_EQ(piece->transform().position().y, at.y);
    }

    engine::GameObject* piece = nullptr;
    game::FoodMove* move = nullptr;
};

TEST_F(FoodMoveTest, FliesToTheHeadAndShrinks) {
    ASSERT_TRUE(move->IsTrigger);
    EXPECT_EQ(move->headTransform.Get(), head);

    const float before = DistanceXY(piece->transform().position(), head->transform().position());
    Step();
    const float after = DistanceXY(piece->transform().position(), head->transform().position());
    EXPECT_NEAR(before - after, move->velocity * static_cast<float>(kFrame), 1e-3f);
    EXPECT_LT(piece->transform().localScale().x, 1.0f);
    EXPECT_GE(piece->transform().localScale().x, game::FoodMove::kAttractedScale);

    Step(30);  // 0.5 s covers the 5 units
    EXPECT_LT(DistanceXY(piece->transform().position(), head->transform().position()), 1e-3f);
    EXPECT_FLOAT_EQ(piece->transform().localScale().x, game::FoodMove::kAttractedScale);
}

// The ways an attraction ends; in each the piece then stays where it is.
TEST_F(FoodMoveTest, StopsWhenTheAttractionEnds) {
    struct Case {
        const char* name;
        std::function<void(FoodMoveTest&)> end;
    };
    const Case cases[] = {
        {"the detector is switched off (contact ends)",
         [](FoodMoveTest& t) { t.detector->GetComponent<engine::CircleCollider2D>()->SetEnabled(false); }},
        {"another head's trigger passes over and away",
         [](FoodMoveTest& t) {
             engine::GameObject* other = t.world.CreateGameObject("OtherHead");
             other->layer = engine::Physics2D::NameToLayer("Head");
             other->transform().SetPosition(t.piece->transform().position());
             other->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
             t.Step(2);
             other->transform().SetPosition({-80, -80, 0});
         }},
        {"the head is no longer active", [](FoodMoveTest& t) { t.head->SetActive(false); }},
        {"the piece is recycled",
         [](FoodMoveTest& t) {
             t.piece->SetActive(false);
             t.piece->transform().SetPosition({50, 0, 0});  // out of every detector
             t.piece->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh attraction for each case.
        head->SetActive(true);
        detector->GetComponent<engine::CircleCollider2D>()->SetEnabled(true);
        PlaceHead({0, 0, 0}, 0);
        piece->transform().SetPosition({5, 0, 0});
        move->StopAttraction();
        detector->GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
        Step(2);
        detector->GetComponent<engine::CircleCollider2D>()->SetEnabled(true);
        Step(3);
        ASSERT_TRUE(move->IsTrigger);

        c.end(*this);
        Step(2);  // the contact's end reaches the piece at the next fixed step
        ExpectStill();
    }
}

}  // namespace
}  // namespace arena_test

// Deferred pictures: registered with a size and a drawing function, drawn the first time their
// pixels are asked for or when idle frames warm them, oldest registration first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace {

using engine::Image;
using engine::TextureId;
using engine::Textures;

// A picture of `w` x `h` whose first pixel's red says which picture it is.
Image Picture(int w, int h, std::uint8_t mark) {
    Image image(w, h);
    image.rgba[0] = mark;
    return image;
}

// Registers a deferred picture that counts its drawings and notes its mark in `order`.
TextureId Deferred(const std::string& name, int w, int h, std::uint8_t mark, int& draws, std::vector<int>& order) {
    return Textures::AddDeferred(name, w, h, [w, h, mark, &draws, &order] {
        ++draws;
        order.push_back(mark);
        return Picture(w, h, mark);
    });
}

// Clears whatever earlier tests left waiting, so counts below are this test's own.
void DrainWaiting() {
    while (Textures::WarmDeferred(std::chrono::hours(1)) > 0) {
    }
}

TEST(DeferredTextureTest, KnowsItsSizeAndDrawsOnceWhenItsPixelsAreAskedFor) {
    DrainWaiting();
    int draws = 0;
    std::vector<int> order;
    const TextureId id = Deferred("deferred:first-use", 30, 20, 7, draws, order);
    ASSERT_TRUE(id);
    EXPECT_TRUE(Textures::IsWaiting(id));
    EXPECT_EQ(Textures::WaitingCount(), 1u);
    EXPECT_EQ(Textures::Find("deferred:first-use"), id);
    ASSERT_TRUE(Textures::Size(id));
    EXPECT_EQ(*Textures::Size(id), (engine::TextureSize{30, 20}));

    // Sprites cut from it take its size without drawing it.
    const engine::Sprite whole = engine::Sprite::FromTexture(id);
    const engine::Sprite cell = engine::Sprite::FromTextureRect(id, 15, 0, 15, 10);
    EXPECT_EQ(whole.size, (engine::Vec2{30, 20}));
    EXPECT_FLOAT_EQ(cell.uvMin.x, 0.5f);
    EXPECT_FLOAT_EQ(cell.uvMax.y, 0.5f);
    EXPECT_EQ(draws, 0);

    const std::uint32_t version = Textures::Version(id);
    const Image* image = Textures::Get(id);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 30);
    EXPECT_EQ(image->rgba[0], 7);
    EXPECT_EQ(Textures::Get(id), image) << "drawn once, then kept";
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(Textures::IsWaiting(id));
    EXPECT_EQ(Textures::WaitingCount(), 0u);
    EXPECT_EQ(Textures::Version(id), version) << "a backend has seen no other pixels under this id";
    EXPECT_EQ(Textures::WarmDeferred(std::chrono::hours(1)), 0) << "nothing left to warm";
    Textures::Remove(id);
}

TEST(DeferredTextureTest, WarmingDrawsOldestFirstWithinItsBudgetAndSkipsWhatIsSettled) {
    DrainWaiting();
    int draws = 0;
    std::vector<int> order;
    std::vector<TextureId> ids;
    for (int i = 1; i <= 5; ++i)
        ids.push_back(Deferred("deferred:warm" + std::to_string(i), 8, 8, static_cast<std::uint8_t>(i), draws, order));
    Textures::Get(ids[1]);                        // shown before warming got to it
    Textures::Update(ids[2], Picture(4, 4, 99));  // replaced: its drawing is never needed
    Textures::Remove(ids[3]);                     // gone
    EXPECT_EQ(Textures::WaitingCount(), 2u);
    EXPECT_EQ(*Textures::Size(ids[2]), (engine::TextureSize{4, 4}));
    EXPECT_FALSE(Textures::Size(ids[3]));

    // A spent budget still draws one picture per call, so warming always moves on.
    EXPECT_EQ(Textures::WarmDeferred(std::chrono::nanoseconds(0)), 1);
    EXPECT_EQ(Textures::WarmDeferred(std::chrono::nanoseconds(0)), 1);
    EXPECT_EQ(Textures::WarmDeferred(std::chrono::nanoseconds(0)), 0);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 5}));
    EXPECT_EQ(draws, 3);
    EXPECT_EQ(Textures::Get(ids[2])->rgba[0], 99);

    // A generous budget draws everything waiting in one call.
    draws = 0;
    order.clear();
    const TextureId a = Deferred("deferred:warm-a", 8, 8, 10, draws, order);
    const TextureId b = Deferred("deferred:warm-b", 8, 8, 11, draws, order);
    EXPECT_EQ(Textures::WarmDeferred(std::chrono::hours(1)), 2);
    EXPECT_EQ(order, (std::vector<int>{10, 11}));
    for (TextureId id : {ids[0], ids[1], ids[2], ids[4], a, b}) Textures::Remove(id);
}

TEST(DeferredTextureTest, ADrawingThatRegistersMorePicturesIsSafe) {
    DrainWaiting();
    std::vector<TextureId> made;
    // Enough registrations inside the drawing to make the store grow under it.
    const TextureId outer = Textures::AddDeferred("deferred:outer", 16, 16, [&made] {
        for (int i = 0; i < 300; ++i) made.push_back(Textures::Add(Picture(1, 1, 1)));
        return Picture(16, 16, 42);
    });
    const Image* image = Textures::Get(outer);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->rgba[0], 42);
    EXPECT_EQ(made.size(), 300u);
    for (TextureId id : made) Textures::Remove(id);
    Textures::Remove(outer);
}

TEST(DeferredTextureTest, BadRegistrationsAndWrongSizesAreLogged) {
    DrainWaiting();
    engine::LogCapture log;
    struct Case {
        int width, height;
        bool withDrawing;
    };
    for (const Case& c : {Case{0, 10, true}, Case{10, -1, true}, Case{10, 10, false}}) {
        Textures::MakeImage make;
        if (c.withDrawing) make = [] { return Picture(10, 10, 1); };
        EXPECT_FALSE(Textures::AddDeferred("deferred:bad", c.width, c.height, make));
        EXPECT_FALSE(engine::Sprite::Deferred("deferred:bad", c.width, c.height, make).valid());
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "deferred:bad"), 6);
    EXPECT_FALSE(Textures::Find("deferred:bad"));
    EXPECT_EQ(Textures::WaitingCount(), 0u);

    // A drawing of another size than registered is logged and its real size wins.
    const engine::Sprite sprite = engine::Sprite::Deferred("deferred:liar", 10, 10, [] { return Picture(12, 6, 1); });
    EXPECT_EQ(sprite.size, (engine::Vec2{10, 10}));
    ASSERT_NE(Textures::Get(sprite.texture), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "deferred:liar"), 1);
    EXPECT_EQ(*Textures::Size(sprite.texture), (engine::TextureSize{12, 6}));
    Textures::Remove(sprite.texture);
}

}  // namespace

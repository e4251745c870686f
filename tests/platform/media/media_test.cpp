// Creatives from bytes: still and animated pictures within their caps, and the looping video
// decoder on its worker thread.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/files/test_temp_folder.h"
#include "platform/media/image_decode.h"
#include "platform/media/video_decoder.h"
#include "platform/media_fixtures.h"

namespace {

using namespace std::chrono_literals;

TEST(ImageDecode, StillAndAnimatedPicturesWithinTheirCaps) {
    platform::testing::TempFolder folder;
    ASSERT_TRUE(promo_test::WritePng(folder / "a.png", 64, 32, 10));
    const std::string png = promo_test::ReadAll(folder / "a.png");
    std::string error;
    const auto still = platform::DecodeImage(png, error);
    ASSERT_TRUE(still) << error;
    EXPECT_EQ(still->width, 64);
    EXPECT_EQ(still->height, 32);
    EXPECT_EQ(still->Pixel(0, 12)[0], 255);  // the white band, as R, G, B, A bytes
    EXPECT_EQ(still->Pixel(0, 12)[3], 255);

    const std::string gif = promo_test::MakeGif(32, 16, 4);
    const auto animation = platform::DecodeAnimation(gif, error);
    ASSERT_TRUE(animation) << error;
    ASSERT_EQ(animation->frames.size(), 4u);
    EXPECT_EQ(animation->delaysMs[0], 100);
    EXPECT_NE(animation->frames[0].rgba, animation->frames[1].rgba);

    // A small file may claim a huge picture: the caps refuse it before it is kept.
    EXPECT_FALSE(platform::DecodeImage(png, error, {.maxSide = 32}));
    EXPECT_NE(error.find("over the size allowed"), std::string::npos);
    EXPECT_FALSE(platform::DecodeAnimation(gif, error, {.maxFrames = 3}));
    for (std::string_view junk : {std::string_view{}, std::string_view{"GIF89a"}, std::string_view{"\x89PNG\r\n\x1a\n"}})
        EXPECT_FALSE(platform::DecodeImage(junk, error));
}

TEST(VideoDecoder, DecodesOnItsThreadScalesToTheBoxAndLoops) {
    platform::testing::TempFolder folder;
    ASSERT_TRUE(promo_test::WriteMp4(folder / "clip.mp4", 160, 96, 6));  // 0.6 s at 10 frames a second
    platform::VideoDecoder video;
    std::string error;
    ASSERT_TRUE(video.Open(folder / "clip.mp4", 80, 80, error)) << error;
    EXPECT_EQ(video.Width(), 80);
    EXPECT_EQ(video.Height(), 48);
    engine::Image frame;
    const auto end = std::chrono::steady_clock::now() + 5s;
    int taken = 0;
    while (std::chrono::steady_clock::now() < end && video.FramesDecoded() < 14) {
        if (video.TakeFrame(frame)) ++taken;
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(video.Prepared());
    EXPECT_GE(video.FramesDecoded(), 14);  // past the six frames of the file: it started over
    EXPECT_GT(taken, 2);
    EXPECT_EQ(frame.width, 80);
    EXPECT_EQ(frame.rgba.size(), 80u * 48u * 4u);
    video.Close();
    EXPECT_FALSE(video.IsOpen());

    std::ofstream(folder / "fake.mp4") << "not a video at all";
    EXPECT_FALSE(video.Open(folder / "fake.mp4", 80, 80, error));
    EXPECT_FALSE(video.Open(folder / "missing.mp4", 80, 80, error));
}

}  // namespace

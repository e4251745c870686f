// The arena flag's cloth: opaque where it covers the body, cut into a swallowtail at the free
// end, nothing at all for "no flag", and a logged blank for ids that do not exist.
#include <gtest/gtest.h>

#include "content/art/flag_banner.h"
#include "engine/log.h"

namespace {

// Fractions span the first to the last pixel, so 1.0 stays inside the picture. The cast rounds
// down: 0.99 across a width of 112 is 109.89, which reads column 109.
int AlphaAt(const engine::Image& img, float fx, float fy) {
    return img.Pixel(static_cast<int>(fx * static_cast<float>(img.width - 1)),
                     static_cast<int>(fy * static_cast<float>(img.height - 1)))[3];
}

// Starts at byte 3 and steps by 4, so it reads just the alpha of each RGBA pixel; colour left
// under zero alpha doesn't matter.
bool AllTransparent(const engine::Image& img) {
    for (std::size_t i = 3; i < img.rgba.size(); i += 4)
        if (img.rgba[i] != 0) return false;
    return true;
}

TEST(FlagBanner, IsOpaqueClothWithASwallowtailCutIntoItsFreeEnd) {
    for (int flag : {1, 57, 222, 399}) {
        const engine::Image img = content::art::FlagBanner(flag, 112, 64);
        ASSERT_EQ(img.width, 112);
        ASSERT_EQ(img.height, 64);
        EXPECT_EQ(AlphaAt(img, 0.25f, 0.5f), 255) << "flag " << flag << ": the cloth hides the body under it";
        EXPECT_EQ(AlphaAt(img, 0.75f, 0.3f), 255) << "flag " << flag;
        EXPECT_EQ(AlphaAt(img, 0.99f, 0.5f), 0) << "flag " << flag << ": the notch at the free end";
        EXPECT_GT(AlphaAt(img, 0.93f, 0.05f), 0) << "flag " << flag << ": the swallowtail's points";
        // The cloth runs to the picture's long edges, so the trail's smooth edges are the cloth's.
        EXPECT_EQ(AlphaAt(img, 0.5f, 0.0f), 255) << "flag " << flag;
        EXPECT_EQ(AlphaAt(img, 0.5f, 1.0f), 255) << "flag " << flag;
    }
}

TEST(FlagBanner, NoFlagAndUnknownIdsGiveATransparentPicture) {
    EXPECT_TRUE(AllTransparent(content::art::FlagBanner(0, 112, 64)));
    for (int bad : {-1, 400}) {
        // A fresh capture for each id, so a message logged for one cannot satisfy the check for
        // the other.
        engine::LogCapture log;
        const engine::Image img = content::art::FlagBanner(bad, 112, 64);
        EXPECT_TRUE(AllTransparent(img)) << bad;
        EXPECT_TRUE(log.Contains("flag id " + std::to_string(bad))) << bad;
    }
}

TEST(FlagBanner, NeighbouringFlagsDiffer) {
    const engine::Image a = content::art::FlagBanner(41, 112, 64);
    const engine::Image b = content::art::FlagBanner(42, 112, 64);
    EXPECT_NE(a.rgba, b.rgba);
}

}  // namespace

// Which links the game opens, and that an accepted one reaches the opener untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/url/open_url.h"

namespace platform::testing {
namespace {

TEST(OpenUrlTest, OnlyHttpsAndStoreLinksOpen) {
    struct Case {
        std::string url;
        bool opens;
    };
    // The case with a NUL byte passes its length: 24 characters, the NUL and the x make 26. Built
    // from the bare literal, the string would end at the NUL and become an ordinary link.
    const std::vector<Case> cases = {
        {"https://wriggle.example/privacy", true},
        {"HTTPS://wriggle.example/", true},
        {"market://details?id=com.wriggle.arena", true},
        // No shell ever sees a link: metacharacters are just part of the one argument the
        // opener gets, passed on exactly as they came.
        {"https://x;rm -rf", true},
        {"https://x;rm$(id)`reboot`|&&>/tmp/y", true},
        {"http://wriggle.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"market://", false},
        {" https://wriggle.example", false},
        {"https://wriggle.example/\nrm", false},
        {std::string("https://wriggle.example/\0x", 26), false},
        {"-https://wriggle.example", false},
        {"wriggle.example", false},
        {"https://" + std::string(5000, 'a'), false},
    };
    std::vector<std::string> opened;
    // The fake opener copies each string instead of keeping the pointer, and returns true so that
    // OpenUrl's result depends on the link check alone. It refers to the local vector, so it must
    // be uninstalled before this test returns.
    UrlOpener previous = SetUrlOpener([&](const char* url) {
        opened.emplace_back(url);
        return true;
    });
    engine::LogCapture log;
    std::vector<std::string> expectedOpened;
    int refused = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableUrl(c.url), c.opens) << c.url;
        EXPECT_EQ(OpenUrl(c.url), c.opens) << c.url;
        if (c.opens)
            expectedOpened.push_back(c.url);
        else
            ++refused;
    }
    EXPECT_EQ(opened, expectedOpened);
    // Both functions see each link, yet the 13 refused cases must give 13 warnings, so
    // IsOpenableUrl has to stay silent about refusals.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "refused"), refused) << "one line per refused link";
    SetUrlOpener(std::move(previous));
}

TEST(OpenUrlTest, AFailingOpenerIsReported) {
    // The link used below is an acceptable one, so the false result has to come from this opener.
    UrlOpener previous = SetUrlOpener([](const char*) { return false; });
    engine::LogCapture log;
    EXPECT_FALSE(OpenUrl("https://wriggle.example/"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "could not open"), 1);
    SetUrlOpener(std::move(previous));
}

}  // namespace
}  // namespace platform::testing

/*
 * Checks HTTPS fetching from the address filter through to the callback. The filter and the body
 * collector are tested without a server, while the fixture's tests fetch from a local one and are
 * skipped if it is not available. HttpsGet hands back its response directly, whereas WebClient
 * delivers it through a callback while Poll is being called.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/curl/web_request.h"
#include "sdk/local_https_server.h"

namespace {

TEST(WebRequestTest, OnlyWellFormedHttpsAddressesAreRequested) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (Case c : {Case{"https://config.example.test/values.json", true}, Case{"HTTPS://host", true},
                   Case{"https://127.0.0.1:8443/x?y=1", true}, Case{"http://config.example.test/", false},
                   Case{"file:///etc/passwd", false}, Case{"ftp://host/", false}, Case{"https://", false},
                   Case{"https://:443/", false}, Case{"https://user@/x", false}, Case{"https://host/a b", false},
                   Case{"https://host/\n", false}, Case{"javascript:alert(1)", false}, Case{"", false}}) {
        EXPECT_EQ(platform::IsAllowedRequestUrl(c.url), c.allowed) << c.url;
    }
    // Refused before any connection is tried.
    const platform::WebResponse r = platform::HttpsGet("http://127.0.0.1:9/values");
    EXPECT_EQ(r.status, platform::WebStatus::RefusedUrl);
}

TEST(WebRequestTest, BodyCollectorStopsAtTheCap) {
    platform::detail::BodyCollector body(10);
    EXPECT_TRUE(body.Append("12345", 5));
    // The cap is inclusive: 5 + 5 bytes fill it exactly, and only the eleventh byte overflows.
    EXPECT_TRUE(body.Append("67890", 5));
    EXPECT_FALSE(body.Append("1", 1));
    EXPECT_TRUE(body.overflowed());
    EXPECT_FALSE(body.Append("", 0));  // once over, always over
    EXPECT_EQ(body.body(), "1234567890");
    platform::detail::BodyCollector huge(4);
    // A piece that does not fit is dropped whole, so 5 bytes against a cap of 4 leave nothing, not
    // the first 4.
    EXPECT_FALSE(huge.Append("12345", 5));
    EXPECT_TRUE(huge.body().empty());
}

class LocalServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here also keeps the test body from running.
        if (!server_.ok()) GTEST_SKIP() << "python3 or openssl missing: no local https server";
        limits_.caFile = server_.CaFile();
        limits_.connectTimeoutMs = 3000;
        limits_.totalTimeoutMs = 8000;
    }
    sdk_test::LocalHttpsServer server_;
    platform::WebRequestLimits limits_;
};

TEST_F(LocalServerTest, AnswersAreVerifiedCappedAndKeptOnHttps) {
    platform::WebResponse good = platform::HttpsGet(server_.Url("/values"), limits_);
    ASSERT_EQ(good.status, platform::WebStatus::Ok) << good.error;
    EXPECT_NE(good.body.find("config_time_show_ad_worm"), std::string::npos);

    limits_.maxBodyBytes = 64 * 1024;
    EXPECT_EQ(platform::HttpsGet(server_.Url("/huge"), limits_).status, platform::WebStatus::TooLarge);
    EXPECT_EQ(platform::HttpsGet(server_.Url("/loop"), limits_).status, platform::WebStatus::TooManyRedirects);
    // A redirect that leaves HTTPS gets the same status as a refused starting address.
    EXPECT_EQ(platform::HttpsGet(server_.Url("/downgrade"), limits_).status, platform::WebStatus::RefusedUrl);
    EXPECT_EQ(platform::HttpsGet(server_.Url("/missing"), limits_).status, platform::WebStatus::HttpError);

    // Without trusting the test's own certificate the server is not believed.
    platform::WebRequestLimits untrusted = limits_;
    untrusted.caFile.clear();
    EXPECT_EQ(platform::HttpsGet(server_.Url("/values"), untrusted).status, platform::WebStatus::TlsError);
}

TEST_F(LocalServerTest, WebClientAnswersOnThePollingThread) {
    platform::WebClient client;
    const std::thread::id self = std::this_thread::get_id();
    int answers = 0;
    client.Get(server_.Url("/values"), limits_, [&](const platform::WebResponse& r) {
        // The callback must run on the thread that calls Poll, so it can touch locals such as the
        // counter without a lock.
        EXPECT_EQ(std::this_thread::get_id(), self);
        EXPECT_TRUE(r.ok()) << r.error;
        ++answers;
    });
    // The request stays pending until Poll delivers its answer, however fast the server is.
    EXPECT_EQ(client.Pending(), 1u);
    // Stops at the first answer, or after 400 sleeps of 20 ms, about the 8 seconds the request
    // itself may take.
    for (int i = 0; i < 400 && answers == 0; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(client.Pending(), 0u);
}

}  // namespace

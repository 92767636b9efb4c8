/*
 * Covers fetching the remote configuration from end to end: parsing the entries, the limits on the
 * HTTP request, and closing the service during a fetch. Parsing rejects a body with the wrong
 * shape but only skips single values that are not texts. The network tests talk to small servers
 * on the local machine, so the slow, failing and oversized answers are produced on demand.
 */
#include "platform/remoteconfig/RemoteEntries.h"
#include "platform/network/HttpGet.h"
#include "platform/remoteconfig/HttpRemoteConfigService.h"

#include "support/LoopbackServer.h"

#include "engine/services/MainThread.h"

#include <gtest/gtest.h>

using platform::ParseRemoteEntries;

TEST(RemoteEntries, OnlyAnEntriesObjectOfTextsIsAccepted)
{
    // Twenty nested arrays inside two objects form valid JSON, so only the depth limit can reject
    // it. The last case has many brackets inside a text and must pass, so depth cannot be counted
    // on raw characters.
    const std::string deep = "{\"entries\": {\"a\": " + std::string(20, '[') + std::string(20, ']') + "}}";
    const struct
    {
        std::string body;
        bool ok;
        size_t values;
        size_t skipped;
    } cases[] = {
        {R"({"entries": {"ads_interval": "45", "data": "3,1"}})", true, 2, 0},
        {R"({"entries": {}})", true, 0, 0},
        {R"({"entries": {"ads_interval": 45, "hien_qc": true, "data": "1"}})", true, 1, 2}, // wrong types skipped
        {R"({"entries": {"a": "x")", false, 0, 0},                                          // truncated
        {"not json", false, 0, 0},
        {R"({"values": {"a": "1"}})", false, 0, 0}, // no entries
        {R"({"entries": ["a", "1"]})", false, 0, 0},
        {R"(["entries"])", false, 0, 0},
        {deep, false, 0, 0},                                       // deeper than the cap
        {R"({"entries": {"a": "[[[[[[[[[[[[[[[["}})", true, 1, 0}, // brackets inside text do not count
    };
    for (const auto& c : cases) {
        std::string error;
        const auto entries = ParseRemoteEntries(c.body, error);
        // The assertion stops the test on a mismatch, so the checks below read the entries only
        // when a result was expected and is present.
        ASSERT_EQ(entries.has_value(), c.ok) << c.body << " " << error;
        if (!entries)
            continue;
        EXPECT_EQ(entries->values.size(), c.values) << c.body;
        EXPECT_EQ(entries->skipped.size(), c.skipped) << c.body;
    }
}

TEST(HttpGet, KeepsToTheLimitsAndReportsWhy)
{
    using testing_support::LoopbackServer;
    LoopbackServer ok([](httplib::Response& res) { res.set_content("{\"entries\": {}}", "application/json"); });
    LoopbackServer failing([](httplib::Response& res) { res.status = 500; });
    // 300 * 1024 is 307200 bytes, above the default limit of 256 * 1024 = 262144 that the expected
    // message names.
    LoopbackServer huge([](httplib::Response& res) { res.set_content(std::string(300 * 1024, ' '), "text/plain"); });
    LoopbackServer hanging([](httplib::Response&) {});
    hanging.Hang();
    platform::HttpLimits quick;
    // Only the read timeout is shortened, so the hanging server costs 0.3 seconds; the other
    // limits keep their defaults.
    quick.readTimeout = 0.3;

    const auto good = platform::HttpGet(ok.Url(), quick);
    EXPECT_TRUE(good.ok) << good.error;
    EXPECT_EQ(good.status, 200);

    const auto error = platform::HttpGet(failing.Url(), quick);
    EXPECT_FALSE(error.ok);
    EXPECT_EQ(error.error, "HTTP 500");

    const auto tooBig = platform::HttpGet(huge.Url(), quick);
    EXPECT_FALSE(tooBig.ok);
    EXPECT_EQ(tooBig.error, "body over 262144 bytes");
    // What arrived before the limit was hit is not handed to the caller.
    EXPECT_TRUE(tooBig.body.empty());

    const auto refused =
        platform::HttpGet("http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/config", quick);
    EXPECT_FALSE(refused.ok);

    const auto start = std::chrono::steady_clock::now();
    const auto silent = platform::HttpGet(hanging.Url(), quick);
    EXPECT_FALSE(silent.ok);
    // The bound is far above the 0.3 second timeout to allow for a slow machine, yet below the
    // default of 5 seconds, so it shows that the given limit was used.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    EXPECT_FALSE(platform::HttpGet("https://127.0.0.1/config", quick).ok); // plain http only
    EXPECT_FALSE(platform::HttpGet("ftp://x", quick).ok);

    const platform::HttpLimits defaults;
    EXPECT_EQ(defaults.connectTimeout, 2.0);
    EXPECT_EQ(defaults.readTimeout, 5.0);
    EXPECT_EQ(defaults.maxBodyBytes, 256u * 1024u);
}

TEST(HttpRemoteConfigService, ClosingEndsAFetchStillWaitingAtOnce)
{
    testing_support::LoopbackServer silent([](httplib::Response&) {});
    silent.Hang();
    // The service lives in the inner block, so the time measured includes its destructor, which
    // has to end the waiting request.
    const auto start = std::chrono::steady_clock::now();
    {
        platform::HttpRemoteConfigService service(silent.Url()); // the 5 s read timeout
        service.Fetch([](bool) {});
        // The pause gives the fetch time to reach the server and start waiting; without it the
        // service might close before the request had begun.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    engine::MainThread::Drain(); // the cancelled answer finds no service and does nothing
}

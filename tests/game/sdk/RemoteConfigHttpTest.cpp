/*
 * Runs the remote-config layer against a real loopback server and checks which values the game
 * then reads. FetchFrom puts an HTTP service in place of the rig's recording one, starts the
 * layer, answers analytics and runs frames until a remote_config trace entry appears. A good
 * answer has to replace the defaults, while a faulty answer or none at all has to leave the
 * default or stored values and keep the frames going. Tests that fetch more than once clear the
 * trace between rounds, because FetchFrom takes an existing entry as its sign that the values were
 * applied.
 */
#include "SdkRig.h"

#include "game/sdk/QV_Data.h"
#include "game/tumbla/flow/GameManager.h"

#include "platform/remoteconfig/HttpRemoteConfigService.h"

#include "support/LoopbackServer.h"

using QuorvexSDK::QV_Data;
using testing_support::LoopbackServer;

namespace {

// Each value is a JSON string, even the number and the boolean. The "wrong types" case below sends
// bare ones and gets the defaults.
const char* const GOOD_BODY = R"({"entries": {"ads_interval": "45", "hien_qc": "false", "data": "3,1"}})";

void Serve(httplib::Response& res, const std::string& body)
{
    res.set_content(body, "application/json");
}

} // namespace

// The remote configuration fetched from a real HTTP server on loopback, through the same path as
// the game: worker thread, main-thread hand-back, checks, store, QV_Data.
class RemoteConfigHttp : public SdkRig
{
protected:
    // Starts the layer against `url` and runs until the values are applied (or 3 s of wall time).
    // Returns whether the game kept running frames within 2 s of wall time meanwhile.
    bool FetchFrom(const std::string& url, double readTimeout = 5.0)
    {
        platform::HttpLimits limits;
        limits.readTimeout = readTimeout;
        http = std::make_shared<platform::HttpRemoteConfigService>(url, limits);
        // Must be set before Start(), which calls UseServices() when mediation is null and would
        // then swap the HTTP service for the recording one.
        mediation = std::make_shared<platform::SimulatedMediationService>();
        QuorvexSDK::SdkServices chosen;
        chosen.remoteConfig = http;
        chosen.analytics = analytics;
        chosen.mediation = mediation;
        QuorvexSDK::SdkServices::Set(chosen);
        Start();
        app.RunFrames(2);
        analytics->answer(0);
        const auto start = std::chrono::steady_clock::now();
        app.RunFrames(120); // two seconds of play while the fetch is out
        const bool interactive = std::chrono::steady_clock::now() - start < std::chrono::seconds(2);
        EXPECT_TRUE(RunUntil([&] { return !trace.Of("remote_config").empty(); }, 8.0)) << url;
        return interactive;
    }

    // These are the values read when nothing was stored or fetched. They differ from all three in
    // GOOD_BODY, so an accepted answer cannot pass for a default.
    void ExpectDefaults(const std::string& why)
    {
        EXPECT_EQ(QV_Data::GetIntData("ads_interval"), 30) << why;
        EXPECT_TRUE(QV_Data::GetBoolData("hien_qc")) << why;
        EXPECT_EQ(QV_Data::GetStringData("data"), std::optional<std::string>("")) << why;
    }

    std::shared_ptr<platform::HttpRemoteConfigService> http;
};

TEST_F(RemoteConfigHttp, FetchedValuesAreStoredReadAndChooseTheLevel)
{
    LoopbackServer server([](httplib::Response& res) { Serve(res, GOOD_BODY); });
    EXPECT_TRUE(FetchFrom(server.Url()));
    EXPECT_EQ(QV_Data::GetIntData("ads_interval"), 45);
    EXPECT_FALSE(QV_Data::GetBoolData("hien_qc"));
    // Read past QV_Data, to show that the fetched text really reached the store.
    EXPECT_EQ(engine::PlayerPrefs::GetString("data"), "3,1");
    // The game manager plays template 3 as level 1, through the same reader.
    EXPECT_EQ(Tumbla::GameManager::MapPlayLevel(1, QV_Data::GetStringData("data").value_or("")), 3);
    EXPECT_EQ(trace.Of("remote_config")[0]["source"], "server");
    app.RunSeconds(5);
    EXPECT_EQ(server.hits, 2); // one launch, two fetches, no loop
}

TEST_F(RemoteConfigHttp, ServerFaultsLeaveTheDefaultsAndTheGameRunning)
{
    const struct
    {
        const char* why;
        LoopbackServer::Answer answer;
    } cases[] = {
        {"500", [](httplib::Response& res) { res.status = 500; }},
        {"429", [](httplib::Response& res) { res.status = 429; }},
        {"truncated body",
         [](httplib::Response& res) {
             // Declares 1000 bytes, writes 30 and returns false, which makes httplib drop the
             // connection, so the client gets a body shorter than its declared length.
             res.set_content_provider(1000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                 sink.write(R"({"entries": {"ads_interval": "4)", 30);
                 return false;
             });
         }},
        {"oversized body",
         [](httplib::Response& res) {
             // The JSON is well formed and only its size, over 300 KiB, is at fault. If it were
             // accepted, ads_interval would read 45 instead of 30.
             Serve(res, R"({"entries": {"ads_interval": "45", "pad": ")" + std::string(300 * 1024, 'x') + "\"}}");
         }},
        {"invalid JSON", [](httplib::Response& res) { Serve(res, "{entries: ads_interval=45"); }},
        {"wrong types",
         [](httplib::Response& res) {
             Serve(res, R"({"entries": {"ads_interval": 45, "hien_qc": false, "data": [3]}})");
         }},
        {"missing keys", [](httplib::Response& res) { Serve(res, R"({"entries": {"unknown_key": "1"}})"); }},
        {"no entries", [](httplib::Response& res) { Serve(res, R"({"ads_interval": "45"})"); }},
    };
    for (const auto& c : cases) {
        // Each case starts with no stored values, so what is read afterwards can only be a default
        // or something this answer let through.
        QuorvexSDK::ResetSdkState();
        engine::PlayerPrefs::DeleteAll();
        trace.Clear();
        LoopbackServer server(c.answer);
        EXPECT_TRUE(FetchFrom(server.Url())) << c.why;
        ExpectDefaults(c.why);
        // A fault brings no extra requests: the count is the same two as after a good answer.
        EXPECT_EQ(server.hits, 2) << c.why;
        engine::Destroy(&services->gameObject());
        app.RunFrames(1);
    }
}

TEST_F(RemoteConfigHttp, NoAnswerRefusedOrNoAddressKeepTheStoredValues)
{
    // 50 is neither the default 30 nor the 45 of GOOD_BODY, so reading it back proves that the
    // stored value survived.
    engine::PlayerPrefs::SetInt("ads_interval", 50);
    {
        LoopbackServer silent([](httplib::Response&) {});
        silent.Hang();
        // The 0.3 s read timeout gives up on the silent server long before FetchFrom stops
        // waiting.
        EXPECT_TRUE(FetchFrom(silent.Url(), 0.3));
        EXPECT_EQ(QV_Data::GetIntData("ads_interval"), 50);
        EXPECT_EQ(trace.Of("remote_config")[0]["source"], "stored");
        http.reset();
    }
    for (const std::string& url :
         {"http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/config", std::string()}) {
        // The preferences are not deleted here, unlike in the loop over server faults, since the
        // stored 50 has to last through both rounds.
        QuorvexSDK::ResetSdkState();
        trace.Clear();
        EXPECT_TRUE(FetchFrom(url)) << url;
        EXPECT_EQ(QV_Data::GetIntData("ads_interval"), 50) << url;
        EXPECT_TRUE(QV_Data::GetBoolData("hien_qc")) << url;
        engine::Destroy(&services->gameObject());
        app.RunFrames(1);
    }
}

#include <gtest/gtest.h>

#include <string>

#include "engine/support/TempDir.h"
#include "json/JObject.h"
#include "server/BackendApi.h"
#include "server/TestStores.h"

namespace WordgroveServer {
namespace {

using LumoPlugin::Data::Json::JObject;

constexpr const char* SID = "0123456789abcdef0123456789abcdef";
constexpr const char* SID2 = "fedcba9876543210fedcba9876543210";

class BackendApiTest : public ::testing::TestWithParam<TestSupport::StoreKind> {
protected:
    TestSupport::TempDir dir;
    std::unique_ptr<BackendStore> owned = TestSupport::NewStore(GetParam(), dir.Path());
    BackendStore& store = *owned;
    BackendSettings settings;
    BackendApi api{store, settings, [] { return std::int64_t{1767225600}; }};

    ApiAnswer Call(const std::string& action, const std::string& params) { return api.Handle(action, params); }
    static std::shared_ptr<JObject> Body(const ApiAnswer& answer) { return JObject::OptParse(answer.body, nullptr); }
    std::string Report(const std::string& logs, const std::string& extra = "") {
        return Call("Client.Report", "{\"logs\":" + logs + ",\"time\":1767225600" + extra + "}").body;
    }
    static std::string Open(const char* sid, long time) {
        return "{\"type\":\"open\",\"sid\":\"" + std::string(sid) + "\",\"time\":" + std::to_string(time) + "}";
    }
    static std::string Login(const char* sid, long time, const std::string& uid = "device-1") {
        return "{\"type\":\"login\",\"time\":" + std::to_string(time) + ",\"sid\":\"" + sid + "\",\"uid\":\"" + uid +
               "\",\"name\":\"none\"}";
    }
};

TEST_P(BackendApiTest, ReportStoresRecordsAndAnswersTheHeartbeatAndConfiguration) {
    std::string answer = Report("[" + Open(SID, 100) + "," + Login(SID, 101) + "]",
                                ",\"appId\":\"APP\",\"pkgType\":\"desktop\",\"pkgVersion\":\"1.0\",\"udid\":\"device-1\","
                                "\"info\":{\"system\":\"Linux\"}");
    EXPECT_EQ(answer,
              R"({"P":{"hbTime":60,"config":{"enableShare":false,"share_url":"","enableFeedBack":false,)"
              R"("enableReview":false,"is_open_main_package_age":true}}})");
    auto stats = store.GetStats();
    EXPECT_EQ(stats.sessions, 1);
    EXPECT_EQ(stats.open, 1);
    EXPECT_EQ(stats.login, 1);
}

TEST_P(BackendApiTest, ARecordSentAgainIsStoredOnce) {
    // The first answer was lost: the client sends the same batch again, with what it wrote meanwhile.
    Report("[" + Open(SID, 100) + "," + Login(SID, 101) + "]");
    Report("[" + Open(SID, 100) + "," + Login(SID, 101) + "," + Login(SID, 160) + "]");
    Report("[" + Open(SID, 100) + "]");
    auto stats = store.GetStats();
    EXPECT_EQ(stats.sessions, 1);
    EXPECT_EQ(stats.open, 1);
    EXPECT_EQ(stats.login, 2);
    // Two logins alike to the second are two records, and stay two when sent again.
    Report("[" + Login(SID2, 5) + "," + Login(SID2, 5) + "]");
    Report("[" + Login(SID2, 5) + "," + Login(SID2, 5) + "]");
    EXPECT_EQ(store.GetStats().login, 4);
}

TEST_P(BackendApiTest, BadRequestsAnswerAnErrorAndStoreNothing) {
    struct Case {
        std::optional<std::string> action, params;
        int status;
        const char* error;
    } cases[] = {
        {std::nullopt, "{}", 400, "Missing field A"},
        {"Client.Report", std::nullopt, 400, "Missing field P"},
        {"Client.Report", "{\"logs\": [", 400, "P is not a JSON object"},
        {"Client.Report", "[1, 2]", 400, "P is not a JSON object"},
        {"Client.Report", "", 400, "P is not a JSON object"},
        {"Client.Drop", "{}", 200, "Unknown action"},
        {"Client.Report", "{\"logs\": {\"type\": \"open\"}}", 200, "logs must be an array"},
        {"Client.Alive", "{\"sessionId\": \"1' OR '1'='1\"}", 200, "sessionId must be a session id"},
        {"Feedback.RedPoint", "{\"udid\": 7}", 200, "udid is missing"},
    };
    for (const auto& c : cases) {
        ApiAnswer answer = api.Handle(c.action, c.params);
        EXPECT_EQ(answer.status, c.status) << answer.body;
        auto body = Body(answer);
        ASSERT_TRUE(body) << answer.body;
        EXPECT_EQ((*body)["E"]->OptString(""), c.error) << answer.body;
    }
    std::string many = "[";
    for (int i = 0; i < 20001; ++i) many += (i ? "," : "") + Open(SID, i);
    EXPECT_EQ(Report(many + "]"), R"({"E":"at most 20000 records a report"})");
    auto stats = store.GetStats();
    EXPECT_EQ(stats.open + stats.sessions + stats.alive, 0);
}

TEST_P(BackendApiTest, MalformedRecordsAreSkippedAndTheRestStored) {
    std::string longUid(BackendApi::MAX_ID + 1, 'u');
    std::string answer = Report("[" + Login(SID, 1) +
                                ",7,\"open\",{\"type\":\"open\",\"sid\":\"ABC\",\"time\":1}"
                                ",{\"type\":\"drop\",\"sid\":\"" + SID + "\",\"time\":1}"
                                ",{\"type\":\"close\",\"sid\":\"" + SID + "\",\"time\":\"soon\"}"
                                ",{\"type\":\"close\",\"sid\":\"" + SID + "\",\"time\":-5}"
                                "," + Login(SID, 2, longUid) +
                                // Text no store can keep as it came.
                                "," + Login(SID, 4, "a\\u0000b") +
                                ",{\"type\":\"valid\",\"time\":3,\"sid\":\"" + SID + "\",\"uid\":\"device-1\"}]");
    EXPECT_NE(answer.find("hbTime"), std::string::npos);
    auto stats = store.GetStats();
    EXPECT_EQ(stats.login, 1);
    EXPECT_EQ(stats.valid, 1);
    EXPECT_EQ(stats.open + stats.close, 0);
}

TEST_P(BackendApiTest, HeartbeatsAreCountedAndFeedbackAnswersLightTheRedPointUntilRead) {
    EXPECT_EQ(Call("Client.Alive", std::string("{\"sessionId\":\"") + SID + "\"}").body, R"({"P":true})");
    Call("Client.Alive", std::string("{\"sessionId\":\"") + SID + "\"}");
    Call("Client.Alive", std::string("{\"sessionId\":\"") + SID2 + "\"}");
    EXPECT_EQ(store.GetStats().alive, 3);

    auto redPoint = [&](const char* udid) {
        return Call("Feedback.RedPoint", std::string("{\"appId\":\"A\",\"udid\":\"") + udid + "\",\"uid\":\"u\"}").body;
    };
    EXPECT_EQ(redPoint("device-1"), R"({"P":false})");
    store.AddFeedback({"A", "device-1", "u", "The hint is too dear", ""}, 10);
    store.AddAnswer("device-1", "Thank you, it is cheaper now", 20);
    EXPECT_EQ(redPoint("device-1"), R"({"P":true})");
    EXPECT_EQ(redPoint("device-2"), R"({"P":false})");
    auto thread = store.ReadFeedback("device-1");
    ASSERT_EQ(thread.size(), 2u);
    EXPECT_TRUE(thread[0].fromPlayer);
    EXPECT_EQ(thread[1].text, "Thank you, it is cheaper now");
    EXPECT_TRUE(thread[1].unread);
    EXPECT_EQ(redPoint("device-1"), R"({"P":true})") << "reading marks nothing";
    // An answer written after the page was made stays unread when the page marks what it showed.
    store.AddAnswer("device-1", "And the next one is free", 30);
    store.MarkAnswersRead("device-1", thread[1].id);
    EXPECT_EQ(redPoint("device-1"), R"({"P":true})");
    store.MarkAnswersRead("device-1", store.ReadFeedback("device-1").back().id);
    EXPECT_EQ(redPoint("device-1"), R"({"P":false})");
    EXPECT_EQ(store.GetStats().feedback, 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, BackendApiTest,
                         ::testing::Values(TestSupport::StoreKind::Sqlite, TestSupport::StoreKind::Postgres),
                         TestSupport::StoreName);

TEST(BackendApi, CleanTextIsUtf8WithoutNul) {
    struct Case {
        std::string text;
        bool clean;
    } cases[] = {{"", true}, {"plain", true}, {"h\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8c\xb3", true},
                 {std::string("a\0b", 3), false}, {"\xff", false}, {"\xc3", false}, {"\xc0\xaf", false},
                 {"\xe0\x80\xaf", false}, {"\xed\xa0\x80", false}, {"\xf4\x90\x80\x80", false}, {"\xe6\x97", false}};
    for (const auto& c : cases) EXPECT_EQ(BackendApi::IsCleanText(c.text), c.clean) << c.text;
}

TEST(BackendSettings, ConfigurationFileReplacesDefaultsMemberByMember) {
    auto s = BackendSettings::FromJson(R"({"hbTime": 30, "config": {"enableShare": true, "share_url": "https://x"}})");
    EXPECT_EQ(s.hbTime, 30);
    EXPECT_EQ(s.config->ToString(),
              R"({"enableShare":true,"share_url":"https://x","enableFeedBack":false,"enableReview":false,)"
              R"("is_open_main_package_age":true})");
    EXPECT_EQ(BackendSettings::FromJson("{}").hbTime, BackendSettings::DEFAULT_HB_TIME);
    for (const char* bad : {"", "[]", "{\"hbTime\": -1}", "{\"hbTime\": \"60\"}", "{\"hbTime\": 100000}",
                            "{\"config\": [1]}", "{\"config\": "}) {
        EXPECT_THROW(BackendSettings::FromJson(bad), std::runtime_error) << bad;
    }
}

}  // namespace
}  // namespace WordgroveServer

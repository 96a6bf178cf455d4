#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "engine/support/TempDir.h"
#include "server/FeedbackPage.h"
#include "server/ServerProcess.h"

namespace {

using TestSupport::ServerProcess;
using TestSupport::ServerStats;

constexpr const char* SID = "0123456789abcdef0123456789abcdef";

httplib::Result PostApi(httplib::Client& client, const std::string& action, const std::string& params) {
    return client.Post("/api", httplib::Params{{"A", action}, {"P", params}});
}

TEST(ServerProcess, ServesTheApiOnTheLoopbackAndStopsCleanlyOnSigterm) {
    TestSupport::TempDir data;
    data.Write("config.json", R"({"hbTime": 15, "config": {"enableShare": true}})");
    ServerProcess server(data.Path(), 0, data / "config.json");
    httplib::Client client("127.0.0.1", server.Port());

    std::string open = std::string(R"({"logs":[{"type":"open","sid":")") + SID + R"(","time":5}],"time":6})";
    auto report = PostApi(client, "Client.Report", open);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->status, 200);
    EXPECT_EQ(report->get_header_value("Content-Type"), "application/json");
    EXPECT_NE(report->body.find(R"("hbTime":15,"config":{"enableShare":true)"), std::string::npos) << report->body;
    ASSERT_TRUE(PostApi(client, "Client.Alive", std::string(R"({"sessionId":")") + SID + "\"}"));

    auto missing = client.Post("/api", httplib::Params{{"P", "{}"}});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 400);
    EXPECT_EQ(missing->body, R"({"E":"Missing field A"})");
    // Over 1 MiB: refused before the handler sees it.
    auto huge = client.Post("/api", std::string((1 << 20) + 10, 'a'), "application/x-www-form-urlencoded");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    EXPECT_EQ(client.Get("/nothing")->status, 404);

    // stats reads the same database while the server runs.
    auto stats = ServerStats(data.Path());
    EXPECT_EQ(stats->ToString(),
              R"({"sessions":1,"records":{"open":1,"close":0,"login":0,"valid":0},"alive":1,"feedback":0})");
    EXPECT_EQ(server.Stop(SIGTERM), 0);
}

TEST(ServerProcess, FeedbackPageStoresMessagesShowsAnswersAndEscapesWhatItShows) {
    TestSupport::TempDir data;
    ServerProcess server(data.Path());
    httplib::Client client("127.0.0.1", server.Port());
    const std::string page = "/feedback?appId=APP&udid=device-1&uid=device-1";

    auto empty = client.Get(page.c_str());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->status, 200);
    EXPECT_NE(empty->body.find("<form method=\"post\" action=\"/feedback\">"), std::string::npos);
    EXPECT_EQ(client.Get("/feedback?appId=APP")->status, 400);

    auto sent = client.Post("/feedback", httplib::Params{{"appId", "APP"},
                                                          {"udid", "device-1"},
                                                          {"uid", "device-1"},
                                                          {"message", "<script>alert(1)</script> too hard"}});
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status, 303);
    EXPECT_EQ(sent->get_header_value("Location"), page);
    EXPECT_EQ(client.Post("/feedback", httplib::Params{{"udid", "device-1"}, {"message", "   "}})->status, 400);

    auto answered = TestSupport::RunServerCommand({"answer", "--data", data.Path(), "--udid", "device-1", "We made it easier"});
    EXPECT_EQ(answered.status, 0);
    auto redPoint = [&] {
        return PostApi(client, "Feedback.RedPoint", R"({"appId":"APP","udid":"device-1","uid":"device-1"})")->body;
    };
    EXPECT_EQ(redPoint(), R"({"P":true})");
    auto shown = client.Get(page.c_str());
    ASSERT_TRUE(shown);
    EXPECT_NE(shown->body.find("&lt;script&gt;alert(1)&lt;/script&gt; too hard"), std::string::npos);
    EXPECT_EQ(shown->body.find("<script>"), std::string::npos);
    EXPECT_NE(shown->body.find("We made it easier"), std::string::npos);
    EXPECT_EQ(redPoint(), R"({"P":false})") << "opening the page reads the answer";
    EXPECT_EQ((*ServerStats(data.Path()))["feedback"]->OptInt(-1), 1);
}

TEST(ServerProcess, CommandLineMistakesExitWithUsage) {
    TestSupport::TempDir data;
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {}, {"serve"}, {"serve", "--data", data.Path(), "--port", "70000"}, {"answer", "--data", data.Path()},
             {"stats", "--data", data.Path(), "extra"}, {"launch", "--data", data.Path()}}) {
        EXPECT_EQ(TestSupport::RunServerCommand(args).status, 2) << (args.empty() ? "" : args[0]);
    }
    data.Write("bad.json", R"({"hbTime": "often"})");
    EXPECT_EQ(TestSupport::RunServerCommand({"serve", "--data", data.Path(), "--config", data / "bad.json"}).status, 1);
}

TEST(FeedbackPage, AddressAndMarkupCarryOutsideTextInert) {
    using WordgroveServer::FeedbackPage;
    EXPECT_EQ(FeedbackPage::Escape(R"(<a href="x">'&'</a>)"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    EXPECT_EQ(FeedbackPage::Address({"A B", "id&uid=admin", "é"}), "/feedback?appId=A%20B&udid=id%26uid%3Dadmin&uid=%C3%A9");
    std::string page = FeedbackPage::Render({"APP", "\"><script>x</script>", ""}, {});
    EXPECT_EQ(page.find("<script>x"), std::string::npos);
}

}  // namespace

#include <gtest/gtest.h>
#include <httplib.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/support/TempDir.h"
#include "server/FeedbackPage.h"
#include "server/ServerProcess.h"

namespace {

using TestSupport::ServerProcess;
using TestSupport::ServerStats;

constexpr const char* SID = "0123456789abcdef0123456789abcdef";

template <class Client>
httplib::Result PostApi(Client& client, const std::string& action, const std::string& params) {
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
    // A report just under 1 MiB as sent (a long offline queue) is taken whole; over 1 MiB is refused
    // before the handler sees it.
    auto encoded = [](const std::string& text) {  // its length once form-encoded
        std::size_t n = 0;
        for (unsigned char c : text) n += std::isalnum(c) || std::strchr("-_.!~*'()", c) ? 1 : 3;
        return n;
    };
    std::string logs;
    std::size_t size = encoded(R"(A=Client.Report&P={"logs":[]})");
    int count = 0;
    for (;; ++count) {
        std::string record = std::string(count ? "," : "") + R"({"type":"valid","time":)" + std::to_string(1000 + count) +
                             R"(,"sid":")" + SID + R"(","uid":"device-1"})";
        if (size + encoded(record) > (1 << 20)) break;
        size += encoded(record);
        logs += record;
    }
    auto whole = PostApi(client, "Client.Report", R"({"logs":[)" + logs + "]}");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200) << whole->body;
    auto huge = client.Post("/api", std::string((1 << 20) + 10, 'a'), "application/x-www-form-urlencoded");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    EXPECT_EQ(client.Get("/nothing")->status, 404);

    // stats reads the same database while the server runs.
    auto stats = ServerStats(data.Path());
    EXPECT_EQ(stats->ToString(), R"({"sessions":1,"records":{"open":1,"close":0,"login":0,"valid":)" + std::to_string(count) +
                                     R"(},"alive":1,"feedback":0})");
    EXPECT_GT(count, 5000);
    EXPECT_EQ(server.Stop(SIGTERM), 0);
}

// The value of a hidden field of the page's forms.
std::string Hidden(const std::string& page, const std::string& name) {
    std::string marker = "name=\"" + name + "\" value=\"";
    auto at = page.find(marker);
    if (at == std::string::npos) return "";
    at += marker.size();
    return page.substr(at, page.find('"', at) - at);
}

TEST(ServerProcess, FeedbackPageStoresMessagesOnceShowsAnswersAndOnlyThePageMarksThemRead) {
    TestSupport::TempDir data;
    ServerProcess server(data.Path());
    httplib::Client client("127.0.0.1", server.Port());
    const std::string page = "/feedback?appId=APP&udid=device-1&uid=device-1";

    auto empty = client.Get(page.c_str());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->status, 200);
    EXPECT_NE(empty->body.find("<form method=\"post\" action=\"/feedback\">"), std::string::npos);
    EXPECT_EQ(empty->body.find("/feedback/read"), std::string::npos) << "nothing to mark";
    EXPECT_EQ(client.Get("/feedback?appId=APP")->status, 400);
    std::string key = Hidden(empty->body, "key");
    ASSERT_EQ(key.size(), 32u);
    EXPECT_NE(Hidden(client.Get(page.c_str())->body, "key"), key) << "each page its own key";

    httplib::Params form{{"appId", "APP"}, {"udid", "device-1"}, {"uid", "device-1"},
                         {"message", "<script>alert(1)</script> too hard"}, {"key", key}};
    for (int send = 0; send < 2; ++send) {  // the answer to the first was lost: the web view sends it again
        auto sent = client.Post("/feedback", form);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->status, 303);
        EXPECT_EQ(sent->get_header_value("Location"), page);
    }
    EXPECT_EQ((*ServerStats(data.Path()))["feedback"]->OptInt(-1), 1);
    EXPECT_EQ(client.Post("/feedback", httplib::Params{{"udid", "device-1"}, {"message", "   "}})->status, 400);
    EXPECT_EQ(client.Post("/feedback", httplib::Params{{"udid", "device-1"}, {"message", "hi"}, {"key", "<x>"}})->status, 400);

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
    // Only the page's own script may run, and it posts the read mark.
    std::string policy = shown->get_header_value("Content-Security-Policy");
    std::string nonce = policy.substr(policy.find("'nonce-") + 7, 32);
    EXPECT_NE(shown->body.find("<script nonce=\"" + nonce + "\">fetch('/feedback/read'"), std::string::npos) << policy;
    EXPECT_EQ(redPoint(), R"({"P":true})") << "looking at the page changes nothing";

    EXPECT_EQ(client.Get("/feedback/read")->status, 405);
    EXPECT_EQ(client.Post("/feedback/read", httplib::Params{{"udid", "device-1"}, {"upTo", "x"}})->status, 400);
    auto read = client.Post("/feedback/read", httplib::Params{{"appId", "APP"}, {"udid", "device-1"}, {"uid", "device-1"},
                                                              {"upTo", Hidden(shown->body, "upTo")}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 303);
    EXPECT_EQ(redPoint(), R"({"P":false})");
}

TEST(ServerProcess, TheGamesAnswersAreReadableFromTheBrowserPagesOrigin) {
    TestSupport::TempDir data;
    data.Write("config.json", R"({"hbTime": 15})");
    ServerProcess server(data.Path(), 0, data / "config.json");
    httplib::Client client("127.0.0.1", server.Port());
    const httplib::Headers page{{"Origin", "http://127.0.0.1:9000"}};

    auto report = client.Post("/api", page, httplib::Params{{"A", "Client.Alive"}, {"P", "{}"}});
    ASSERT_TRUE(report);
    EXPECT_EQ(report->get_header_value("Access-Control-Allow-Origin"), "*");
    auto missing = client.Get("/PatchDownload/none.zip", page);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(missing->get_header_value("Access-Control-Allow-Origin"), "*");

    // A browser asks first before a request of a kind a plain form could not send.
    const httplib::Headers preflight{{"Origin", "http://127.0.0.1:9000"}, {"Access-Control-Request-Method", "POST"}};
    auto asked = client.Options("/api/update/check", preflight);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->status, 204);
    EXPECT_EQ(asked->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(asked->get_header_value("Access-Control-Allow-Methods"), "GET, POST");

    // The feedback pages are the server's own, for no other origin to read.
    auto feedback = client.Get("/feedback?appId=APP&udid=device-1", page);
    ASSERT_TRUE(feedback);
    EXPECT_FALSE(feedback->has_header("Access-Control-Allow-Origin"));
    auto notAsked = client.Options("/feedback", preflight);
    ASSERT_TRUE(notAsked);
    EXPECT_FALSE(notAsked->has_header("Access-Control-Allow-Origin"));
}

TEST(ServerProcess, CommandLineMistakesExitWithUsage) {
    TestSupport::TempDir data;
    data.Write("bad.json", R"({"hbTime": "often"})");
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {}, {"serve"}, {"serve", "--data", data.Path(), "--port", "70000"}, {"answer", "--data", data.Path()},
             {"stats", "--data", data.Path(), "extra"}, {"launch", "--data", data.Path()},
             {"stats", "--data", data.Path(), "--postgres", "dbname=x"},
             // Plain http only on the loopback, unless asked for; HTTPS wants both files.
             {"serve", "--data", data.Path(), "--bind", "0.0.0.0"},
             {"serve", "--data", data.Path(), "--tls-cert", data / "cert.pem"},
             {"serve", "--data", data.Path(), "--name", "evil.example/x"},
             {"serve", "--data", data.Path(), "--patches", data / "missing"},
             {"serve", "--data", data.Path(), "--patches", data / "bad.json"}}) {
        EXPECT_EQ(TestSupport::RunServerCommand(args).status, 2) << (args.empty() ? "" : args[0]);
    }
    EXPECT_EQ(TestSupport::RunServerCommand({"serve", "--data", data.Path(), "--config", data / "bad.json"}).status, 1);
    data.Write("cert.pem", "not a certificate");
    EXPECT_EQ(TestSupport::RunServerCommand({"serve", "--data", data.Path(), "--tls-cert", data / "cert.pem", "--tls-key",
                                             data / "cert.pem"}).status, 1);
}

TEST(ServerProcess, ServesHttpsWithTheCertificateItIsGiven) {
    TestSupport::TempDir data;
    // A certificate for 127.0.0.1 of this test's own, with the openssl command.
    std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1"
                       " -addext subjectAltName=IP:127.0.0.1 -keyout " + data / "key.pem" + " -out " + data / "cert.pem" +
                       " 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ServerProcess server(data / "store", 0, "", {"--tls-cert", data / "cert.pem", "--tls-key", data / "key.pem"});
    EXPECT_EQ(server.Url().substr(0, 8), "https://");

    httplib::SSLClient client("127.0.0.1", server.Port());
    client.enable_server_certificate_verification(true);
    client.set_ca_cert_path((data / "cert.pem").c_str());
    std::string open = std::string(R"({"logs":[{"type":"open","sid":")") + SID + R"(","time":5}],"time":6})";
    auto report = PostApi(client, "Client.Report", open);
    ASSERT_TRUE(report) << httplib::to_string(report.error());
    EXPECT_NE(report->body.find("hbTime"), std::string::npos);
    EXPECT_EQ((*ServerStats(data / "store"))["records"]->Get("open")->OptInt(-1), 1);

    // Plain http to the same port gets no answer, and the server serves on.
    httplib::Client plain("127.0.0.1", server.Port());
    plain.set_read_timeout(5, 0);
    auto refused = plain.Get("/feedback?udid=x");
    EXPECT_TRUE(!refused || refused->status == 400);
    EXPECT_TRUE(PostApi(client, "Client.Report", open));
}

TEST(FeedbackPage, AddressAndMarkupCarryOutsideTextInert) {
    using WordgroveServer::FeedbackPage;
    EXPECT_EQ(FeedbackPage::Escape(R"(<a href="x">'&'</a>)"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    EXPECT_EQ(FeedbackPage::Address({"A B", "id&uid=admin", "é"}), "/feedback?appId=A%20B&udid=id%26uid%3Dadmin&uid=%C3%A9");
    std::string page = FeedbackPage::Render({"APP", "\"><script>x</script>", ""}, {}, {"k", "n"});
    EXPECT_EQ(page.find("<script>x"), std::string::npos);
}

}  // namespace

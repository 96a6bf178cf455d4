#include <gtest/gtest.h>

#include <httplib.h>

#include <string>

#include "engine/support/TempDir.h"
#include "json/JObject.h"
#include "server/ServerProcess.h"
#include "server/UpdateService.h"

namespace WordgroveServer {
namespace {

using LumoPlugin::Data::Json::JObject;

// Two sets published for app version 5, one for version 6.
class UpdateServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        pub.Write("offers/5/1.json", Set(1, R"("Old": {"Version": 1, "Size": 1, "MD5": "aa"})"));
        pub.Write("offers/5/3.json", Set(3, R"("UI_!_HallBoard": {"Version": 3, "Size": 1.5, "MD5": "bb"})"));
        pub.Write("offers/5/notes.txt", "not a set");
        pub.Write("offers/6/2.json", R"({"Type": 2, "Version": 6, "PatchVersion": 2, "URL": "https://cdn.example.com/p/{0}-{1}"})");
        pub.Write("files/UI_!_HallBoard-3", "bundle bytes");
        pub.Write("secret-1", "outside the files folder");
    }
    static std::string Set(int version, const std::string& patches) {
        return R"({"Type": 2, "Version": 5, "PatchVersion": )" + std::to_string(version) +
               R"(, "Info": "Fixes", "URL": "/PatchDownload/{0}-{1}", "Patches": {)" + patches + "}}";
    }
    // A service as the server makes it once bound to 127.0.0.1:8765.
    static UpdateService Bound(UpdateSettings settings) {
        UpdateService service(std::move(settings));
        service.Reached("http", "127.0.0.1", 8765);
        return service;
    }
    std::shared_ptr<JObject> Check(const UpdateService& service, const std::string& params,
                                   const std::string& host = "127.0.0.1:8765") {
        ApiAnswer answer = service.Check(params, host);
        EXPECT_EQ(answer.status, 200) << answer.body;
        return JObject::OptParse(answer.body);
    }

    TestSupport::TempDir pub;
};

TEST_F(UpdateServiceTest, TheNewestSetForTheAppsVersionIsOfferedUntilItIsInstalled) {
    UpdateService service = Bound({pub.Path(), std::nullopt, "", {}});
    struct Case {
        const char* params;
        const char* answer;
    } cases[] = {
        {R"({"version": 5, "patchVersion": 0, "udid": "x"})",
         R"({"P":{"Type":2,"Version":5,"PatchVersion":3,"Info":"Fixes","URL":"http://127.0.0.1:8765/PatchDownload/{0}-{1}",)"
         R"("Patches":{"UI_!_HallBoard":{"Version":3,"Size":1.5,"MD5":"bb"}}}})"},
        // Installed: nothing to fetch, but the files and their address, for repairs.
        {R"({"version": 5, "patchVersion": 3})",
         R"({"P":{"Type":0,"Version":5,"PatchVersion":3,"Info":"Fixes","URL":"http://127.0.0.1:8765/PatchDownload/{0}-{1}",)"
         R"("Patches":{"UI_!_HallBoard":{"Version":3,"Size":1.5,"MD5":"bb"}}}})"},
        {R"({"version": 6, "patchVersion": 0})",
         R"({"P":{"Type":2,"Version":6,"PatchVersion":2,"URL":"https://cdn.example.com/p/{0}-{1}"}})"},
        {R"({"version": 7, "patchVersion": 4})",
         R"({"P":{"Version":7,"PatchVersion":4,"Info":"","URL":"http://127.0.0.1:8765/PatchDownload/{0}-{1}","Patches":{},"Type":0}})"},
        {R"({"version": "5", "patchVersion": 0})", R"({"E":"version and patchVersion must be integers"})"},
    };
    for (auto c : cases) EXPECT_EQ(Check(service, c.params)->ToString(), c.answer) << c.params;
    EXPECT_EQ(service.Check(std::string("[1]"), "h").status, 400);
    EXPECT_EQ(service.Check(std::nullopt, "h").status, 400);
}

TEST_F(UpdateServiceTest, TheDownloadAddressIsTheSettingOrOneOfTheServersOwnNamesAndNeverAnotherHost) {
    struct Case {
        const char* bind;
        const char* base;
        std::vector<std::string> names;
        const char* host;
        const char* url;  // nullptr: refused
    } cases[] = {
        {"127.0.0.1", "", {}, "127.0.0.1:8765", "http://127.0.0.1:8765/PatchDownload/{0}-{1}"},
        {"127.0.0.1", "", {}, "LOCALHOST:8765", "http://LOCALHOST:8765/PatchDownload/{0}-{1}"},
        {"127.0.0.1", "", {}, "127.0.0.1:9999", nullptr},
        {"127.0.0.1", "", {}, "evil.example:8765", nullptr},
        {"127.0.0.1", "", {}, "", nullptr},
        {"0.0.0.0", "", {}, "192.168.1.7:8765", nullptr},
        {"192.168.1.7", "", {}, "192.168.1.7:8765", "http://192.168.1.7:8765/PatchDownload/{0}-{1}"},
        {"0.0.0.0", "", {"game.example.com"}, "game.example.com", "http://game.example.com/PatchDownload/{0}-{1}"},
        {"0.0.0.0", "", {"game.example.com"}, "game.example.com:8765", "http://game.example.com:8765/PatchDownload/{0}-{1}"},
        {"0.0.0.0", "", {"game.example.com"}, "game.example.com.evil:8765", nullptr},
        {"127.0.0.1", "https://cdn.example.com", {}, "evil.example", "https://cdn.example.com/PatchDownload/{0}-{1}"},
    };
    for (const auto& c : cases) {
        UpdateService service({pub.Path(), std::nullopt, c.base, c.names});
        service.Reached("http", c.bind, 8765);
        ApiAnswer answer = service.Check(std::string(R"({"version": 5, "patchVersion": 0})"), c.host);
        auto body = JObject::OptParse(answer.body);
        ASSERT_TRUE(body) << answer.body;
        if (c.url) {
            EXPECT_EQ(answer.status, 200) << c.host;
            EXPECT_EQ(body->Get("P.URL")->OptString(), c.url) << c.host;
        } else {
            EXPECT_EQ(answer.status, 421) << c.host;
            EXPECT_TRUE((*body)["P"]->IsNone()) << answer.body;
        }
    }
    // Over HTTPS the address is an https one.
    UpdateService secure({pub.Path(), std::nullopt, "", {}});
    secure.Reached("https", "127.0.0.1", 443);
    EXPECT_EQ(Check(secure, R"({"version": 5, "patchVersion": 0})", "localhost")->Get("P.URL")->OptString(),
              "https://localhost/PatchDownload/{0}-{1}");
}

TEST_F(UpdateServiceTest, AnOlderAppIsOfferedTheNewPackageFirst) {
    UpdateService service = Bound({pub.Path(), MainPackage{10203, "https://store.example.com/wordgrove"}, "", {}});
    EXPECT_EQ(Check(service, R"({"version": 5, "patchVersion": 0})")->ToString(),
              R"({"P":{"Type":1,"Version":10203,"Info":"","URL":"https://store.example.com/wordgrove"}})");
    EXPECT_EQ(Check(service, R"({"version": 10203, "patchVersion": 0})")->Get("P.Type")->OptInt(-1), 0);

    struct Case {
        const char* text;
        std::optional<std::int32_t> version;
    } versions[] = {{"10203", 10203}, {"1.2.3", 10203}, {"0.1.0", 100}, {"1.100.0", std::nullopt},
                    {"1.2", std::nullopt}, {"-3", std::nullopt}, {"v1", std::nullopt}, {"", std::nullopt}};
    for (auto v : versions) EXPECT_EQ(UpdateService::ParseVersion(v.text), v.version) << v.text;
}

TEST_F(UpdateServiceTest, OnlyPublishedFilesAreServedAndNothingBesideThem) {
    TestSupport::TempDir data;
    TestSupport::ServerProcess server(data.Path(), 0, "", {"--patches", pub.Path()});
    httplib::Client client("127.0.0.1", server.Port());
    auto good = client.Get("/PatchDownload/UI_!_HallBoard-3");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
    EXPECT_EQ(good->body, "bundle bytes");
    for (const char* bad : {"/PatchDownload/UI_!_HallBoard-2", "/PatchDownload/UI_!_HallBoard", "/PatchDownload/..%2Fsecret-1",
                            "/PatchDownload/%2E%2E%2Fsecret-1", "/PatchDownload/.hidden-1", "/PatchDownload/C:x-1",
                            "/PatchDownload/a%00b-1", "/PatchDownload/UI_!_HallBoard-3x"}) {
        auto answer = client.Get(bad);
        ASSERT_TRUE(answer) << bad;
        EXPECT_EQ(answer->status, 404) << bad;
    }

    httplib::Params form{{"P", R"({"version": 5, "patchVersion": 1})"}};
    auto check = client.Post("/api/update/check", form);
    ASSERT_TRUE(check);
    auto p = (*JObject::OptParse(check->body))["P"];
    EXPECT_EQ(p->Get("Type")->OptInt(-1), 2);
    EXPECT_EQ(p->Get("URL")->OptString(), "http://127.0.0.1:" + std::to_string(server.Port()) + "/PatchDownload/{0}-{1}");
}

}  // namespace
}  // namespace WordgroveServer

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ClientFixture.h"
#include "engine/assets/Paths.h"
#include "infra/security/DESUtil.h"
#include "services/client/ClientConfig.h"

using GameClient::ClientConfig;
using LumoPlugin::Security::DESUtil;

namespace {

class ClientConfigTest : public ClientTest::ClientFixture {};

void ExpectDefaults(const ClientConfig& c, const std::string& what) {
    EXPECT_EQ(c.Version, "") << what;
    EXPECT_EQ(c.VersionCode, 0) << what;
    EXPECT_FALSE(c.TVMode) << what;
    EXPECT_FALSE(c.Log) << what;
    EXPECT_FALSE(c.ShowFPS) << what;
}

TEST_F(ClientConfigTest, ReadsTheEncryptedStreamingAsset) {
    WriteStreaming(ClientConfig::FILE_NAME,
                   DESUtil::DefaultEncrypt(R"({"Version": "2.4.1", "VersionCode": 37, "TVMode": true, "ShowFPS": true})") +
                       "\n");
    ClientConfig c = ClientConfig::Load();
    EXPECT_EQ(c.Version, "2.4.1");
    EXPECT_EQ(c.VersionCode, 37);
    EXPECT_TRUE(c.TVMode);
    EXPECT_FALSE(c.Log);
    EXPECT_TRUE(c.ShowFPS);
    EXPECT_EQ(c.ToJson()->ToString(), R"({"TVMode":true,"Log":false,"ShowFPS":true})");
}

TEST_F(ClientConfigTest, UnreadableContentGivesEveryDefaultAndALogLine) {
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"not Base64", "this is not base64 at all!"},
        {"Base64 of no DES text", "AAECAwQFBgc="},
        {"plain JSON, never encrypted", R"({"VersionCode": 5})"},
        {"a JSON array", DESUtil::DefaultEncrypt("[1, 2, 3]")},
        {"broken JSON", DESUtil::DefaultEncrypt(R"({"VersionCode": )")},
        {"members of the wrong kind", DESUtil::DefaultEncrypt(R"({"Version": [], "VersionCode": "many", "Log": {}})")},
        {"empty", ""},
    };
    for (const auto& [what, content] : cases) {
        WriteStreaming(ClientConfig::FILE_NAME, content);
        Engine::LogCapture log;
        ExpectDefaults(ClientConfig::Load(), what);
        if (std::string(what) != "members of the wrong kind") {
            EXPECT_TRUE(log.Contains("defaults used")) << what;
        }
    }
}

TEST_F(ClientConfigTest, MissingFileGivesDefaults) {
    Engine::LogCapture log;
    ExpectDefaults(ClientConfig::Load(), "missing");
    EXPECT_TRUE(log.Contains("Config.json unreadable, defaults used"));
}

TEST_F(ClientConfigTest, ClientLoadsItWhenCreated) {
    WriteStreaming(ClientConfig::FILE_NAME, DESUtil::DefaultEncrypt(R"({"VersionCode": 12})"));
    auto* client = GameClient::Client::Create();
    EXPECT_EQ(GameClient::Client::Ins(), client);
    EXPECT_EQ(client->Config.VersionCode, 12);
    EXPECT_EQ(client->GetObject()->Name(), "Client");
    EXPECT_TRUE(World().IsPersistent(client->GetObject()));
}

TEST(ShippedClientConfig, DecryptsWithTheShippedKey) {
    std::ifstream in(Engine::Paths::StreamingAssetsPath() + "/" + ClientConfig::FILE_NAME);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ClientConfig c = ClientConfig::FromEncrypted(text);
    EXPECT_FALSE(c.Version.empty()) << "assets/StreamingAssets/Config.json is not readable";
    EXPECT_GT(c.VersionCode, 0);
}

}  // namespace

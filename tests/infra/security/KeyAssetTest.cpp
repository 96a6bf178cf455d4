#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/assets/Paths.h"
#include "infra/security/AESKey.h"
#include "infra/security/CryptoError.h"
#include "infra/security/DESKey.h"

using namespace LumoPlugin::Security;

TEST(KeyAsset, ShippedAssetsHoldUsableKeys) {
    EXPECT_EQ(AESKey::Problem(AESKey::Default()), "");
    EXPECT_EQ(DESKey::Problem(DESKey::Default()), "");
}

TEST(KeyAsset, LengthRulesPerCipher) {
    struct Case {
        KeyAsset asset;
        bool aesOk, desOk;
    } cases[] = {
        {{std::string(16, 'k'), std::string(16, 'v')}, true, false},
        {{std::string(24, 'k'), std::string(16, 'v')}, true, false},
        {{std::string(32, 'k'), std::string(16, 'v')}, true, false},
        {{std::string(20, 'k'), std::string(16, 'v')}, false, false},
        {{std::string(16, 'k'), std::string(15, 'v')}, false, false},
        // Nine characters but sixteen UTF-8 bytes: bytes are what count.
        {{"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9kk", std::string(16, 'v')}, true, false},
        {{"12345678", "abcdefgh"}, false, true},
        {{"1234567", "abcdefgh"}, false, false},
        {{"123456\xc3\xa9", "abcdefgh"}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AESKey::Problem(c.asset).empty(), c.aesOk) << c.asset.key;
        EXPECT_EQ(DESKey::Problem(c.asset).empty(), c.desOk) << c.asset.key;
    }
}

class KeyAssetFile : public ::testing::Test {
protected:
    void SetUp() override {
        _saved = Engine::Paths::ResourcesPath();
        Engine::Paths::SetResourcesPath(_folder.Path());
    }
    void TearDown() override { Engine::Paths::SetResourcesPath(_saved); }

    TempFolder _folder;
    std::string _saved;
};

TEST_F(KeyAssetFile, ReadsKeyAndIvByName) {
    _folder.Write("TestKey.json", R"({"iv": "abcdefgh", "key": "12345678", "note": 1})");
    KeyAsset asset = KeyAsset::Load("TestKey");
    EXPECT_EQ(asset.key, "12345678");
    EXPECT_EQ(asset.iv, "abcdefgh");
}

TEST_F(KeyAssetFile, MissingOrMalformedAssetsThrowNamingTheFile) {
    struct Case {
        const char* content;
        const char* reason;
    } cases[] = {
        {nullptr, "missing"},
        {"{\"key\": \"12345678\"", "not JSON"},
        {"[\"12345678\", \"abcdefgh\"]", "not a JSON object"},
        {"{\"key\": \"12345678\"}", "\"iv\""},
        {"{\"key\": 12345678, \"iv\": \"abcdefgh\"}", "\"key\""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(_folder.File("Broken.json"));
        if (c.content) _folder.Write("Broken.json", c.content);
        try {
            KeyAsset::Load("Broken");
            ADD_FAILURE() << "accepted: " << (c.content ? c.content : "(no file)");
        } catch (const CryptoError& e) {
            EXPECT_NE(std::string(e.what()).find(_folder.File("Broken.json")), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

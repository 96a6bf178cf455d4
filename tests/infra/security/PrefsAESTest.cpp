#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "infra/security/AESKey.h"
#include "infra/security/AESUtil.h"
#include "infra/security/MD5Util.h"
#include "infra/security/PrefsAES.h"

using namespace LumoPlugin::Security;

class PrefsAESTest : public ::testing::Test {
protected:
    void SetUp() override {
        _store = std::make_shared<Engine::MemoryPreferenceStore>();
        Engine::PlayerPrefs::Use(_store);
    }
    void TearDown() override { Engine::PlayerPrefs::Use(nullptr); }

    // The decrypted text behind a key, as the store holds it.
    static std::string StoredText(const std::string& key) {
        return AESUtil::DefaultDecrypt(Engine::PlayerPrefs::GetString(PrefsAES::StoreKey(key)));
    }
    static void StoreRaw(const std::string& key, const std::string& entry) {
        Engine::PlayerPrefs::SetString(PrefsAES::StoreKey(key), entry);
    }

    std::shared_ptr<Engine::MemoryPreferenceStore> _store;
};

TEST_F(PrefsAESTest, StoresOneBlockUnderTheHashedKey) {
    PrefsAES::SetInt("diamondNum", 300);
    EXPECT_EQ(PrefsAES::GetInt("diamondNum", 0), 300);
    ASSERT_EQ(_store->Size(), 1u);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("diamondNum"));
    std::string entry = Engine::PlayerPrefs::GetString("ce2f4f3a0f0452a2f327ffdcb0375ea4");
    EXPECT_EQ(entry.size(), 24u);
    const auto& key = AESKey::Default();
    EXPECT_EQ(entry, AESUtil::Encrypt("300", key.key, key.iv));
}

TEST_F(PrefsAESTest, ValueLengthDecidesTheBlockCount) {
    struct Case {
        std::string value;
        std::size_t base64;
    } cases[] = {
        {"a", 24},
        {std::string(15, 'x'), 24},
        {std::string(16, 'x'), 24},
        {std::string(17, 'x'), 44},
        {"\xe9\x92\xbb\xe7\x9f\xb3\xe9\x92\xbb\xe7\x9f\xb3"
         "12345",
         44},  // 17 UTF-8 bytes
    };
    for (const auto& c : cases) {
        PrefsAES::SetString("k", c.value);
        EXPECT_EQ(Engine::PlayerPrefs::GetString(PrefsAES::StoreKey("k")).size(), c.base64) << c.value;
        EXPECT_EQ(PrefsAES::GetString("k", "opt"), c.value);
    }
}

TEST_F(PrefsAESTest, WritesTheTextFormOfEachType) {
    struct Case {
        void (*set)();
        const char* text;
    } cases[] = {
        {[] { PrefsAES::SetInt("v", -5); }, "-5"},
        {[] { PrefsAES::SetLong("v", std::numeric_limits<std::int64_t>::min()); }, "-9223372036854775808"},
        {[] { PrefsAES::SetFloat("v", 3.0f); }, "3"},
        {[] { PrefsAES::SetFloat("v", 0.1f); }, "0.1"},
        {[] { PrefsAES::SetFloat("v", 1234567.0f); }, "1234567"},
        {[] { PrefsAES::SetFloat("v", 12345678.0f); }, "1.234568E+07"},
        {[] { PrefsAES::SetFloat("v", 1e20f); }, "1E+20"},
        {[] { PrefsAES::SetFloat("v", -2.5e-6f); }, "-2.5E-06"},
        {[] { PrefsAES::SetFloat("v", 0.0001f); }, "0.0001"},
        {[] { PrefsAES::SetDouble("v", 0.00001); }, "1E-05"},
        {[] { PrefsAES::SetDouble("v", 1.0 / 3.0); }, "0.333333333333333"},
        {[] { PrefsAES::SetDouble("v", 123456789012345.0); }, "123456789012345"},
        {[] { PrefsAES::SetDouble("v", 1234567890123456.0); }, "1.23456789012346E+15"},
        {[] { PrefsAES::SetDouble("v", std::numeric_limits<double>::infinity()); }, "Infinity"},
        {[] { PrefsAES::SetDouble("v", std::nan("")); }, "NaN"},
        {[] { PrefsAES::SetBool("v", true); }, "True"},
        {[] { PrefsAES::SetBool("v", false); }, "False"},
    };
    for (const auto& c : cases) {
        c.set();
        EXPECT_EQ(StoredText("v"), c.text);
    }
}

TEST_F(PrefsAESTest, ParsesStoredTextOrGivesTheDefault) {
    struct Case {
        const char* text;
        std::int32_t i;
        std::int64_t l;
        float f;
        double d;
        bool b;
    } cases[] = {
        // defaults below are 7, 7, 7.5, 7.5, true
        {"42", 42, 42, 42.0f, 42.0, true},
        {" \t+42\n", 42, 42, 42.0f, 42.0, true},
        {"-0", 0, 0, -0.0f, -0.0, true},
        {"2147483648", 7, 2147483648LL, 2147483648.0f, 2147483648.0, true},
        {"1.5E+03", 7, 7, 1500.0f, 1500.0, true},
        {"1e40", 7, 7, 7.5f, 1e40, true},
        {" fAlSe ", 7, 7, 7.5f, 7.5, false},
        {"TRUE", 7, 7, 7.5f, 7.5, true},
        {"abc", 7, 7, 7.5f, 7.5, true},
        {"4 2", 7, 7, 7.5f, 7.5, true},
        {"+-4", 7, 7, 7.5f, 7.5, true},
        {"1,5", 7, 7, 7.5f, 7.5, true},
        {"0x10", 7, 7, 7.5f, 7.5, true},
    };
    for (const auto& c : cases) {
        PrefsAES::SetString("v", c.text);
        EXPECT_EQ(PrefsAES::GetInt("v", 7), c.i) << c.text;
        EXPECT_EQ(PrefsAES::GetLong("v", 7), c.l) << c.text;
        EXPECT_EQ(PrefsAES::GetFloat("v", 7.5f), c.f) << c.text;
        EXPECT_EQ(PrefsAES::GetDouble("v", 7.5), c.d) << c.text;
        EXPECT_EQ(PrefsAES::GetBool("v", c.b), c.b) << c.text;
    }
    PrefsAES::SetString("v", "true");
    EXPECT_TRUE(PrefsAES::GetBool("v", false));
}

TEST_F(PrefsAESTest, TypedValuesRoundTrip) {
    PrefsAES::SetLong("time", 1719000000123LL);
    PrefsAES::SetFloat("f", 0.3f);
    PrefsAES::SetFloat("tiny", 1e-30f);
    PrefsAES::SetBool("b", true);
    EXPECT_EQ(PrefsAES::GetLong("time", 0), 1719000000123LL);
    EXPECT_EQ(PrefsAES::GetFloat("f", 0), 0.3f);
    EXPECT_EQ(PrefsAES::GetFloat("tiny", 0), 1e-30f);
    EXPECT_TRUE(PrefsAES::GetBool("b", false));
    // Seventeen significant digits come back at fifteen.
    PrefsAES::SetDouble("d", 0.12345678901234567);
    EXPECT_EQ(PrefsAES::GetDouble("d", 0), 0.123456789012346);
    PrefsAES::SetDouble("inf", -std::numeric_limits<double>::infinity());
    EXPECT_EQ(PrefsAES::GetDouble("inf", 0), -std::numeric_limits<double>::infinity());
}

TEST_F(PrefsAESTest, AbsentEmptyAndDeletedEntriesGiveTheDefault) {
    EXPECT_FALSE(PrefsAES::HasKey("never"));
    EXPECT_EQ(PrefsAES::GetString("never", "opt"), "opt");
    EXPECT_EQ(PrefsAES::GetInt("never", 9), 9);

    PrefsAES::SetString("empty", "");
    EXPECT_TRUE(PrefsAES::HasKey("empty"));
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PrefsAES::StoreKey("empty"), "absent"), "");
    EXPECT_EQ(PrefsAES::GetString("empty", "opt"), "opt");

    PrefsAES::SetInt("gone", 3);
    EXPECT_TRUE(PrefsAES::HasKey("gone"));
    PrefsAES::DeleteKey("gone");
    EXPECT_FALSE(PrefsAES::HasKey("gone"));
    EXPECT_EQ(PrefsAES::GetInt("gone", 9), 9);
}

TEST_F(PrefsAESTest, DamagedEntriesGiveTheDefault) {
    Engine::Log::SetQuiet(true);
    Engine::LogCapture log;
    struct Case {
        const char* entry;
        bool logged;
    } cases[] = {
        {"not base64!", true},
        {"QUJD", true},                                           // three bytes, not a block
        {"V2wGJg+fKfEjmuTQjJnmHQ==", false},                      // another key's cipher text: garbage
        {"qrMX5mlGHk6L5hI7q5n9nqL9aGq1Jf6qgD6mB2WvYvQ=", false},  // two blocks of noise
    };
    for (const auto& c : cases) {
        StoreRaw("diamondNum", c.entry);
        EXPECT_EQ(PrefsAES::GetInt("diamondNum", 11), 11) << c.entry;
        EXPECT_EQ(PrefsAES::GetBool("diamondNum", true), true) << c.entry;
        if (c.logged) {
            EXPECT_EQ(PrefsAES::GetString("diamondNum", "opt"), "opt") << c.entry;
        }
    }
    EXPECT_TRUE(log.Contains("[PrefsAES] unreadable value for \"diamondNum\""));
    Engine::Log::SetQuiet(false);

    // A plain int under the hashed key is not a string entry.
    Engine::PlayerPrefs::SetInt(PrefsAES::StoreKey("n"), 5);
    EXPECT_EQ(PrefsAES::GetInt("n", 1), 1);
}

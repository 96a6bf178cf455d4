#include <gtest/gtest.h>

#include "TempFolder.h"
#include "infra/security/AESUtil.h"
#include "infra/security/Base64.h"
#include "infra/security/CipherTextError.h"
#include "infra/security/DESUtil.h"
#include "infra/security/MD5Util.h"

using namespace LumoPlugin::Security;

namespace {

// Test-only key material; the shipped keys live in the settings assets.
const std::string IV16 = "fedcba9876543210";
const std::string KEY16 = "0123456789abcdef";
const std::string KEY24 = "0123456789abcdef01234567";
const std::string KEY32 = "0123456789abcdef0123456789abcdef";
const std::string DES_KEY = "12345678";
const std::string DES_IV = "abcdefgh";

}  // namespace

TEST(Base64, EncodesAndDecodesTheStandardAlphabet) {
    struct Case {
        std::string bytes, text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
        {std::string("\0\0", 2), "AAA="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(c.bytes), c.text);
        EXPECT_EQ(ToString(Base64::Decode(c.text)), c.bytes) << c.text;
    }
}

TEST(Base64, SkipsLineBreaksAndRejectsMalformedText) {
    EXPECT_EQ(ToString(Base64::Decode(" Zm9v\r\nYmFy\n")), "foobar");
    for (const char* bad : {"Zm9", "Zm9v!A==", "Zg=A", "=Zg=", "A===", "Zm-_", "===="})
        EXPECT_THROW(Base64::Decode(bad), CipherTextError) << bad;
}

TEST(MD5Util, GivesLowerCaseHexDigests) {
    struct Case {
        const char* text;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"diamondNum", "ce2f4f3a0f0452a2f327ffdcb0375ea4"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        EXPECT_EQ(MD5Util::GetMD5(c.text), c.hex);
        EXPECT_EQ(MD5Util::GetMD5(ToBytes(c.text)), c.hex);
        EXPECT_EQ(MD5Util::GetMD5ForFile(folder.Write("f", c.text)), c.hex);
    }
    EXPECT_THROW(MD5Util::GetMD5ForFile(folder.File("absent")), std::runtime_error);
    EXPECT_THROW(MD5Util::GetMD5ForFile(folder.Path()), std::runtime_error);
}

TEST(MD5Util, ComparesDigestsIgnoringCase) {
    EXPECT_TRUE(MD5Util::EqualIgnoreCase("d41D8cd98F", "D41d8CD98f"));
    EXPECT_FALSE(MD5Util::EqualIgnoreCase("d41d8", "d41d9"));
    EXPECT_FALSE(MD5Util::EqualIgnoreCase("d41d8", "d41d8c"));
}

TEST(AESUtil, MatchesKnownCipherTextsForEveryKeySize) {
    // From an independent tool, on the zero-padded plaintexts.
    struct Case {
        const std::string& key;
        const char* text;
        const char* base64;
    } cases[] = {
        {KEY16, "diamondNum", "V2wGJg+fKfEjmuTQjJnmHQ=="},
        {KEY16, "exactly16bytes!!", "eD+GI9OPnwB1+CipzeUeEg=="},
        {KEY16, "seventeen bytes!!", "yHGxo9RpYNL6IvyqJP6rjIDFX07bvHVcZ5+nUaMGjUI="},
        {KEY16, "h\xc3\xa9llo w\xc3\xb6rld", "skcejh5IA7eja2L5toTq9g=="},
        {KEY24, "diamondNum", "OyLJ3vZCDKy6DZvi7epokA=="},
        {KEY32, "diamondNum", "pjPnzbDWX48H6WLY42ZIVw=="},
        {KEY32, "seventeen bytes!!", "XDqCb/2KS72+Dn5dYd66KNaeieJhIN68U9t9XgvaQiY="},
        {KEY16, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AESUtil::Encrypt(c.text, c.key, IV16), c.base64) << c.text;
        EXPECT_EQ(AESUtil::Decrypt(c.base64, c.key, IV16), c.text) << c.base64;
        EXPECT_EQ(ToString(AESUtil::Encrypt(ToBytes(c.text), c.key, IV16)), c.base64);
        EXPECT_EQ(ToString(AESUtil::Decrypt(ToBytes(c.base64), c.key, IV16)), c.text);
    }
}

TEST(AESUtil, DropsEveryTrailingZeroByte) {
    const std::string text("ab\0c\0\0", 6);
    EXPECT_EQ(AESUtil::Decrypt(AESUtil::Encrypt(text, KEY16, IV16), KEY16, IV16), std::string("ab\0c", 4));
    EXPECT_EQ(AESUtil::Decrypt(AESUtil::Encrypt(std::string(16, '\0'), KEY16, IV16), KEY16, IV16), "");
}

TEST(AESUtil, WrongKeyGivesValidTextNotAnError) {
    std::string garbled = AESUtil::Decrypt("V2wGJg+fKfEjmuTQjJnmHQ==", KEY32, IV16);
    EXPECT_NE(garbled, "diamondNum");
    // Ill-formed bytes become U+FFFD, so the result is always valid UTF-8.
    EXPECT_EQ(AESUtil::Decrypt(AESUtil::Encrypt("\xff\xc3(\xe2\x82", KEY16, IV16), KEY16, IV16),
              "\xef\xbf\xbd\xef\xbf\xbd(\xef\xbf\xbd");
}

TEST(AESUtil, RejectsBadKeyMaterialAndUnreadableCipherText) {
    for (const auto& [key, iv] :
         {std::pair{std::string("short"), IV16}, {KEY16 + "x", IV16}, {KEY16, KEY24}}) {
        EXPECT_THROW(AESUtil::Encrypt("x", key, iv), CryptoError);
        try {
            AESUtil::Decrypt("not base64", key, iv);
            ADD_FAILURE() << "bad key accepted";
        } catch (const CipherTextError&) {
            ADD_FAILURE() << "a bad key must not read as bad data";
        } catch (const CryptoError&) {
        }
    }
    for (const char* bad : {"not base64!", "QUJD", "V2wGJg+fKfEjmuTQjJnm"})
        EXPECT_THROW(AESUtil::Decrypt(bad, KEY16, IV16), CipherTextError) << bad;
}

TEST(DESUtil, MatchesKnownCipherTexts) {
    struct Case {
        const char* text;
        const char* base64;
    } cases[] = {
        {"", "WCm8Y3ZhCYk="},
        {"8 bytes!", "W8QG0fyagiLruNagVu0twQ=="},
        {R"({"TVMode":false,"Log":true,"ShowFPS":false})",
         "2jRiUaXYP4nNotVQ5/R14ThtGiPkJde3wYUcEwqjSNvwGEG/VMvlqNvtjz0KYaIR"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DESUtil::Encrypt(c.text, DES_KEY, DES_IV), c.base64) << c.text;
        EXPECT_EQ(DESUtil::Decrypt(c.base64, DES_KEY, DES_IV), c.text) << c.base64;
        // The byte forms carry raw cipher bytes, not Base64.
        EXPECT_EQ(Base64::Encode(DESUtil::Encrypt(ToBytes(c.text), DES_KEY, DES_IV)), c.base64);
        EXPECT_EQ(ToString(DESUtil::Decrypt(Base64::Decode(c.base64), DES_KEY, DES_IV)), c.text);
    }
}

TEST(DESUtil, RejectsBadKeyMaterialAndUnreadableCipherText) {
    for (const auto& [key, iv] : {std::pair<std::string, std::string>{"1234567", DES_IV},
                                  {DES_KEY, "abcdefghi"},
                                  {"1234567\xc3\xa9", DES_IV}})
        EXPECT_THROW(DESUtil::Encrypt("x", key, iv), CryptoError);
    EXPECT_THROW(DESUtil::Decrypt("W8QG0fyagiLruNagVu0twQ==", "87654321", DES_IV), CipherTextError);
    EXPECT_THROW(DESUtil::Decrypt("W8QG0fyagiI=X", DES_KEY, DES_IV), CipherTextError);
    EXPECT_THROW(DESUtil::Decrypt(ToBytes("12345"), DES_KEY, DES_IV), CipherTextError);
}

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "infra/security/Base64.h"
#include "infra/security/CipherTextError.h"
#include "infra/security/DESFileUtil.h"
#include "infra/security/DESUtil.h"

using namespace LumoPlugin::Security;

namespace {
const std::string KEY = "12345678";
const std::string IV = "abcdefgh";
const std::string CONFIG = R"({"TVMode":false,"Log":true,"ShowFPS":false})";
const std::string CONFIG_BASE64 = "2jRiUaXYP4nNotVQ5/R14ThtGiPkJde3wYUcEwqjSNvwGEG/VMvlqNvtjz0KYaIR";
}  // namespace

TEST(DESFileUtil, TextFilesHoldBase64AndReadBack) {
    TempFolder folder;
    DESFileUtil::WriteAllText(folder.File("Config.json"), CONFIG, KEY, IV);
    EXPECT_EQ(folder.Read("Config.json"), CONFIG_BASE64);
    EXPECT_EQ(DESFileUtil::ReadAllText(folder.File("Config.json"), KEY, IV), CONFIG);

    // Hand-made files often carry a byte-order mark and a final newline.
    folder.Write("edited", "\xEF\xBB\xBF" + CONFIG_BASE64 + "\n");
    EXPECT_EQ(DESFileUtil::ReadAllText(folder.File("edited"), KEY, IV), CONFIG);
}

TEST(DESFileUtil, ByteFilesHoldRawCipherBytes) {
    TempFolder folder;
    const Bytes plain = {0, 1, 2, 250, 255, 0};
    DESFileUtil::WriteAllBytes(folder.File("b"), plain, KEY, IV);
    EXPECT_EQ(ToBytes(folder.Read("b")), DESUtil::Encrypt(plain, KEY, IV));
    EXPECT_EQ(DESFileUtil::ReadAllBytes(folder.File("b"), KEY, IV), plain);
}

TEST(DESFileUtil, DefaultKeyConvertsPlainFilesBothWays) {
    TempFolder folder;
    folder.Write("plain.json", CONFIG);
    DESFileUtil::DefaultEncrypt(folder.File("plain.json"), folder.File("enc"));
    EXPECT_EQ(folder.Read("enc"), DESUtil::DefaultEncrypt(CONFIG));
    EXPECT_EQ(DESFileUtil::DefaultRead(folder.File("enc")), CONFIG);
    DESFileUtil::DefaultDecrypt(folder.File("enc"), folder.File("back.json"));
    EXPECT_EQ(folder.Read("back.json"), CONFIG);
    EXPECT_FALSE(std::filesystem::exists(folder.File("back.json.writing")));
}

TEST(DESFileUtil, MissingAndDamagedFilesThrow) {
    TempFolder folder;
    EXPECT_THROW(DESFileUtil::ReadAllText(folder.File("absent"), KEY, IV), std::runtime_error);
    EXPECT_THROW(DESFileUtil::WriteAllText(folder.File("no/such/dir/f"), CONFIG, KEY, IV),
                 std::runtime_error);
    folder.Write("damaged", CONFIG_BASE64.substr(0, 20));
    EXPECT_THROW(DESFileUtil::ReadAllText(folder.File("damaged"), KEY, IV), CipherTextError);
}

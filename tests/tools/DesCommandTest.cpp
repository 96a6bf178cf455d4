#include <gtest/gtest.h>

#include "ToolRun.h"
#include "infra/security/DESUtil.h"

using namespace LumoPlugin::Security;

namespace {
const std::string CONFIG = R"({"TVMode":false,"Log":true,"ShowFPS":false})";
}

TEST(DesCommand, EncryptsStandardInputWithTheShippedKey) {
    ToolRun run;
    auto encrypted = run({"des", "encrypt"}, CONFIG);
    ASSERT_EQ(encrypted.code, 0) << encrypted.err;
    EXPECT_EQ(encrypted.out, DESUtil::DefaultEncrypt(CONFIG));
    // A trailing newline from an editor or a pipe does not break decryption.
    auto decrypted = run({"des", "decrypt"}, encrypted.out + "\n");
    ASSERT_EQ(decrypted.code, 0) << decrypted.err;
    EXPECT_EQ(decrypted.out, CONFIG);
}

TEST(DesCommand, TakesKeyIvAndFiles) {
    ToolRun run;
    std::ofstream(run.File("in.txt")) << "8 bytes!";
    auto result =
        run({"des", "encrypt", "--key", "12345678", "--iv", "abcdefgh", run.File("in.txt"), run.File("out")});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(ToolRun::Slurp(run.File("out")), "W8QG0fyagiLruNagVu0twQ==");
    EXPECT_EQ(run({"des", "decrypt", "--iv", "abcdefgh", "--key", "12345678", run.File("out")}).out,
              "8 bytes!");
}

TEST(DesCommand, ReportsFailures) {
    ToolRun run;
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int code;
    } cases[] = {
        {{"des"}, "", 2},
        {{"des", "scramble"}, "", 2},
        {{"des", "encrypt", "--key"}, "", 2},
        {{"des", "decrypt"}, "not base64!", 1},
        {{"des", "decrypt", "--key", "87654321", "--iv", "abcdefgh"}, "W8QG0fyagiLruNagVu0twQ==", 1},
        {{"des", "encrypt", "--key", "short"}, "x", 1},
        {{"des", "encrypt", run.File("absent")}, "", 1},
    };
    for (const auto& c : cases) {
        auto result = run(c.args, c.input);
        EXPECT_EQ(result.code, c.code) << c.args.back();
        EXPECT_FALSE(result.err.empty()) << c.args.back();
        EXPECT_TRUE(result.out.empty()) << c.args.back();
    }
}

TEST(DesCommand, FailsCleanlyWithoutTheLegacyProvider) {
    ToolRun run;
    const char* saved = std::getenv("OPENSSL_MODULES");
    std::string previous = saved ? saved : "";
    setenv("OPENSSL_MODULES", run.File("no-modules").c_str(), 1);
    auto result = run({"des", "encrypt"}, CONFIG);
    if (saved)
        setenv("OPENSSL_MODULES", previous.c_str(), 1);
    else
        unsetenv("OPENSSL_MODULES");
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find("[Security] OpenSSL legacy provider could not be loaded"), std::string::npos)
        << result.err;
}

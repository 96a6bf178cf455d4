#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ToolRun.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "infra/security/AESUtil.h"
#include "infra/security/PrefsAES.h"

using namespace LumoPlugin::Security;

namespace {
std::vector<std::string> Prefs(const ToolRun& run, std::vector<std::string> rest) {
    rest.insert(rest.begin(), {"prefs", "--data-dir", run.Folder()});
    return rest;
}
}  // namespace

TEST(PrefsCommand, WritesWhatTheGameReadsAndBack) {
    ToolRun run;
    ASSERT_EQ(run(Prefs(run, {"set", "int", "diamondNum", "300"})).code, 0);

    auto raw = run(Prefs(run, {"raw", "diamondNum"}));
    ASSERT_EQ(raw.code, 0) << raw.err;
    ASSERT_EQ(raw.out.size(), 32u + 1 + 24 + 1) << raw.out;
    EXPECT_EQ(raw.out.substr(0, 33), "ce2f4f3a0f0452a2f327ffdcb0375ea4 ");
    EXPECT_EQ(AESUtil::DefaultDecrypt(raw.out.substr(33, 24)), "300");

    {
        auto store = std::make_shared<Engine::SqlitePreferenceStore>(
            run.File(Engine::SqlitePreferenceStore::FILE_NAME));
        Engine::PlayerPrefs::Use(store);
        EXPECT_EQ(PrefsAES::GetInt("diamondNum", 0), 300);
        PrefsAES::SetDouble("lastTime", 0.1);
        PrefsAES::SetString("name", "h\xc3\xa9 ll\xc3\xb3");
        Engine::PlayerPrefs::Use(nullptr);
    }
    EXPECT_EQ(run(Prefs(run, {"get", "double", "lastTime"})).out, "0.1\n");
    EXPECT_EQ(run(Prefs(run, {"get", "string", "name"})).out, "h\xc3\xa9 ll\xc3\xb3\n");
}

TEST(PrefsCommand, EachTypeRoundTripsInItsTextForm) {
    struct Case {
        const char* type;
        const char* value;
        const char* printed;
    } cases[] = {
        {"string", "hello world", "hello world"},
        {"int", "-12", "-12"},
        {"long", "1719000000123", "1719000000123"},
        {"float", "12345678", "1.234568E+07"},
        {"double", "0.12345678901234567", "0.123456789012346"},
        {"bool", "true", "True"},
    };
    ToolRun run;
    for (const auto& c : cases) {
        ASSERT_EQ(run(Prefs(run, {"set", c.type, "k", c.value})).code, 0) << c.type;
        EXPECT_EQ(run(Prefs(run, {"get", c.type, "k"})).out, std::string(c.printed) + "\n") << c.type;
    }
}

TEST(PrefsCommand, HasDeleteAndDefaults) {
    ToolRun run;
    run(Prefs(run, {"set", "bool", "rated", "True"}));
    EXPECT_EQ(run(Prefs(run, {"has", "rated"})).out, "true\n");
    EXPECT_EQ(run(Prefs(run, {"get", "int", "rated", "5"})).out, "5\n");  // "True" is no int
    EXPECT_EQ(run(Prefs(run, {"delete", "rated"})).code, 0);
    EXPECT_EQ(run(Prefs(run, {"has", "rated"})).out, "false\n");
    EXPECT_EQ(run(Prefs(run, {"get", "bool", "rated"})).out, "False\n");
    EXPECT_EQ(run(Prefs(run, {"get", "string", "rated", "none"})).out, "none\n");
    EXPECT_EQ(run(Prefs(run, {"raw", "rated"})).code, 1);
}

TEST(PrefsCommand, RejectsBadArgumentsAndMissingSaves) {
    ToolRun run;
    struct Case {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{}, 2},
        {{"set", "short", "k", "1"}, 2},
        {{"set", "int", "k", "abc"}, 2},
        {{"set", "int", "k"}, 2},
        {{"frob", "k"}, 2},
    };
    for (const auto& c : cases) {
        auto result = run(Prefs(run, c.args));
        EXPECT_EQ(result.code, c.code) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_FALSE(result.err.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(run.File(Engine::SqlitePreferenceStore::FILE_NAME)));

    // Reading a folder with no save reports it and creates nothing.
    auto get = run({"prefs", "--data-dir", run.File("empty"), "get", "int", "k"});
    EXPECT_EQ(get.code, 1);
    EXPECT_NE(get.err.find("no preference database"), std::string::npos) << get.err;
    EXPECT_FALSE(std::filesystem::exists(run.File("empty")));
}

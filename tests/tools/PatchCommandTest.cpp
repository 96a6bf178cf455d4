#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ToolRun.h"
#include "engine/assets/AssetBundle.h"
#include "json/JObject.h"
#include "infra/security/MD5Util.h"

namespace {

namespace fs = std::filesystem;
using LumoPlugin::Data::Json::JObject;
using LumoPlugin::Security::MD5Util;

// A set is checked over the shipped resources before it is published, so the sets here are
// made of the shipped files, changed.
std::string Shipped(const std::string& path) { return ToolRun::Slurp(WG_RESOURCES_PATH "/" + path); }
const std::string ANIMALS = Shipped("Themes/ANIMAL.txt");

class PatchCommand : public ::testing::Test {
protected:
    void Write(const std::string& path, const std::string& content) {
        fs::path file = fs::path(run.Folder()) / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    ToolRun::Result Make(int version, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"patch", "make", "--from", run.File("res"), "--out", run.File("pub"),
                                      "--version", std::to_string(version), "--app-version", "7"};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    std::shared_ptr<JObject> Offer(int version) {
        return JObject::OptParse(ToolRun::Slurp(run.File("pub/offers/7/" + std::to_string(version) + ".json")), nullptr);
    }
    // name -> "version md5-or-deleted" of an offer's patches.
    std::vector<std::string> Patches(int version) {
        std::vector<std::string> rows;
        auto patches = Offer(version)->Get("Patches")->OptObject();
        for (const auto& name : patches->Keys()) {
            auto patch = (*patches)[name];
            std::string md5 = patch->Get("MD5")->OptString();
            rows.push_back(name + " " + std::to_string(patch->Get("Version")->OptInt(-1)) + " " +
                           (md5.empty() ? "deleted" : "kept"));
        }
        return rows;
    }

    ToolRun run;
};

TEST_F(PatchCommand, EachResourceBecomesABundleAndEachStreamingAssetItsOwnFile) {
    std::string texts = Shipped("en/ScriptText.json");
    texts.replace(texts.find(R"("Classic": "Classic")"), 20, R"("Classic": "Grove")");
    Write("res/en/ScriptText.json", texts);
    Write("res/Themes/ANIMAL.txt", ANIMALS + "walrus\n");
    Write("res/Theme.atlas.json", Shipped("Theme.atlas.json"));
    Write("res/Theme.png", Shipped("Theme.png"));
    Write("res/.DS_Store", "ignored");
    Write("streaming/Config.json", "encrypted config");
    auto made = Make(1, {"--streaming", run.File("streaming"), "--info", "New words"});
    ASSERT_EQ(made.code, 0) << made.err;

    auto offer = Offer(1);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->Keys(), (std::vector<std::string>{"Type", "Version", "PatchVersion", "Info", "URL", "Patches"}));
    EXPECT_EQ(offer->Get("Type")->OptInt(-1), 2);
    EXPECT_EQ(offer->Get("Version")->OptInt(-1), 7);
    EXPECT_EQ(offer->Get("Info")->OptString(), "New words");
    EXPECT_EQ(offer->Get("URL")->OptString(), "/PatchDownload/{0}-{1}");
    auto patches = offer->Get("Patches")->OptObject();
    EXPECT_EQ(patches->Keys(), (std::vector<std::string>{"Config", "Theme", "Themes_!_ANIMAL", "en_!_ScriptText"}));
    for (const auto& name : patches->Keys()) {
        std::string file = run.File("pub/files/" + name + "-1");
        ASSERT_TRUE(fs::exists(file)) << name;
        EXPECT_EQ(MD5Util::GetMD5ForFile(file), (*patches)[name]->Get("MD5")->OptString()) << name;
        const float kib = static_cast<float>(fs::file_size(file)) / 1024;
        EXPECT_NEAR((*patches)[name]->Get("Size")->OptFloat(0), kib, std::max(1e-4f, kib * 1e-6f))
            << "KiB, as written with seven digits: " << name;
    }
    EXPECT_EQ(ToolRun::Slurp(run.File("pub/files/Config-1")), "encrypted config") << "a streaming asset goes as it is";

    auto atlas = Engine::AssetBundle::LoadFromFile(run.File("pub/files/Theme-1"));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetAllAssetNames(), (std::vector<std::string>{"Theme.atlas.json", "Theme.png"}));
    auto words = Engine::AssetBundle::LoadFromFile(run.File("pub/files/Themes_!_ANIMAL-1"));
    ASSERT_TRUE(words);
    EXPECT_EQ(words->GetAllAssetNames(), std::vector<std::string>{"ANIMAL.txt"});
}

TEST_F(PatchCommand, LaterSetsKeepUnchangedVersionsAndCarryDeletions) {
    Write("res/en/ScriptText.json", Shipped("en/ScriptText.json"));
    Write("res/Themes/ANIMAL.txt", ANIMALS);
    Write("res/Themes/FOOD.txt", Shipped("Themes/FOOD.txt"));
    ASSERT_EQ(Make(1).code, 0);
    Write("res/Themes/ANIMAL.txt", ANIMALS + "walrus\n");
    fs::remove(run.File("res/Themes/FOOD.txt"));
    ASSERT_EQ(Make(2).code, 0);
    EXPECT_EQ(Patches(2), (std::vector<std::string>{"Themes_!_ANIMAL 2 kept", "en_!_ScriptText 1 kept",
                                                    "Themes_!_FOOD 2 deleted"}));
    EXPECT_FALSE(fs::exists(run.File("pub/files/en_!_ScriptText-2"))) << "an unchanged file is published once";

    fs::remove(run.File("res/Themes/ANIMAL.txt"));
    ASSERT_EQ(Make(4).code, 0);
    EXPECT_EQ(Patches(4), (std::vector<std::string>{"en_!_ScriptText 1 kept", "Themes_!_ANIMAL 4 deleted",
                                                    "Themes_!_FOOD 2 deleted"}));

    Write("res/Themes/FOOD.txt", Shipped("Themes/FOOD.txt"));
    ASSERT_EQ(Make(5).code, 0);
    EXPECT_EQ(Patches(5), (std::vector<std::string>{"Themes_!_FOOD 5 kept", "en_!_ScriptText 1 kept",
                                                    "Themes_!_ANIMAL 4 deleted"}))
        << "a file back after its deletion is new again";
}

TEST_F(PatchCommand, RefusesWhatWouldBreakAPublishedSetOrTheGame) {
    Write("res/Themes/ANIMAL.txt", ANIMALS);
    ASSERT_EQ(Make(3).code, 0);
    Write("res/Config.txt", "a resource");
    Write("streaming/Config.json", "a streaming asset");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"patch", "make", "--from", run.File("res"), "--out", run.File("pub"), "--version", "3", "--app-version", "7"},
         1, "set 3 is published already"},
        {{"patch", "make", "--from", run.File("res"), "--streaming", run.File("streaming"), "--out", run.File("pub"),
          "--version", "4", "--app-version", "7"},
         1, "both make Config"},
        {{"patch", "make", "--from", run.File("res"), "--out", run.File("pub"), "--version", "4", "--url", "/x"}, 2,
         "--url needs {0}"},
        {{"patch", "make", "--from", run.File("res"), "--version", "4"}, 2, "--out PUBDIR and --version N are required"},
        {{"patch", "make", "--from", run.File("nowhere"), "--out", run.File("pub"), "--version", "4"}, 1, "is not a folder"},
    };
    for (const auto& c : cases) {
        auto result = run(c.args);
        EXPECT_EQ(result.code, c.code) << c.says;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
    EXPECT_FALSE(fs::exists(run.File("pub/offers/7/4.json")));
}

TEST_F(PatchCommand, RefusesASetThatValidateContentWouldRejectAndWritesNothing) {
    std::string screen = Shipped("UI/GameBoard.tpl.json");
    screen.replace(screen.find(R"("fontSize": 64)"), 14, R"("fontSize": 3e10)");
    struct Case {
        const char* file;
        std::string content;
        const char* says;
    } cases[] = {
        {"UI/GameBoard.tpl.json", screen, "is not a whole number an int holds"},
        {"Themes/ANIMAL.txt", "otter\nbadger\nwalrus\n", "ANIMAL.txt has 3 words, fewer than 40"},
        {"en/ScriptText.json", R"({"Classic": "Grove"})", "is missing from en"},
    };
    for (const auto& c : cases) {
        fs::remove_all(run.File("res"));
        fs::remove_all(run.File("pub"));
        Write(std::string("res/") + c.file, c.content);
        fs::create_directories(run.File("tmp"));
        auto made = run.Into(run.File(".stdout"),
                             {"patch", "make", "--from", run.File("res"), "--out", run.File("pub"), "--version", "1",
                              "--app-version", "7"},
                             "", {"TMPDIR=" + run.File("tmp")});
        EXPECT_EQ(made.code, 1) << c.file;
        EXPECT_NE(made.err.find("does not pass validate-content"), std::string::npos) << made.err;
        EXPECT_NE(made.err.find(c.says), std::string::npos) << c.file << ": " << made.err;
        EXPECT_FALSE(fs::exists(run.File("pub"))) << c.file << ": nothing is published";
        EXPECT_TRUE(fs::is_empty(run.File("tmp"))) << c.file << ": the check leaves nothing behind";
    }
}

}  // namespace

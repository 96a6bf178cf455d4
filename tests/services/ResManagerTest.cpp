#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/TextAsset.h"
#include "infra/localization/LResources.h"
#include "services/resources/ResManager.h"
#include "services/resources/UResources.h"

using namespace LumoPlugin::Update;
using Engine::TextAsset;
namespace fs = std::filesystem;

namespace {

class ResManagerTest : public ServicesFixture {
protected:
    std::string DownloadDir() const { return data.Path() + ResManager::DOWNLOAD_DIR_NAME; }

    void WriteBundle(const std::string& fileName, const std::vector<std::pair<std::string, std::string>>& entries) {
        Engine::AssetBundleWriter writer;
        for (auto& [name, text] : entries) writer.Add(name, text);
        fs::create_directories(DownloadDir());
        writer.WriteToFile(DownloadDir() + fileName);
    }
    void WriteDownloaded(const std::string& fileName, const std::string& content) {
        fs::create_directories(DownloadDir());
        std::ofstream(DownloadDir() + fileName, std::ios::binary) << content;
    }
    // A scene whose one root is named after it.
    static std::string SceneText(const std::string& rootName) {
        return R"({"roots": [{"name": ")" + rootName + R"("}]})";
    }
};

TEST_F(ResManagerTest, WithoutADownloadFolderTheFirstUseMakesItAndLoadsTheBuildsOwn) {
    resources.Write("UI/HallBoard.json", "build hall");
    ASSERT_FALSE(fs::exists(DownloadDir()));

    auto hall = UResources::Load<TextAsset>("UI/HallBoard");

    EXPECT_TRUE(fs::is_directory(DownloadDir()));
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->text, "build hall");
    EXPECT_EQ(UResources::Load<TextAsset>("UI/Missing"), nullptr);
    Engine::Object* host = World().FindRoot(ResManager::OBJECT_NAME);
    ASSERT_TRUE(host);
    EXPECT_TRUE(World().IsPersistent(host));
}

TEST_F(ResManagerTest, ADownloadedBundleReplacesTheResourceAndIsReadOncePerScene) {
    resources.Write("UI/HallBoard.json", "build hall");
    resources.Write("Scenes/Menu.tpl.json", SceneText("MenuRoot"));
    WriteBundle("UI_!_HallBoard", {{"HallBoard.json", "patched hall"}});
    ResManager::InstallSceneLoader(World());

    auto first = UResources::Load<TextAsset>("UI/HallBoard");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "patched hall");

    // Within the scene the cached object answers, the file is not read again.
    WriteBundle("UI_!_HallBoard", {{"HallBoard.json", "second patch"}});
    EXPECT_EQ(UResources::Load<TextAsset>("UI/HallBoard"), first);

    World().LoadSceneNow("Menu");
    EXPECT_EQ(UResources::Load<TextAsset>("UI/HallBoard"), first) << "kept until a frame after the load";
    Frame();
    auto reread = UResources::Load<TextAsset>("UI/HallBoard");
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->text, "second patch");
}

TEST_F(ResManagerTest, ADownloadThatCannotServeFallsBackToTheBuildsOwnWithOneLine) {
    resources.Write("UI/HallBoard.json", "build hall");
    resources.Write("UI/Tip.json", "build tip");
    WriteBundle("UI_!_HallBoard", {{"Other.json", "x"}});
    WriteDownloaded("UI_!_Tip", "not a bundle at all");

    Engine::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        auto hall = UResources::Load<TextAsset>("UI/HallBoard");
        ASSERT_TRUE(hall);
        EXPECT_EQ(hall->text, "build hall");
    }
    std::shared_ptr<TextAsset> tip;
    UResources::LoadAsync<TextAsset>("UI/Tip", [&](std::shared_ptr<TextAsset> loaded) { tip = loaded; });
    for (int i = 0; i < 3 && !tip; ++i) Frame();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text, "build tip");

    const std::string& text = log.Text();
    auto count = [&](const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("UI_!_HallBoard is not a usable patch; using the build's own UI/HallBoard"), 1) << text;
    EXPECT_EQ(count("UI_!_Tip is not a usable patch; using the build's own UI/Tip"), 1) << text;
    // Left for the update's verification to repair.
    EXPECT_TRUE(fs::exists(DownloadDir() + "UI_!_Tip"));
}

TEST_F(ResManagerTest, OnlyPlainFileNamesDirectlyInTheFolderAreTaken) {
    WriteDownloaded("UI_!_HallBoard", "a");
    WriteDownloaded(".patchIndex", "index");
    WriteDownloaded(".hidden", "x");
    WriteDownloaded("..evil", "x");
    WriteDownloaded("back\\slash", "x");
    fs::create_directories(DownloadDir() + "sub");
    std::ofstream(DownloadDir() + "sub/inner") << "x";
    Engine::LogCapture log;

    ResManager* res = ResManager::Ins();

    std::vector<std::string> names;
    for (auto& [name, path] : res->DownloadedFiles) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{".patchIndex", "UI_!_HallBoard"}));
    EXPECT_EQ(UResources::ReqFile(".patchIndex"), DownloadDir() + ".patchIndex");
    EXPECT_EQ(UResources::ReqFile("sub/inner"), std::nullopt);
    for (const char* bad : {".hidden", "..evil", "back\\slash"})
        EXPECT_TRUE(log.Contains(std::string("unsafe name: ") + bad)) << bad;

    struct Case {
        std::string name;
        bool plain;
    } cases[] = {{"Config", true},     {"UI_!_Hall", true}, {".patchIndex", true}, {"", false},     {".", false},
                 {"..", false},        {".x", false},       {"a/b", false},        {"a\\b", false}, {"a..b", false},
                 {std::string("a\0b", 3), false}};
    for (auto& [name, plain] : cases) EXPECT_EQ(ResManager::IsPlainFileName(name), plain) << name;
    EXPECT_EQ(ResManager::DownloadNameOf("UI/Screens/Hall"), "UI_!_Screens_!_Hall");
}

TEST_F(ResManagerTest, OnceInstalledEveryLoadTakesTheDownloadFirst) {
    // The card is the build's own; the badge it instances has been patched, and so has the
    // text table the localized loader reads.
    resources.Write("UI/Card.tpl.json", R"({"name": "Card", "children": [{"template": "UI/Badge"}]})");
    resources.Write("UI/Badge.tpl.json", R"({"name": "BuildBadge"})");
    resources.Write("Table.json", "build table");
    resources.Write("UI/Tip.json", "build tip");
    WriteBundle("UI_!_Badge", {{"Badge.tpl.json", R"({"name": "PatchedBadge"})"}});
    WriteBundle("Table", {{"Table.json", "patched table"}});
    WriteDownloaded("UI_!_Tip", "not a bundle at all");

    UResources::UseForEveryLoad();
    Engine::Object* card = Engine::Templates::Instantiate("UI/Card", nullptr);
    auto table = LumoPlugin::Localization::LResources::Load<TextAsset>("Table");
    // A damaged download falls back to the build's store itself, not to the loader that sent it there.
    auto tip = Engine::Resources::Load<TextAsset>("UI/Tip");

    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text, "build tip");
    ASSERT_TRUE(card);
    ASSERT_EQ(card->ChildCount(), 1u);
    EXPECT_EQ(card->GetChild(0)->Name(), "PatchedBadge");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->text, "patched table");
}

TEST_F(ResManagerTest, ReadDownloadDirPicksUpNewFilesAndDropsTheCache) {
    WriteBundle("Panel", {{"Panel.json", "one"}});
    auto one = UResources::Load<TextAsset>("Panel");
    ASSERT_TRUE(one);
    WriteBundle("Panel", {{"Panel.json", "two"}});
    WriteDownloaded("Late", "x");

    ResManager::Ins()->ReadDownloadDir();

    EXPECT_EQ(UResources::Load<TextAsset>("Panel")->text, "two");
    EXPECT_TRUE(UResources::ReqFile("Late"));
}

TEST_F(ResManagerTest, StreamingAssetsPreferTheDownloadedFileNamedWithoutExtension) {
    streaming.Write("Config.json", "shipped");
    streaming.Write("language.txt", "en");
    WriteDownloaded("Config", "downloaded");
    ResManager* res = ResManager::Ins();

    EXPECT_EQ(res->GetUpdatedStreamingAssetPath("Config.json"), "file://" + DownloadDir() + "Config");
    EXPECT_EQ(res->GetUpdatedStreamingAssetPath("language.txt"), "file://" + streaming.Path() + "/language.txt");

    auto config = UResources::LoadStreamingAsset("Config.json");
    EXPECT_TRUE(config.Ok());
    EXPECT_EQ(config.text, "downloaded");
    EXPECT_EQ(UResources::LoadStreamingAsset("language.txt").text, "en");

    struct Case {
        const char* path;
    } failures[] = {{"missing.txt"}, {"../outside.txt"}, {"/etc/passwd"}};
    for (auto [path] : failures) {
        auto asset = UResources::LoadStreamingAsset(path);
        EXPECT_FALSE(asset.Ok()) << path;
        EXPECT_TRUE(asset.text.empty()) << path;
    }
}

TEST_F(ResManagerTest, StreamingAssetAsyncAnswersOnALaterFrame) {
    streaming.Write("language.txt", "zh");
    std::vector<std::string> answers;
    UResources::LoadStreamingAssetAsync("language.txt", [&](const ResManager::StreamingAsset& a) { answers.push_back(a.text); });
    UResources::LoadStreamingAssetAsync("none.txt", [&](const ResManager::StreamingAsset& a) { answers.push_back(a.error.empty() ? "ok" : "error"); });
    EXPECT_TRUE(answers.empty());
    Frame();
    EXPECT_EQ(answers, (std::vector<std::string>{"zh", "error"}));
}

TEST_F(ResManagerTest, AsyncLoadsOfOnePathShareOneLoadAndAnswerInOrder) {
    resources.Write("Theme.json", "build theme");
    WriteBundle("UI_!_HallBoard", {{"HallBoard.json", "patched hall"}});
    std::vector<std::pair<std::string, std::shared_ptr<TextAsset>>> answers;
    auto record = [&](std::string who) {
        return [&answers, who](std::shared_ptr<TextAsset> t) { answers.emplace_back(who, std::move(t)); };
    };

    UResources::LoadAsync<TextAsset>("UI/HallBoard", record("first"));
    UResources::LoadAsync<TextAsset>("UI/HallBoard", record("second"));
    UResources::LoadAsync<TextAsset>("Theme", record("theme"));
    UResources::LoadAsync<TextAsset>("Nothing", record("nothing"));
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(ResManager::Ins()->AsyncLoadingQueue.size(), 3u);

    Frames(2);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0].first, "first");
    EXPECT_EQ(answers[1].first, "second");
    ASSERT_TRUE(answers[0].second);
    EXPECT_EQ(answers[0].second->text, "patched hall");
    EXPECT_EQ(answers[0].second, answers[1].second);
    EXPECT_EQ(answers[2].second->text, "build theme");
    EXPECT_EQ(answers[3].second, nullptr);
    EXPECT_TRUE(ResManager::Ins()->AsyncLoadingQueue.empty());

    // Cached now: answered at once, and the synchronous load agrees.
    std::shared_ptr<TextAsset> cached;
    UResources::LoadAsync<TextAsset>("UI/HallBoard", [&](std::shared_ptr<TextAsset> t) { cached = t; });
    EXPECT_EQ(cached, answers[0].second);
    EXPECT_EQ(UResources::Load<TextAsset>("UI/HallBoard"), cached);
}

TEST_F(ResManagerTest, APatchedTemplateThatDoesNotBuildGivesWayToTheBuildsOwnNamingThePatch) {
    // A scale no float holds: the template reads, but no object can be built from it.
    const std::string broken = R"({"name": "Patched", "rect": {"scale": 3e40}})";
    resources.Write("UI/Panel.tpl.json", R"({"name": "BuildPanel"})");
    resources.Write("UI/Card.tpl.json", R"({"name": "Card", "children": [{"template": "UI/Badge"}]})");
    resources.Write("UI/Badge.tpl.json", R"({"name": "BuildBadge"})");
    resources.Write("Scenes/Menu.tpl.json", SceneText("BuildMenu"));
    WriteBundle("UI_!_Panel", {{"Panel.tpl.json", broken}});
    WriteBundle("UI_!_Badge", {{"Badge.tpl.json", broken}});
    WriteBundle("Menu", {{"Scenes/Menu.tpl.json", R"({"roots": [{"name": "PatchedMenu"}, )" + broken + "]}"}});
    UResources::UseForEveryLoad();
    ResManager::InstallSceneLoader(World());

    struct Case {
        const char* label;
        std::function<Engine::Object*()> build;
        const char* patch;
        const char* path;
        const char* built;  // the name of what was built
    } cases[] = {
        {"the template itself", [] { return Engine::Templates::Instantiate("UI/Panel", nullptr); }, "UI_!_Panel",
         "UI/Panel", "BuildPanel"},
        {"a template it instances",
         [] {
             Engine::Object* card = Engine::Templates::Instantiate("UI/Card", nullptr);
             return card && card->ChildCount() == 1 ? card->GetChild(0) : nullptr;
         },
         "UI_!_Badge", "UI/Card", "BuildBadge"},
        {"a scene",
         [this] {
             UResources::ReqScene("Menu");
             World().LoadSceneNow("Menu");
             return World().FindRoot("PatchedMenu") ? World().FindRoot("PatchedMenu") : World().FindRoot("BuildMenu");
         },
         "Menu", "Scenes/Menu", "BuildMenu"},
    };
    for (const auto& c : cases) {
        Engine::LogCapture log;
        for (int time = 0; time < 2; ++time) {
            Engine::Object* built = c.build();
            ASSERT_TRUE(built) << c.label << ": " << log.Text();
            EXPECT_EQ(built->Name(), c.built) << c.label;
        }
        const std::string line =
            std::string("the patch ") + c.patch + " does not build " + c.path + "; using the build's own copy";
        EXPECT_EQ(log.Count(line), 1u) << c.label << ": " << log.Text();
        EXPECT_TRUE(log.Contains("past a float's range")) << c.label << ": the patch's fault is named";
    }
}

TEST_F(ResManagerTest, ARequestedSceneBundleIsLoadedAndClosedAfterTheSceneLoad) {
    resources.Write("Scenes/Menu.tpl.json", SceneText("BuildMenu"));
    WriteBundle("Level", {{"Scenes/Level.tpl.json", SceneText("PatchedLevel")}});
    WriteBundle("Empty", {{"Other.tpl.json", SceneText("x")}});
    ResManager::InstallSceneLoader(World());
    ResManager* res = ResManager::Ins();

    EXPECT_TRUE(UResources::ReqScene("Menu"));
    EXPECT_FALSE(UResources::ReqScene("Nowhere"));
    EXPECT_FALSE(UResources::ReqScene("Empty"));
    EXPECT_FALSE(res->CachedSceneBundles.contains("Empty"));
    ASSERT_TRUE(UResources::ReqScene("Level"));
    auto bundle = res->CachedSceneBundles.at("Level");

    World().LoadSceneNow("Level");
    EXPECT_TRUE(World().FindRoot("PatchedLevel"));
    EXPECT_TRUE(bundle->IsUnloaded());
    Frame();
    EXPECT_TRUE(res->CachedSceneBundles.empty());

    World().LoadSceneNow("Menu");
    EXPECT_TRUE(World().FindRoot("BuildMenu"));
    EXPECT_FALSE(World().FindRoot("PatchedLevel"));
}

TEST_F(ResManagerTest, AsyncSceneRequestsAreQueuedAndAnsweredTogether) {
    resources.Write("Scenes/Menu.tpl.json", SceneText("BuildMenu"));
    WriteBundle("Level", {{"Level.tpl.json", SceneText("PatchedLevel")}});
    std::vector<std::string> answers;
    auto record = [&](std::string who) { return [&answers, who](bool ok) { answers.push_back(who + (ok ? " yes" : " no")); }; };

    UResources::ReqSceneAsync("Menu", record("menu"));  // nothing downloaded: at once
    UResources::ReqSceneAsync("Level", record("level 1"));
    UResources::ReqSceneAsync("Level", record("level 2"));
    EXPECT_EQ(answers, (std::vector<std::string>{"menu yes"}));

    Frame();
    EXPECT_EQ(answers, (std::vector<std::string>{"menu yes", "level 1 yes", "level 2 yes"}));
    EXPECT_TRUE(ResManager::Ins()->CachedSceneBundles.contains("Level"));
    EXPECT_TRUE(ResManager::Ins()->AsyncLoadingSceneQueue.empty());
}

}  // namespace

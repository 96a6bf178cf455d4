/*
 * Checks loading by path without extension, where the requested type picks the loader and with it
 * the file. Each fixture test gets a temporary resources folder, an empty cache and a loader for a
 * two-file fake atlas; it writes files, loads them and looks at the result, the cache count or the
 * log.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/AssetSource.h"
#include "engine/assets/Paths.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/support/TempDir.h"

using namespace Engine;

namespace {
// A stand-in for an atlas: its JSON names the sprites, its PNG sits beside it.
struct FakeAtlas {
    std::string json;
    std::string png;
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resources path and the cache are shared by the whole process, so the old path is
        // kept for TearDown, and the cache is emptied so that no asset from another folder is
        // handed out.
        _oldRoot = Paths::ResourcesPath();
        Paths::SetResourcesPath(dir.Path());
        Resources::ClearCache();
        AssetLoaders::Register<FakeAtlas>({".atlas.json"}, [](const AssetData& data) {
            // The path comes without its extension, so UI/Theme gives Theme.png. Without a slash
            // rfind returns npos, npos + 1 is 0, and the whole path is used.
            auto png = data.ReadSibling(data.path.substr(data.path.rfind('/') + 1) + ".png");
            // Load turns this exception into a null result and logs its text, which a test below
            // relies on.
            if (!png) throw std::runtime_error("missing its png");
            return std::make_shared<FakeAtlas>(FakeAtlas{std::string(data.Text()), std::string(png->begin(), png->end())});
        });
    }
    void TearDown() override {
        AssetLoaders::Unregister<FakeAtlas>();
        Resources::ClearCache();
        Paths::SetResourcesPath(_oldRoot);
    }

    TestSupport::TempDir dir;
    std::string _oldRoot;
};
}  // namespace

TEST(AssetPaths, OnlyPlainRelativePathsPass) {
    struct Case {
        const char* path;
        bool plain;
    } cases[] = {
        {"UI/Hall", true},       {"Theme.atlas.json", true}, {"a/b/c.png", true},   {"", false},
        {"/etc/passwd", false},  {"../secret", false},       {"UI/../../x", false}, {"UI//Hall", false},
        {"./Hall", false},       {"UI/", false},             {"UI\\Hall", false},   {"C:/x", false},
    };
    for (auto [path, plain] : cases) EXPECT_EQ(IsPlainRelativePath(path), plain) << path;
    // The explicit length keeps the zero byte and what follows; a plain literal would end there
    // and test just a.
    EXPECT_FALSE(IsPlainRelativePath(std::string("a\0b", 3)));
}

TEST_F(ResourcesTest, TextAssetsLoadByPathWithoutExtensionAndAreCached) {
    dir.Write("Config.json", "{\"freeDiamond\":10}");
    dir.Write("Lang/zh/ScriptText.txt", "你好");
    dir.Write("Data/Level.bytes", std::string("\x01\x00\x02", 3));

    auto config = Resources::Load<TextAsset>("Config");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->text, "{\"freeDiamond\":10}");
    EXPECT_EQ(config->name, "Config");
    auto text = Resources::Load<TextAsset>("Lang/zh/ScriptText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "你好");
    auto bytes = Resources::Load<TextAsset>("Data/Level");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->bytes, (std::vector<std::uint8_t>{1, 0, 2}));

    EXPECT_EQ(Resources::Load<TextAsset>("Config"), config);
    EXPECT_EQ(Resources::CachedCount(), 3u);
    // Drops the reference held here to Level, while config and text are still held, so unloading
    // takes the count from 3 to 2.
    bytes.reset();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::CachedCount(), 2u);
}

TEST_F(ResourcesTest, TypeChoosesTheLoaderAndItsSiblingFiles) {
    dir.Write("Theme.atlas.json", "{\"sprites\":[]}");
    dir.Write("Theme.png", "PNGDATA");
    auto atlas = Resources::Load<FakeAtlas>("Theme");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->json, "{\"sprites\":[]}");
    EXPECT_EQ(atlas->png, "PNGDATA");
    // The same path as a text asset finds nothing: text loaders do not read .atlas.json.
    EXPECT_FALSE(Resources::Load<TextAsset>("Theme"));
}

TEST_F(ResourcesTest, MissingBrokenUnregisteredAndEscapingPathsGiveNull) {
    dir.Write("Broken.atlas.json", "{}");  // no png beside it
    Log::SetQuiet(true);
    LogCapture log;
    EXPECT_FALSE(Resources::Load<TextAsset>("Nowhere"));
    EXPECT_FALSE(Resources::Load<FakeAtlas>("Broken"));
    EXPECT_TRUE(log.Contains("Broken.atlas.json: missing its png")) << log.Text();
    EXPECT_FALSE(Resources::Load<int>("Config"));
    EXPECT_TRUE(log.Contains("no loader"));
    EXPECT_FALSE(Resources::Load<TextAsset>("../outside"));
    EXPECT_TRUE(log.Contains("refusing path"));
    Log::SetQuiet(false);
    // None of the failed attempts above may leave an entry behind.
    EXPECT_EQ(Resources::CachedCount(), 0u);
}

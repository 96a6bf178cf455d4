/*
 * Writes asset bundles, reads them back and checks that damaged ones are refused with the right
 * reason. The positions used here follow the format: a 32-byte header with the version at 8, the
 * entry count at 12, the index size at 16 and the index checksum at 24, then the index. An index
 * entry starts with a 4-byte name length, the name, an 8-byte offset and an 8-byte size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/Crc32.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/support/TempDir.h"

using namespace Engine;

namespace {
// Made from two files, so that loading one proves a loader can read a neighbour of its own file.
struct PairAsset {
    std::string main;
    std::string sibling;
};

// The order of entries matters: the damage table computes positions inside the first, and its
// duplicate case renames that one to match the second.
std::vector<std::uint8_t> SampleBundle() {
    AssetBundleWriter writer;
    writer.Add("UI/Hall.json", std::string("{\"name\":\"Hall\"}"));
    writer.Add("UI/Hall.pair", std::string("main"));
    writer.Add("UI/Hall.side", std::string("side"));
    writer.Add("Empty.txt", std::string());
    return writer.ToBytes();
}

// Lowest byte first, as the format stores numbers: 1000 is 0x3E8 and becomes E8 03 00 00.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void PutU64(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t v) {
    PutU32(bytes, at, static_cast<std::uint32_t>(v));
    PutU32(bytes, at + 4, static_cast<std::uint32_t>(v >> 32));
}

// Rewrites the index checksum so a doctored index reaches the checks behind it.
void Reseal(std::vector<std::uint8_t>& bytes) {
    // Copied as raw bytes, so this reads the stored size as meant on a little-endian machine; the
    // buffer must hold at least the full header.
    std::uint64_t indexSize = 0;
    std::memcpy(&indexSize, &bytes[16], 8);
    PutU32(bytes, 24, Crc32(bytes.data() + 32, static_cast<std::size_t>(indexSize)));
}
}  // namespace

TEST(Crc32, MatchesTheStandardCheckValue) {
    EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32("", 0), 0u);
}

TEST(AssetBundle, RoundTripsThroughAFileAndTheLoaders) {
    AssetLoaders::Register<PairAsset>({".pair"}, [](const AssetData& data) {
        auto side = data.ReadSibling("Hall.side");
        return std::make_shared<PairAsset>(PairAsset{std::string(data.Text()), side ? std::string(side->begin(), side->end()) : ""});
    });
    TestSupport::TempDir dir;
    AssetBundleWriter writer;
    writer.Add("UI/Hall.json", std::string("{\"name\":\"Hall\"}"));
    writer.Add("UI/Hall.pair", std::string("main"));
    writer.Add("UI/Hall.side", std::string("side"));
    writer.Add("Empty.txt", std::string());
    writer.WriteToFile(dir / "patch.bundle");

    auto bundle = AssetBundle::LoadFromFile(dir / "patch.bundle");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"UI/Hall.json", "UI/Hall.pair", "UI/Hall.side", "Empty.txt"}));
    // Three files share this stem, and the asset type decides between them: TextAsset takes the
    // .json here, PairAsset the .pair below.
    auto hall = bundle->LoadAsset<TextAsset>("UI/Hall");
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->text, "{\"name\":\"Hall\"}");
    // Compares pointers: a second load must return the same object, not an equal copy.
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("UI/Hall"), hall);
    auto empty = bundle->LoadAsset<TextAsset>("Empty.txt");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text, "");
    auto pair = bundle->LoadAsset<PairAsset>("UI/Hall");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->main, "main");
    EXPECT_EQ(pair->sibling, "side");

    bundle->Unload(true);
    Log::SetQuiet(true);
    EXPECT_FALSE(bundle->LoadAsset<TextAsset>("Empty"));
    Log::SetQuiet(false);
    EXPECT_EQ(hall->text, "{\"name\":\"Hall\"}") << "assets handed out outlive the bundle";
    // Loaders are registered for the whole process, so this one is taken out again before other
    // tests run.
    AssetLoaders::Unregister<PairAsset>();
}

TEST(AssetBundle, WriterRefusesNamesThatCouldEscape) {
    AssetBundleWriter writer;
    for (const char* name : {"/abs.txt", "../up.txt", "a/../b.txt", "", "dir/"})
        EXPECT_THROW(writer.Add(name, std::string("x")), std::invalid_argument) << name;
    writer.Add("ok.txt", std::string("x"));
    EXPECT_THROW(writer.Add("ok.txt", std::string("y")), std::invalid_argument);
}

TEST(AssetBundle, HostileOrDamagedFilesFailCleanly) {
    const std::vector<std::uint8_t> good = SampleBundle();
    const std::size_t firstEntry = 32;  // name length of "UI/Hall.json", then the name
    // The 4 bytes of length and the 12 characters of UI/Hall.json follow position 32, so the
    // offset sits at 48 and the size at 56.
    const std::size_t firstOffset = firstEntry + 4 + 12;
    // Cases aimed at a check behind the checksum reseal the index first; the bit flip leaves the
    // checksum stale on purpose. With size ~0, offset + size wraps to offset - 1, which looks
    // inside the file, so the loader has to catch the overflow. The duplicate case overwrites json
    // at position 44 with pair, turning the first name into the second.
    struct Case {
        const char* label;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* reason;
    } cases[] = {
        {"empty file", [](auto& b) { b.clear(); }, "too short"},
        {"wrong magic", [](auto& b) { b[0] = 'X'; }, "not an asset bundle"},
        {"future version", [](auto& b) { PutU32(b, 8, 2); }, "unsupported version"},
        {"cut inside the index", [](auto& b) { b.resize(40); }, "index runs past"},
        {"index bit flip", [](auto& b) { b[40] ^= 1; }, "index checksum"},
        {"huge entry count", [](auto& b) { PutU32(b, 12, 0xFFFFFFFF); }, "too many entries"},
        {"count beyond index", [](auto& b) { PutU32(b, 12, 1000); Reseal(b); }, "too small"},
        {"absolute name", [](auto& b) { b[firstEntry + 4] = '/'; Reseal(b); }, "not a plain relative path"},
        {"dot-dot name", [](auto& b) { std::memcpy(&b[firstEntry + 4], "../", 3); Reseal(b); }, "not a plain relative path"},
        {"offset past the end", [=](auto& b) { PutU64(b, firstOffset, 1u << 30); Reseal(b); }, "outside the file"},
        {"size wraps around", [=](auto& b) { PutU64(b, firstOffset + 8, ~0ull); Reseal(b); }, "outside the file"},
        {"offset into the header", [=](auto& b) { PutU64(b, firstOffset, 0); Reseal(b); }, "outside the file"},
        {"duplicate names", [](auto& b) { std::memcpy(&b[firstEntry + 4 + 8], "pair", 4); Reseal(b); }, "appears twice"},
    };
    Log::SetQuiet(true);
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        LogCapture log;
        EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes, c.label)) << c.label;
        // Null alone could come from the wrong check, so the logged reason must match too.
        EXPECT_TRUE(log.Contains(c.reason)) << c.label << ": " << log.Text();
    }
    Log::SetQuiet(false);
    EXPECT_TRUE(AssetBundle::LoadFromMemory(good));
}

TEST(AssetBundle, DamagedEntryIsRefusedWhileOthersStillLoad) {
    std::vector<std::uint8_t> bytes = SampleBundle();
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    ASSERT_TRUE(bundle);
    // Flips one bit in the entry's data, turning { into [. The index and its checksum still match,
    // so the bundle opens and the damage is found only when this entry is loaded.
    bytes[bundle->Find("UI/Hall.json")->offset] ^= 0x20;
    bundle = AssetBundle::LoadFromMemory(bytes);
    ASSERT_TRUE(bundle);
    Log::SetQuiet(true);
    LogCapture log;
    EXPECT_FALSE(bundle->LoadAsset<TextAsset>("UI/Hall"));
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains("memory:UI/Hall.json is damaged"));
    EXPECT_TRUE(bundle->LoadAsset<TextAsset>("Empty"));
}

TEST(AssetBundle, BundleWithNoEntriesLoadsEmptyFromMemoryAndFile) {
    const std::vector<std::uint8_t> empty = AssetBundleWriter().ToBytes();
    // Without entries the index is empty and the bundle is the header alone.
    ASSERT_EQ(empty.size(), AssetBundle::HEADER_SIZE);
    auto fromMemory = AssetBundle::LoadFromMemory(empty);
    ASSERT_TRUE(fromMemory);
    EXPECT_TRUE(fromMemory->GetAllAssetNames().empty());
    EXPECT_FALSE(fromMemory->ReadFile("UI/Hall.json"));

    TestSupport::TempDir dir;
    dir.Write("empty.bundle", std::string(empty.begin(), empty.end()));
    auto fromFile = AssetBundle::LoadFromFile(dir / "empty.bundle");
    ASSERT_TRUE(fromFile);
    EXPECT_TRUE(fromFile->GetAllAssetNames().empty());
}

TEST(AssetBundle, MissingFileIsAnErrorNotACrash) {
    Log::SetQuiet(true);
    LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromFile("/nonexistent/patch.bundle"));
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains("/nonexistent/patch.bundle"));
}

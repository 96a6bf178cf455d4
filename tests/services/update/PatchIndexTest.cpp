#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "json/JObject.h"
#include "infra/security/DESUtil.h"
#include "infra/security/MD5Util.h"
#include "services/update/MainPakIndex.h"
#include "services/update/Patch.h"
#include "services/update/PatchIndex.h"
#include "services/update/UpdateFixture.h"

namespace UpdateTest {
namespace {

using LumoPlugin::Data::Json::JObject;
using LumoPlugin::Security::DESUtil;
using LumoPlugin::Security::MD5Util;
using namespace LumoPlugin::Update;

std::shared_ptr<JObject> Json(const std::string& text) { return JObject::Parse(text); }

TEST(PatchForms, PatchesReadLenientlyAndWriteSizeAsASinglePrecisionNumber) {
    struct Case {
        const char* member;  // the value of one "Patches" member
        Patch read;
        bool needDelete;
        const char* written;
    } cases[] = {
        {R"({"Version": 2, "Size": 2, "MD5": "AB12"})", {2, 2.0f, "AB12"}, false, R"({"Version":2,"Size":2.0,"MD5":"AB12"})"},
        {R"({"Version": 3, "Size": 1.5, "MD5": "ab"})", {3, 1.5f, "ab"}, false, R"({"Version":3,"Size":1.5,"MD5":"ab"})"},
        {R"({"Version": 4, "Size": 0.1})", {4, 0.1f, ""}, true, R"({"Version":4,"Size":0.1,"MD5":""})"},
        {R"({"MD5": null})", {0, 0.0f, ""}, true, R"({"Version":0,"Size":0.0,"MD5":""})"},
        {R"({"Version": "7", "Size": "x"})", {7, 0.0f, ""}, true, R"({"Version":7,"Size":0.0,"MD5":""})"},
        // A member that is not an object reads as a deletion.
        {R"("UI_!_Hall")", {0, 0.0f, ""}, true, R"({"Version":0,"Size":0.0,"MD5":""})"},
        {R"([1, 2])", {0, 0.0f, ""}, true, R"({"Version":0,"Size":0.0,"MD5":""})"},
    };
    for (const auto& c : cases) {
        PatchMap map = CreateDicFromJObj(*Json(std::string(R"({"p": )") + c.member + "}"));
        ASSERT_EQ(map.size(), 1u) << c.member;
        const Patch& patch = *map.Find("p");
        EXPECT_EQ(patch, c.read) << c.member;
        EXPECT_EQ(patch.NeedDelete(), c.needDelete) << c.member;
        EXPECT_EQ(patch.ToJObject()->ToString(), c.written) << c.member;
    }
}

TEST(PatchForms, AMapKeepsItsOrderThroughJsonAndReplacesInPlace) {
    PatchMap map{{"b", {1, 1, "11"}}, {"a", {2, 2, "22"}}, {"c", {3, 3, ""}}};
    map.Set("a", {5, 0.5f, "55"});
    EXPECT_EQ(map.Names(), (std::vector<std::string>{"b", "a", "c"}));
    std::string text = DicToJObj(map)->ToString();
    EXPECT_EQ(text, R"({"b":{"Version":1,"Size":1.0,"MD5":"11"},"a":{"Version":5,"Size":0.5,"MD5":"55"},)"
                    R"("c":{"Version":3,"Size":3.0,"MD5":""}})");
    EXPECT_EQ(CreateDicFromJObj(*Json(text)), map);
}

TEST(PatchIndexForms, AnOfferReadsItsMembersAndCountsOnlyWhatIsDownloaded) {
    auto offer = Json(R"({"Type": 2, "Version": 40, "PatchVersion": 3, "Info": "Fixes", "URL": "http://h/PatchDownload/{0}-{1}",
                          "Patches": {"UI_!_HallBoard": {"Version": 2, "Size": 1.5, "MD5": "aa"},
                                      "Config": {"Version": 1, "Size": 0.25, "MD5": "bb"},
                                      "Gone": {"Version": 3, "Size": 9, "MD5": ""}}})");
    PatchIndex index(12, *offer);
    EXPECT_EQ(index.Version, 40);
    EXPECT_EQ(index.PatchVersion, 3);
    EXPECT_EQ(index.PatchInfo, "Fixes");
    EXPECT_EQ(index.PatchBaseURL, "http://h/PatchDownload/{0}-{1}");
    EXPECT_EQ(index.Patches.Names(), (std::vector<std::string>{"UI_!_HallBoard", "Config", "Gone"}));
    EXPECT_FLOAT_EQ(index.TotalPatchSize, 1.75f) << "the deletion does not count";

    PatchIndex sparse(12, *Json("{}"));
    EXPECT_EQ(sparse.Version, 12) << "the app's version code when absent";
    EXPECT_EQ(sparse.PatchVersion, 0);
    EXPECT_EQ(sparse.PatchInfo, std::nullopt);
    EXPECT_EQ(sparse.PatchBaseURL, std::nullopt);
    EXPECT_TRUE(sparse.Patches.empty());

    PatchIndex fresh;
    EXPECT_EQ(fresh.Version, -1);
    EXPECT_EQ(fresh.PatchVersion, 0);
    EXPECT_EQ(fresh.PatchInfo, "默认补丁包更新公告");
    EXPECT_EQ(fresh.PatchBaseURL, PatchIndex::DefaultPatchBaseURL);
    EXPECT_TRUE(fresh.PatchBaseURL->ends_with("/PatchDownload/{0}-{1}"));
}

TEST(PatchIndexForms, FilterKeepsNewNamesDeletionsAndHigherVersionsOnly) {
    PatchIndex local;
    local.SetNewPatches({{"same", {2, 1, "aa"}}, {"older", {1, 1, "aa"}}, {"newer", {5, 1, "aa"}},
                         {"deleted", {3, 0, ""}}, {"negative", {-4, 1, "aa"}}});
    PatchIndex server;
    server.SetNewPatches({{"fresh", {1, 1, "bb"}},
                          {"same", {2, 1, "bb"}},
                          {"older", {2, 1, "bb"}},
                          {"newer", {4, 1, "bb"}},
                          {"deleted", {3, 0, ""}},
                          {"remove", {1, 0, ""}},
                          {"negative", {-3, 1, "bb"}}});
    EXPECT_EQ(PatchIndex::FilterUpdatePatch(local, server).Names(),
              (std::vector<std::string>{"fresh", "older", "deleted", "remove", "negative"}));
    EXPECT_EQ(PatchIndex::FilterUpdatePatch(local, server).Find("older")->MD5, "bb") << "the server's entry";
}

class PatchIndexFile : public UpdateFixture {};

TEST_F(PatchIndexFile, TheFileIsTheEncryptedCompactJsonWithoutInfoAndReadsBackWithoutABaseAddress) {
    PatchIndex index;
    index.Version = 12;
    index.PatchVersion = 3;
    index.PatchInfo = "not written";
    index.PatchBaseURL = std::nullopt;
    index.SetNewPatches({{"UI_!_HallBoard", {2, 2, "AA"}}, {"Old", {3, 0, ""}}});
    std::filesystem::create_directories(DownloadDir());
    index.WriteToFile();

    auto folder = Folder();
    EXPECT_EQ(folder.size(), 1u) << "no temporary is left";
    const std::string& text = folder[".patchIndex"];
    EXPECT_EQ(DESUtil::DefaultDecrypt(text),
              R"({"Version":12,"PatchVersion":3,"PatchBaseURL":null,)"
              R"("Patches":{"UI_!_HallBoard":{"Version":2,"Size":2.0,"MD5":"AA"},"Old":{"Version":3,"Size":0.0,"MD5":""}}})");
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");

    index.PatchBaseURL = "http://h/{0}-{1}";
    index.WriteToFile();
    PatchIndex back = PatchIndex::ReadFromFile(99, PatchIndex::FilePath());
    EXPECT_EQ(back.Version, 12);
    EXPECT_EQ(back.PatchVersion, 3);
    EXPECT_EQ(back.PatchBaseURL, std::nullopt) << "the reader takes the address from \"URL\"";
    EXPECT_EQ(back.PatchInfo, std::nullopt);
    EXPECT_EQ(back.Patches, index.Patches);
}

TEST_F(PatchIndexFile, AFolderThatCannotBeWrittenThrowsAndKeepsTheOldFile) {
    PatchIndex index;
    std::filesystem::create_directories(DownloadDir());
    index.WriteToFile();
    std::string before = ReadDownloaded(".patchIndex");
    // A folder in the way of the temporary: root may write anywhere, but not over a folder.
    std::filesystem::create_directories(DownloadDir() + ".patchIndex.writing/x");
    index.PatchVersion = 9;
    EXPECT_THROW(index.WriteToFile(), std::runtime_error);
    EXPECT_EQ(ReadDownloaded(".patchIndex"), before);
}

TEST_F(PatchIndexFile, VerificationFindsMissingChangedAndLeftoverFiles) {
    WriteDownloaded("good", "good bytes");
    WriteDownloaded("upper", "upper bytes");
    WriteDownloaded("changed", "changed bytes");
    WriteDownloaded("leftover", "still here");
    PatchIndex index;
    std::string upper = MD5Util::GetMD5(std::string_view("upper bytes"));
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    index.SetNewPatches({{"good", {1, 1, MD5Util::GetMD5(std::string_view("good bytes"))}},
                         {"upper", {1, 1, upper}},
                         {"changed", {1, 1, MD5Util::GetMD5(std::string_view("what was published"))}},
                         {"missing", {1, 1, MD5Util::GetMD5(std::string_view("x"))}},
                         {"leftover", {2, 0, ""}},
                         {"gone", {2, 0, ""}}});

    PatchMap bad = index.VerifyPatches(ResManager::ListDownloadDir());
    EXPECT_EQ(bad.Names(), (std::vector<std::string>{"changed", "missing", "leftover"}));
    EXPECT_EQ(*bad.Find("changed"), *index.Patches.Find("changed")) << "returned unchanged";
}

TEST(MainPakIndexForms, TheVersionPacksMajorMinorRevisionTwoDigitsEach) {
    struct Case {
        int major, minor, revision;
        std::int32_t packed;
        const char* name;
    } cases[] = {{1, 2, 3, 10203, "1.2.3"}, {0, 0, 1, 1, "0.0.1"}, {2, 10, 0, 21000, "2.10.0"},
                 {99, 99, 99, 999999, "99.99.99"}};
    for (auto c : cases) {
        EXPECT_EQ(MainPakIndex::Pack(c.major, c.minor, c.revision), c.packed) << c.name;
        EXPECT_EQ(MainPakIndex::VersionName(c.packed), c.name);
    }
    EXPECT_EQ(MainPakIndex::VersionName(1234567), "23.45.67") << "each part modulo 100";

    MainPakIndex offered(40, *Json(R"({"Type": 1, "Version": 10203, "Info": "Bigger boards", "URL": "https://store/x"})"));
    EXPECT_EQ(offered.Version, 10203);
    EXPECT_EQ(offered.Info, "Bigger boards");
    EXPECT_EQ(offered.URL, "https://store/x");
    MainPakIndex bare(40, *Json(R"({"Type": 1})"));
    EXPECT_EQ(bare.Version, 40);
    EXPECT_EQ(bare.Info, "");
    EXPECT_EQ(bare.URL, "");
}

}  // namespace
}  // namespace UpdateTest

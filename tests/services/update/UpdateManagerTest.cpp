#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/net/WebRequest.h"
#include "engine/support/TempDir.h"
#include "engine/support/TestHttpServer.h"
#include "json/JObject.h"
#include "infra/security/DESUtil.h"
#include "infra/security/MD5Util.h"
#include "server/ServerProcess.h"
#include "services/resources/UResources.h"
#include "services/update/UpdateFixture.h"
#include "services/update/UpdateManager.h"

namespace UpdateTest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using LumoPlugin::Data::Json::JObject;
using LumoPlugin::Security::MD5Util;
using LumoPlugin::Update::MainPakIndex;
using LumoPlugin::Update::PatchIndex;
using LumoPlugin::Update::UpdateManager;
using TestSupport::HttpConnection;
using TestSupport::HttpRequestRecord;
using TestSupport::TestHttpServer;

constexpr std::int32_t APP_VERSION = 1;

// The reports, in order, as text.
class Recorder : public LumoPlugin::Update::IUpdateListener {
public:
    void OnPassUpdate() override { Add("pass"); }
    void OnFindMainUpdate(const MainPakIndex& index) override {
        Add("main " + std::to_string(index.Version) + " " + index.URL);
    }
    void OnFindPatchUpdate(const std::string& info, float size, std::int32_t patchVersion) override {
        char text[64];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(size));
        Add("find " + info + " " + text + " " + std::to_string(patchVersion));
    }
    void OnPatchDownloadProgress(const std::string& name, float progress, std::int32_t current,
                                 std::int32_t total) override {
        // Every frame of a download reports; one line per patch says it reached the end.
        if (progress >= 1.0f) Add("done " + name + " " + std::to_string(current) + "/" + std::to_string(total));
        else if (progress < 0 || progress > 1) Add("progress out of range");
    }
    void OnPatchDownloadFail(const std::string& error) override { Add("fail " + error); }
    void OnPatchDownloadFinish() override { Add("finish"); }
    void OnVerifyStart() override { Add("verify"); }
    void OnVerifyFail() override { Add("verify fail"); }
    void OnVerifySuccess() override { Add("verify ok"); }
    void OnError(const std::string& error) override { Add("error " + error); }

    void Add(const std::string& report) {
        if (report.starts_with("done ") && !reports.empty() && reports.back() == report) return;
        reports.push_back(report);
    }
    std::string Last() const { return reports.empty() ? "" : reports.back(); }

    std::vector<std::string> reports;
};

// A patch to publish: its name and bytes, or a deletion.
struct Published {
    std::string name;
    std::optional<std::string> bytes;
};

class UpdateManagerTest : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        Engine::Device::Reset();
        Engine::Device::SetOpenUrlHook([this](const std::string& url) { opened.push_back(url); });
        data.Write("outside", "the player's own file");
    }
    void TearDown() override {
        Engine::WebRequests::AbortAll();
        Engine::WebRequests::Pump();
        UpdateFixture::TearDown();
        UpdateManager::CheckTimeOut() = 20;
        UpdateManager::DownloadTimeOut() = 300;
        Engine::Device::Reset();
    }

    // Writes pub/files/<name>-<set> and the set's offer, as `wordgrove-tool patch make` does.
    void Publish(int set, const std::vector<Published>& patches, const std::string& info = "Fixes") {
        auto entries = std::make_shared<JObject>();
        for (const auto& p : patches) {
            auto entry = std::make_shared<JObject>();
            entry->Add("Version", set);
            entry->Add("Size", p.bytes ? static_cast<float>(p.bytes->size()) : 0.0f);
            entry->Add("MD5", p.bytes ? MD5Util::GetMD5(*p.bytes) : std::string());
            entries->Add(p.name, entry);
            if (p.bytes) pub.Write("files/" + p.name + "-" + std::to_string(set), *p.bytes);
        }
        JObject offer;
        offer.Add("Type", 2);
        offer.Add("Version", APP_VERSION);
        offer.Add("PatchVersion", set);
        offer.Add("Info", info);
        offer.Add("URL", "/PatchDownload/{0}-{1}");
        offer.Add("Patches", entries);
        pub.Write("offers/" + std::to_string(APP_VERSION) + "/" + std::to_string(set) + ".json", offer.ToString());
    }
    static std::string Bundle(const std::string& entry, const std::string& text) {
        Engine::AssetBundleWriter writer;
        writer.Add(entry, text);
        auto bytes = writer.ToBytes();
        return {bytes.begin(), bytes.end()};
    }

    void Tick() {
        Engine::WebRequests::Pump();
        Frame();
        if (Engine::WebRequests::ActiveCount() > 0) std::this_thread::sleep_for(1ms);
    }
    bool Idle() {
        auto* manager = UpdateManager::Existing();
        return !manager || (!manager->IsChecking() && !manager->IsUpdating());
    }
    // A check with the manager's own steps after it, until nothing is left to do.
    void CheckAndSettle(const std::string& url) {
        listener.reports.clear();
        UpdateManager::Ins()->Init(APP_VERSION);
        UpdateManager::Ins()->CheckUpdate(url, nullptr, &listener);
        for (int frame = 0; frame < 60 * 60 && !Idle(); ++frame) Tick();
        Tick();
        ASSERT_TRUE(Idle()) << "the update never settled";
    }
    // A new process: the managers go, the folder stays.
    void Restart() {
        World().Clear();
        Engine::Routines::Clear();
        Engine::Resources::ClearCache();
    }
    // The download folder without the index, and the local index's entries.
    std::map<std::string, std::string> Installed() const {
        auto files = Folder();
        files.erase(".patchIndex");
        return files;
    }
    std::string IndexText() const {
        return LumoPlugin::Security::DESUtil::DefaultDecrypt(ReadDownloaded(".patchIndex"));
    }
    // Everything in the data folder but the download folder: a hot update leaves it alone.
    std::map<std::string, std::string> Outside() const {
        std::map<std::string, std::string> files;
        for (const auto& item : fs::recursive_directory_iterator(data.Path())) {
            std::string rel = fs::relative(item.path(), data.Path()).generic_string();
            if (rel.starts_with("Update")) continue;
            files[rel] = item.is_regular_file() ? ToolSlurp(item.path()) : "<folder>";
        }
        return files;
    }
    static std::string ToolSlurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TestSupport::TempDir pub;
    TestSupport::TempDir backendData;
    Recorder listener;
    std::vector<std::string> opened;
};

TEST_F(UpdateManagerTest, AnOfferedSetIsFetchedInOrderVerifiedAndUsed) {
    std::string hall = Bundle("HallBoard.json", "patched hall");
    resources.Write("UI/HallBoard.json", "build hall");
    WriteDownloaded("Old", "installed before");
    Publish(3, {{"UI_!_HallBoard", hall}, {"Config", std::string("config")}, {"Old", std::nullopt}});
    TestSupport::ServerProcess server(backendData.Path(), 0, "", {"--patches", pub.Path()});

    EXPECT_EQ(UpdateManager::Ins()->PatchVersionCode(), -1) << "before the first Init";
    UpdateManager::Ins()->Init(APP_VERSION);
    EXPECT_EQ(UpdateManager::Ins()->PatchVersionCode(), 0) << "first launch";
    CheckAndSettle(server.Url() + "/api/update/check");

    char size[32];
    std::snprintf(size, sizeof size, "%g", static_cast<double>(hall.size() + 6));
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"find Fixes " + std::string(size) + " 3",
                                                          "done UI_!_HallBoard 1/3", "done Config 2/3", "done Old 3/3",
                                                          "finish", "verify", "verify ok", "pass"}));
    EXPECT_EQ(Installed(), (std::map<std::string, std::string>{{"UI_!_HallBoard", hall}, {"Config", "config"}}));
    EXPECT_TRUE(IndexText().starts_with(R"({"Version":1,"PatchVersion":3,"PatchBaseURL":)")) << IndexText();
    EXPECT_EQ(UpdateManager::Ins()->PatchVersionCode(), 3);
    auto loaded = LumoPlugin::Update::UResources::Load<Engine::TextAsset>("UI/HallBoard");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->text, "patched hall");

    // Installed: the next start fetches nothing and passes.
    Restart();
    CheckAndSettle(server.Url() + "/api/update/check");
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"verify", "verify ok", "pass"}));
}

TEST_F(UpdateManagerTest, AnAlteredOrLeftoverFileIsRepairedFromTheNoUpdateAnswer) {
    Publish(1, {{"A", std::string("a1")}, {"B", std::string("b1")}, {"Gone", std::nullopt}});
    TestSupport::ServerProcess server(backendData.Path(), 0, "", {"--patches", pub.Path()});
    CheckAndSettle(server.Url() + "/api/update/check");
    ASSERT_EQ(listener.Last(), "pass");

    WriteDownloaded("B", "tampered");
    WriteDownloaded("Gone", "came back");
    Restart();
    CheckAndSettle(server.Url() + "/api/update/check");
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"verify", "find Fixes 2 1", "verify fail", "done B 1/2",
                                                          "done Gone 2/2", "finish", "verify", "verify ok", "pass"}));
    EXPECT_EQ(Installed(), (std::map<std::string, std::string>{{"A", "a1"}, {"B", "b1"}}));
}

TEST_F(UpdateManagerTest, PatchesOfAnotherAppVersionAreRemovedWithTheIndex) {
    Publish(1, {{"A", std::string("a1")}});
    TestSupport::ServerProcess server(backendData.Path(), 0, "", {"--patches", pub.Path()});
    CheckAndSettle(server.Url() + "/api/update/check");
    ASSERT_EQ(Installed().size(), 1u);

    Restart();
    UpdateManager::Ins()->Init(APP_VERSION + 1);
    EXPECT_TRUE(Folder().empty()) << "index included";
    EXPECT_EQ(UpdateManager::Ins()->PatchVersionCode(), 0);
    EXPECT_TRUE(LumoPlugin::Update::ResManager::Ins()->DownloadedFiles.empty());
}

TEST_F(UpdateManagerTest, ANewPackageIsOfferedAndItsAddressOpened) {
    TestSupport::ServerProcess server(backendData.Path(), 0, "",
                                      {"--main-package", "1.2.3", "https://store.example.com/wordgrove"});
    UpdateManager::Ins()->GoToMainUpdate();
    EXPECT_TRUE(opened.empty()) << "nothing offered yet";
    CheckAndSettle(server.Url() + "/api/update/check");
    EXPECT_EQ(listener.reports, std::vector<std::string>{"main 10203 https://store.example.com/wordgrove"});
    UpdateManager::Ins()->GoToMainUpdate();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example.com/wordgrove"});
}

// Set 1 is installed and set 2 offered; a fault strikes during the update. The game keeps
// what it had, writes nothing outside the download folder, and the next start completes.
TEST_F(UpdateManagerTest, EveryFaultLeavesAWorkingSetAndTheNextStartCompletesTheUpdate) {
    const std::map<std::string, std::string> set1{{"A", "a1"}, {"B", "b1"}, {"C", "c1"}};
    const std::map<std::string, std::string> set2{{"A", "a2"}, {"B", "b2"}, {"D", "d2"}};
    struct Case {
        const char* label;
        // Breaks things before the check; what the check is sent to.
        std::function<std::string(TestHttpServer&, const std::string& backend)> fault;
        const char* reported;  // the start of the last report
    } cases[] = {
        {"server down", [](TestHttpServer&, const std::string&) { return std::string("http://127.0.0.1:9/api/update/check"); },
         "error "},
        {"check times out",
         [](TestHttpServer& front, const std::string&) {
             UpdateManager::CheckTimeOut() = 0.5;
             front.Route("/api/update/check", [](const HttpRequestRecord&, HttpConnection& c) { c.Wait(10s); });
             return front.Url("/api/update/check");
         },
         "error TimeOut"},
        {"a 404 for the second patch",
         [this](TestHttpServer&, const std::string& backend) {
             fs::remove(pub / "files/B-2");
             return backend;
         },
         "fail HTTP/1.1 404"},
        {"a truncated download",
         [this](TestHttpServer& front, const std::string& backend) {
             // The backend's offer, its downloads from a server that cuts the second one short.
             std::string offer = ToolSlurp(pub / "offers/1/2.json");
             offer.replace(offer.find("\"/PatchDownload"), 1, "\"" + front.Url(""));
             front.Fixed("/api/update/check", 200, R"({"P":)" + offer + "}", "application/json");
             front.Fixed("/PatchDownload/A-2", 200, "a2");
             front.WrongLength("/PatchDownload/B-2", 100, "b");
             (void)backend;
             return front.Url("/api/update/check");
         },
         "fail "},
        {"a body whose MD5 differs",
         [this](TestHttpServer&, const std::string& backend) {
             pub.Write("files/B-2", "b2 with a virus");
             return backend;
         },
         "fail the download of B has the MD5 "},
        {"a patch announced past the limit",
         [this](TestHttpServer& front, const std::string&) {
             std::string offer = ToolSlurp(pub / "offers/1/2.json");
             offer.replace(offer.find("\"/PatchDownload"), 1, "\"" + front.Url(""));
             front.Fixed("/api/update/check", 200, R"({"P":)" + offer + "}", "application/json");
             front.Fixed("/PatchDownload/A-2", 200, "a2");
             front.WrongLength("/PatchDownload/B-2", std::size_t{100} << 20, "b");
             return front.Url("/api/update/check");
         },
         "fail Response too large"},
        {"a download times out",
         [this](TestHttpServer& front, const std::string&) {
             UpdateManager::DownloadTimeOut() = 0.5;
             std::string offer = ToolSlurp(pub / "offers/1/2.json");
             offer.replace(offer.find("\"/PatchDownload"), 1, "\"" + front.Url(""));
             front.Fixed("/api/update/check", 200, R"({"P":)" + offer + "}", "application/json");
             front.Fixed("/PatchDownload/A-2", 200, "a2");
             front.Slow("/PatchDownload/B-2", 10s, "b2");
             return front.Url("/api/update/check");
         },
         "fail TimeOut"},
        {"the folder cannot be written",
         [this](TestHttpServer&, const std::string& backend) {
             // Folders where the temporaries go: even root cannot write a file over one.
             fs::create_directories(DownloadDir() + ".A.part/x");
             fs::create_directories(DownloadDir() + ".patchIndex.writing/x");
             return backend;
         },
         "fail Cannot write "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(DownloadDir());
        fs::remove_all(pub.Path() + "/offers");
        Publish(1, {{"A", std::string("a1")}, {"B", std::string("b1")}, {"C", std::string("c1")}});
        TestSupport::ServerProcess server(backendData.Path(), 0, "", {"--patches", pub.Path()});
        std::string backend = server.Url() + "/api/update/check";
        Restart();
        CheckAndSettle(backend);
        ASSERT_EQ(Installed(), set1);
        Publish(2, {{"A", std::string("a2")}, {"B", std::string("b2")}, {"C", std::nullopt}, {"D", std::string("d2")}});
        auto outside = Outside();

        TestHttpServer front;
        std::string url = c.fault(front, backend);
        Restart();
        CheckAndSettle(url);
        EXPECT_TRUE(listener.Last().starts_with(c.reported)) << listener.Last();
        EXPECT_EQ(Outside(), outside);
        // Each file is set 1's or set 2's, and one that differs from the index is one verification finds.
        for (const auto& [name, bytes] : Installed()) {
            bool known = (set1.contains(name) && set1.at(name) == bytes) || (set2.contains(name) && set2.at(name) == bytes);
            EXPECT_TRUE(known || name.starts_with(".")) << name << ": " << bytes;
        }

        // The fault is gone.
        fs::remove_all(DownloadDir() + ".A.part");
        fs::remove_all(DownloadDir() + ".patchIndex.writing");
        Publish(2, {{"A", std::string("a2")}, {"B", std::string("b2")}, {"C", std::nullopt}, {"D", std::string("d2")}});
        UpdateManager::CheckTimeOut() = 20;
        UpdateManager::DownloadTimeOut() = 300;
        Restart();
        CheckAndSettle(backend);
        EXPECT_EQ(listener.Last(), "pass");
        EXPECT_EQ(Installed(), set2);
        EXPECT_EQ(UpdateManager::Ins()->PatchVersionCode(), 2);
    }
}

TEST_F(UpdateManagerTest, APatchGoesToItsFileAsItArrivesAndIsNeverHeldWholeInMemory) {
    const std::string body = TestHttpServer::LargeBody(1 << 20);
    const std::string half = body.substr(0, body.size() / 2);
    Publish(1, {{"A", body}});
    TestHttpServer front;
    std::string offer = ToolSlurp(pub / "offers/1/1.json");
    offer.replace(offer.find("\"/PatchDownload"), 1, "\"" + front.Url(""));
    front.Fixed("/api/update/check", 200, R"({"P":)" + offer + "}", "application/json");
    std::atomic<bool> release{false};
    front.Route("/PatchDownload/A-1", [&](const HttpRequestRecord&, HttpConnection& c) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + half);
        while (!release && c.Wait(10ms)) {
        }
        c.Send(body.substr(half.size()));
    });
    listener.reports.clear();
    UpdateManager::Ins()->Init(APP_VERSION);
    UpdateManager::Ins()->CheckUpdate(front.Url("/api/update/check"), nullptr, &listener);
    // While the second half is held back, most of the first is in a temporary of the download folder.
    bool onDisk = false;
    for (int frame = 0; frame < 60 * 20 && !onDisk; ++frame) {
        Tick();
        for (const auto& [name, bytes] : Folder())
            onDisk = onDisk || (name.starts_with(".") && bytes.size() > half.size() / 2 && half.starts_with(bytes));
    }
    release = true;
    EXPECT_TRUE(onDisk);
    for (int frame = 0; frame < 60 * 60 && !Idle(); ++frame) Tick();
    EXPECT_EQ(Installed(), (std::map<std::string, std::string>{{"A", body}}));
}

TEST_F(UpdateManagerTest, AnOfferWithAHostileNameIsRefusedBeforeAnythingIsWritten) {
    TestHttpServer front;
    front.Fixed("/PatchDownload/fine-1", 200, "fine");
    const std::string hostile[] = {"../outside", "/etc/passwd", "sub/file", "sub\\file", "C:file", ".patchIndex",
                                   ".hidden", "..", std::string(201, 'x'), "new\nline"};
    // As a download and as a deletion: "../outside" deleted would take the player's own file.
    for (bool deletion : {false, true}) {
        for (const auto& name : hostile) {
            SCOPED_TRACE(name + (deletion ? " (deletion)" : ""));
            auto patches = std::make_shared<JObject>();
            for (const std::string& n : {std::string("fine"), name}) {
                auto entry = std::make_shared<JObject>();
                entry->Add("Version", 1);
                entry->Add("Size", 1.0f);
                std::string md5 = MD5Util::GetMD5(std::string_view(n == "fine" ? "fine" : "x"));
                entry->Add("MD5", deletion && n != "fine" ? std::string() : md5);
                patches->Add(n, entry);
            }
            auto p = std::make_shared<JObject>();
            p->Add("Type", 2);
            p->Add("PatchVersion", 1);
            p->Add("URL", front.Url("/PatchDownload/{0}-{1}"));
            p->Add("Patches", patches);
            JObject answer;
            answer.Add("P", p);
            front.Fixed("/api/update/check", 200, answer.ToString(), "application/json");
            fs::remove_all(DownloadDir());
            auto outside = Outside();
            Restart();
            CheckAndSettle(front.Url("/api/update/check"));
            EXPECT_TRUE(listener.Last().starts_with("fail refused patch name: ")) << listener.Last();
            EXPECT_TRUE(Folder().empty());
            EXPECT_EQ(Outside(), outside);
        }
    }
    // A NUL byte cannot travel in the test server's JSON literal above; the rule holds it.
    EXPECT_FALSE(UpdateManager::IsSafePatchName(std::string("a\0b", 3)));
    EXPECT_TRUE(UpdateManager::IsSafePatchName("UI_!_HallBoard"));
    EXPECT_EQ(UpdateManager::PatchUrl("file:///tmp/{0}", "x", 1), std::nullopt);
    EXPECT_EQ(UpdateManager::PatchUrl("http://h/PatchDownload/{0}-{1}", "UI_!_Hall Board", 2),
              "http://h/PatchDownload/UI_!_Hall%20Board-2");
}

TEST_F(UpdateManagerTest, AnIndexThatDoesNotDecryptOrParseIsDroppedWithTheFilesAndTheUpdateStartsAfresh) {
    Publish(1, {{"A", std::string("a1")}});
    TestSupport::ServerProcess server(backendData.Path(), 0, "", {"--patches", pub.Path()});
    const std::string broken[] = {"not base64 at all", LumoPlugin::Security::DESUtil::DefaultEncrypt("{\"Version\": "),
                                  LumoPlugin::Security::DESUtil::DefaultEncrypt("[1, 2]"), ""};
    for (const auto& text : broken) {
        SCOPED_TRACE(text);
        fs::remove_all(DownloadDir());
        WriteDownloaded("A", "stale");
        WriteDownloaded(".patchIndex", text);
        Engine::LogCapture log;
        Restart();
        CheckAndSettle(server.Url() + "/api/update/check");
        EXPECT_TRUE(log.Contains("[UpdateManager] the patch index cannot be read")) << log.Text();
        EXPECT_EQ(listener.Last(), "pass");
        EXPECT_EQ(Installed(), (std::map<std::string, std::string>{{"A", "a1"}}));
    }
}

TEST_F(UpdateManagerTest, AnswersThatAreNotOffersEndTheCheckWithoutAReport) {
    TestHttpServer front;
    struct Case {
        const char* body;
        std::vector<std::string> reports;
    } cases[] = {
        {"", {}},
        {"<html>", {}},
        {"[1]", {}},
        {R"({"P": {"Type": 9}})", {}},
        {R"({"E": "app unknown"})", {"error app unknown"}},
        {R"({"P": "nonsense"})", {"verify", "verify ok", "pass"}},
    };
    for (const auto& c : cases) {
        front.Fixed("/api/update/check", 200, c.body, "application/json");
        Restart();
        CheckAndSettle(front.Url("/api/update/check"));
        EXPECT_EQ(listener.reports, c.reports) << c.body;
    }
}

}  // namespace
}  // namespace UpdateTest

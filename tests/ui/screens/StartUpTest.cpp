/*
 * Starts the game on a test host and checks what the player meets first: the loading screen, the
 * first hall, its language, the tip for a save that can't be written, and the update check. The
 * update tests run against a local HTTP server whose handler records each request body and picks
 * the next answer, while the test steps frames and waits for the manager to settle. Handler and
 * test share those two lists, so both go through the mutex. Whatever start-up reads, such as
 * stored values, the server's address, the answers and listeners, has to be in place before
 * Start().
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/device/Device.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/StaticData.h"
#include "engine/support/TestHttpServer.h"
#include "engine/time/Clock.h"
#include "infra/localization/Localization.h"
#include "infra/security/MD5Util.h"
#include "services/backend/LumoGameCenter.h"
#include "services/update/UpdateManager.h"
#include "ui/screens/HallBoard.h"
#include "ui/screens/HotUpdateDialog.h"
#include "ui/screens/HallFixture.h"
#include "ui/widgets/TimeUtil.h"

namespace HallTest {

using LumoPlugin::LumoGameCenter;
using TestSupport::HttpConnection;
using TestSupport::HttpRequestRecord;
using TestSupport::TestHttpServer;
using UI::ModMenu;

class StartUpTest : public HallTestBase {};

TEST_F(StartUpTest, TheLoadingScreenStaysUntilTheClientIsReadyThenTheHallShowsLevelOneAndThreeHundredDiamonds) {
    // The gate is taken before Start(), so the client is still held back during the two seconds
    // stepped below.
    GateModule* gate = HoldClient();
    Start();
    host->StepSeconds(2);
    Engine::Object* loading = host->Find(std::string(MENU) + "/Loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->ActiveInHierarchy());
    EXPECT_TRUE(Stack().empty()) << "no screen before the client is ready";

    // One frame after the gate opens is all the change gets: by then the loading object is gone
    // and the hall stands first on the stack.
    gate->Open();
    host->Step();
    EXPECT_EQ(host->Find(std::string(MENU) + "/Loading"), nullptr);
    ASSERT_FALSE(Stack().empty());
    EXPECT_EQ(Stack().front(), ModMenu::HALL_BOARD);
    EXPECT_EQ(HallText("LevelBtn/Number"), "1");
    EXPECT_EQ(HallText("TopBar/DiamondNum/Count"), "300");
}

TEST_F(StartUpTest, TheStoredLanguageIsUsedForTheHallTexts) {
    // Stored before Start(), so the value is there when the run picks its language.
    Store("lang", "JP");
    Start();
    EXPECT_EQ(LumoPlugin::Localization::Localization::Language(), LumoPlugin::Localization::LanguageEnum::jp);
    EXPECT_EQ(HallText("ClassicBtn/Label"), "クラシック");
}

namespace {
// A save the player may read but not write, as a store opened read-only reports it.
class ReadOnlyStore : public Engine::MemoryPreferenceStore {
public:
    bool IsReadOnly() const override { return true; }
};
}  // namespace

TEST_F(StartUpTest, AStoreThatKeepsNothingIsToldToThePlayerOnceTheHallShows) {
    // The ordinary store is run too, so the tip is shown to be missing there and not merely
    // present on the read-only one.
    for (bool readOnly : {false, true}) {
        host.reset();
        host = std::make_unique<Engine::TestHost>();
        // Swapped in once the new host exists and before Start(), so the whole start-up runs on
        // the read-only store.
        if (readOnly) Engine::PlayerPrefs::Use(std::make_shared<ReadOnlyStore>());
        Start();
        EXPECT_EQ(host->Logged("[Tip] Progress can't be saved on this device"), readOnly);
    }
}

// The update check against a backend that counts the checks and answers what `answer` says.
class UpdateCheckTest : public HallTestBase {
protected:
    void SetUp() override {
        HallTestBase::SetUp();
        backend.Route("/api/update/check", [this](const HttpRequestRecord& request, HttpConnection& c) {
            std::string body;
            {
                std::lock_guard<std::mutex> lock(mutex);
                bodies.push_back(request.body);
                // An answer is used up while others follow it, and the last one repeats: {A, B}
                // gives A, B, B and so on. The list must hold at least one entry, since back() is
                // read whenever there are fewer than two.
                body = answers.size() > 1 ? answers.front() : answers.back();
                if (answers.size() > 1) answers.erase(answers.begin());
            }
            // Sent from the local copy after the lock is released, so Checks() and Answers()
            // needn't wait for the network.
            c.Send(TestHttpServer::Answer(200, body, "application/json"));
        });
        LumoGameCenter::SetBaseUrl(backend.Url(""));
        NoCalendar();
    }
    // A new process on the same backend: a run of its own, told the backend's address again.
    void NewProcess() {
        // The reset comes first because a plain assignment would build the new host while the old
        // one was still alive. The recorded bodies are kept, so Checks() goes on counting across
        // processes.
        host.reset();
        host = std::make_unique<Engine::TestHost>();
        LumoGameCenter::SetBaseUrl(backend.Url(""));
    }
    // Today's bonus taken (the host starts on 2026-1-1), so no calendar opens over the hall.
    void NoCalendar() { Store(UI::HallBoard::SIGN_IN_DATE_KEY, "2026-1-1"); }
    void TearDown() override {
        HallTestBase::TearDown();
        LumoGameCenter::Reset();
    }
    // Answers in turn; the last one stays.
    void Answers(std::vector<std::string> list) {
        std::lock_guard<std::mutex> lock(mutex);
        answers = std::move(list);
    }
    int Checks() {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(bodies.size());
    }
    // The custom data of the last check, as the backend read it.
    std::shared_ptr<LumoPlugin::Data::Json::JObject> LastParams() {
        std::lock_guard<std::mutex> lock(mutex);
        std::string body = bodies.empty() ? "" : bodies.back();
        // Needs a recorded check: with an empty body there is no "P=" to find and substr() throws.
        // Everything after the first "P=" up to the end of the body is taken as the field.
        std::string field = body.substr(body.find("P=") + 2);
        std::string decoded;
        for (std::size_t i = 0; i < field.size(); ++i) {
            // Undoes form encoding: "%7B" becomes "{" and "+" a space. The bound makes sure two
            // characters follow the percent sign; the loop's own step then passes the third
            // character of the group.
            if (field[i] == '%' && i + 2 < field.size()) {
                decoded.push_back(static_cast<char>(std::stoi(field.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                decoded.push_back(field[i] == '+' ? ' ' : field[i]);
            }
        }
        return LumoPlugin::Data::Json::JObject::OptParse(decoded);
    }
    // Frames with a breath of real time for the loopback, until `done` or ten seconds.
    bool StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            host->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more, so a condition met by the very last frame still counts.
        return done();
    }
    // Before a manager exists this is false, so a wait can't end too early on a null one.
    bool Settled() {
        auto* manager = LumoPlugin::Update::UpdateManager::Existing();
        return manager && !manager->IsChecking() && !manager->IsUpdating();
    }
    void StartAndSettle() {
        Start();
        ASSERT_TRUE(StepUntil([&] { return Checks() > 0 && Settled(); }));
    }
    // No frame runs between the two notifications, so the time a resume sees as passed comes from
    // the clock the test has advanced.
    void Resume() {
        Engine::Device::NotifyPause(true);
        Engine::Device::NotifyPause(false);
    }

    static constexpr const char* NOTHING_TO_UPDATE = R"({"P": {"Type": 0, "PatchVersion": 0}})";
    TestHttpServer backend;
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::vector<std::string> answers{NOTHING_TO_UPDATE};
};

TEST_F(UpdateCheckTest, StartUpChecksOnceWithTheAppAndDevice) {
    StartAndSettle();
    ASSERT_EQ(Checks(), 1);
    auto params = LastParams();
    // Compared as an ordered list, so an extra, missing or moved key fails as well.
    EXPECT_EQ(params->Keys(), (std::vector<std::string>{"version", "patchVersion", "appId", "pkgType", "udid"}));
    // The fallback of -1 keeps a missing key from passing as 0.
    EXPECT_EQ((*params)["patchVersion"]->OptInt(-1), 0) << "nothing installed yet";
    EXPECT_EQ((*params)["appId"]->OptString(), "51B92A02C99C265B79FA29B3FF25F007");
    EXPECT_FALSE((*params)["udid"]->OptString().empty());
    EXPECT_NE(LumoPlugin::Update::UpdateManager::PassedAt(), 0);
}

// The limit is strict: 10800 seconds after a passed check nothing goes out, at 10801 one check
// does. After a failed check even four hours bring none, because PassedAt() is still 0.
TEST_F(UpdateCheckTest, AResumeChecksOnlyThreeHoursAfterAPassedCheck) {
    struct Case {
        bool passed;
        int64_t secondsLater;
        int extraChecks;
    } cases[] = {{false, 4 * 3600, 0}, {true, 300, 0}, {true, 10800, 0}, {true, 10801, 1}};
    for (auto c : cases) {
        NewProcess();
        Answers({c.passed ? NOTHING_TO_UPDATE : R"({"E": "busy"})"});
        // Earlier cases have left their bodies in the list, so the start-up check is counted from
        // here.
        int before = Checks();
        StartAndSettle();
        ASSERT_EQ(Checks(), before + 1);
        EXPECT_EQ(LumoPlugin::Update::UpdateManager::PassedAt() != 0, c.passed);
        Engine::Clock::Advance(c.secondsLater * 1000);
        Resume();
        // A check goes out at once.
        EXPECT_EQ(LumoPlugin::Update::UpdateManager::Ins()->IsChecking(), c.extraChecks == 1)
            << c.passed << " " << c.secondsLater;
        // Lets a check begun by the resume finish before the next case takes the host down.
        ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    }
}

TEST_F(UpdateCheckTest, APatchFoundAtStartUpIsFetchedThenAnnouncedOnceAfterTheNextPass) {
    const std::string patch = "patched bytes";
    // This path is the answer's URL pattern filled in: {0} is the patch name "Nothing" and {1} its
    // version 2. The MD5 in the answer is computed from the same bytes that are served here.
    backend.Fixed("/PatchDownload/Nothing-2", 200, patch, "application/octet-stream");
    Answers({R"({"P": {"Type": 2, "PatchVersion": 7, "Info": "fixes", "URL": ")" + backend.Url("") +
                 R"(/PatchDownload/{0}-{1}", "Patches": {"Nothing": {"Version": 2, "Size": 1.5, "MD5": ")" +
                 LumoPlugin::Security::MD5Util::GetMD5(patch) + R"("}}}})",
             R"({"P": {"Type": 0, "PatchVersion": 7, "Patches": {}}})"});
    using LumoPlugin::Update::UpdateState;
    std::vector<UpdateState> states;
    // Added before Start(), so the first Checking state is recorded too.
    LumoPlugin::Update::UpdateManager::Ins()->StateChanged.AddListener([&](UpdateState s) { states.push_back(s); });
    Start();
    // Looks through the recorded states and not at the current one, since Fetching may come and go
    // within a single frame.
    ASSERT_TRUE(StepUntil([&] { return std::ranges::count(states, UpdateState::Fetching) > 0; }));
    EXPECT_TRUE(host->Logged("Find patch: fixes, 1.5"));
    EXPECT_EQ(Stack(), std::vector<std::string>{ModMenu::HALL_BOARD}) << "nothing before the patch is in place";

    ASSERT_TRUE(StepUntil([&] { return Checks() == 2 && Settled(); }));
    // Extra frames in which a second announcement or a repeated state would show up in the checks
    // below.
    host->Step(30);
    EXPECT_EQ(states, (std::vector<UpdateState>{UpdateState::Checking, UpdateState::Fetching, UpdateState::Checking,
                                                UpdateState::Ready, UpdateState::Idle}))
        << "checked, fetched by the manager, checked again, then announced";
    EXPECT_EQ(LumoPlugin::Update::UpdateManager::Ins()->PatchVersionCode(), 7);
    EXPECT_EQ(Stack(), (std::vector<std::string>{ModMenu::HALL_BOARD, ModMenu::ALPHA_BG_BLOCK,
                                                 ModMenu::HOT_UPDATE_DIALOG}))
        << "the hall opened the hot-update dialog, once";
    EXPECT_TRUE(UI::HotUpdateDialog::VersionText().ends_with(".7")) << UI::HotUpdateDialog::VersionText();
}

TEST_F(UpdateCheckTest, UpdateErrorsAreLoggedAndIgnored) {
    struct Case {
        const char* answer;
        const char* logged;
    } cases[] = {
        {R"({"E": "no such app"})", "热更新出错: no such app"},
        {R"({"P": {"Type": 2, "PatchVersion": 1, "URL": "http://127.0.0.1:9/{0}-{1}",
                   "Patches": {"../outside": {"Version": 1, "Size": 1, "MD5": "00"}}}})",
         "[ModMenu] patch download failed: refused patch name: ../outside"},
    };
    for (auto c : cases) {
        NewProcess();
        // The new host needs the date stored again, or the calendar could join the hall on the
        // stack checked below.
        NoCalendar();
        Answers({c.answer});
        StartAndSettle();
        EXPECT_TRUE(host->Logged(c.logged)) << c.answer;
        EXPECT_NE(LumoPlugin::Update::UpdateManager::Ins()->State(), LumoPlugin::Update::UpdateState::Ready);
        // A few more frames, in which a dialog wrongly opened by the error would reach the stack.
        host->Step(3);
        EXPECT_EQ(Stack(), std::vector<std::string>{ModMenu::HALL_BOARD});
    }
}

}  // namespace HallTest

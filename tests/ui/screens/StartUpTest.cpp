#include "engine/device/Device.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/StaticData.h"
#include "infra/localization/Localization.h"
#include "ui/screens/HallFixture.h"
#include "ui/widgets/TimeUtil.h"

namespace HallTest {

using UI::ModMenu;

class StartUpTest : public HallTestBase {};

TEST_F(StartUpTest, TheLoadingScreenStaysUntilTheClientIsReadyThenTheHallShowsLevelOneAndThreeHundredDiamonds) {
    GateModule* gate = HoldClient();
    Start();
    host->StepSeconds(2);
    Engine::Object* loading = host->Find(std::string(MENU) + "/Loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->ActiveInHierarchy());
    EXPECT_TRUE(Stack().empty()) << "no screen before the client is ready";

    gate->Open();
    host->Step();
    EXPECT_EQ(host->Find(std::string(MENU) + "/Loading"), nullptr);
    ASSERT_FALSE(Stack().empty());
    EXPECT_EQ(Stack().front(), ModMenu::HALL_BOARD);
    EXPECT_EQ(HallText("LevelBtn/Number"), "1");
    EXPECT_EQ(HallText("TopBar/DiamondNum/Count"), "300");
}

TEST_F(StartUpTest, TheStoredLanguageIsUsedForTheHallTexts) {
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
    for (bool readOnly : {false, true}) {
        host.reset();
        host = std::make_unique<Engine::TestHost>();
        if (readOnly) Engine::PlayerPrefs::Use(std::make_shared<ReadOnlyStore>());
        Start();
        EXPECT_EQ(host->Logged("[Tip] Progress can't be saved on this device"), readOnly);
    }
}

// The update check: the hook stands in for the update manager.
class UpdateCheckTest : public HallTestBase {
protected:
    void SetUp() override {
        HallTestBase::SetUp();
        ModMenu::UpdateManager.CheckUpdate = [this](std::shared_ptr<LumoPlugin::Data::Json::JObject> data,
                                                     ModMenu&) {
            ++checks;
            lastData = data;
        };
        ModMenu::UpdateManager.GotoPatchUpdate = [this] { ++patchGoes; };
    }
    void Resume() {
        Engine::Device::NotifyPause(true);
        Engine::Device::NotifyPause(false);
    }

    int checks = 0;
    int patchGoes = 0;
    std::shared_ptr<LumoPlugin::Data::Json::JObject> lastData;
};

TEST_F(UpdateCheckTest, StartUpChecksOnceWithTheAppAndDevice) {
    Start();
    ASSERT_EQ(checks, 1);
    EXPECT_EQ(lastData->Keys(), (std::vector<std::string>{"appId", "pkgType", "udid"}));
    EXPECT_EQ((*lastData)["appId"]->OptString(), "51B92A02C99C265B79FA29B3FF25F007");
    EXPECT_FALSE((*lastData)["udid"]->OptString().empty());
}

TEST_F(UpdateCheckTest, AResumeChecksOnlyThreeHoursAfterAPassedCheck) {
    struct Case {
        bool passed;
        int64_t secondsLater;
        int extraChecks;
    } cases[] = {{false, 4 * 3600, 0}, {true, 300, 0}, {true, 10800, 0}, {true, 10801, 1}};
    for (auto c : cases) {
        ModMenu::passUpdateTime = 0;
        host.reset();
        host = std::make_unique<Engine::TestHost>();
        checks = 0;
        Start();
        ASSERT_EQ(checks, 1);
        if (c.passed) Menu()->OnPassUpdate();
        Engine::Clock::Advance(c.secondsLater * 1000);
        Resume();
        EXPECT_EQ(checks, 1 + c.extraChecks) << c.passed << " " << c.secondsLater;
    }
}

TEST_F(UpdateCheckTest, APatchFoundAtStartUpIsAnnouncedOnceAfterTheNextPass) {
    Start();
    Menu()->OnFindPatchUpdate("fixes", 2048, 7);
    EXPECT_TRUE(host->Logged("Find patch: fixes, 2048"));
    EXPECT_EQ(Menu()->hasPatch, 1);
    EXPECT_EQ(Menu()->HotVersion, 7);
    EXPECT_EQ(patchGoes, 1);
    host->Step(3);
    EXPECT_FALSE(host->Logged(ModMenu::HOT_UPDATE_DIALOG)) << "not before the patch is in place";

    Menu()->OnPassUpdate();
    EXPECT_EQ(Menu()->hasPatch, 2);
    host->Step(3);
    EXPECT_EQ(Menu()->hasPatch, 0);
    const std::string& log = host->Logs().Text();
    size_t first = log.find(ModMenu::HOT_UPDATE_DIALOG);
    ASSERT_NE(first, std::string::npos) << "the hall opened the hot-update dialog";
    EXPECT_EQ(log.find(ModMenu::HOT_UPDATE_DIALOG, first + 1), std::string::npos) << "exactly once";
}

TEST_F(UpdateCheckTest, UpdateErrorsAreLoggedAndIgnored) {
    Start();
    Menu()->OnError("TimeOut");
    Menu()->OnPatchDownloadFail("404");
    Menu()->OnVerifyFail();
    EXPECT_TRUE(host->Logged("热更新出错: TimeOut"));
    EXPECT_EQ(Menu()->hasPatch, 0);
    EXPECT_EQ(Stack(), std::vector<std::string>{ModMenu::HALL_BOARD});
}

}  // namespace HallTest

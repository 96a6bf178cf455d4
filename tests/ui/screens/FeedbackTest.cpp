#include <chrono>
#include <thread>

#include "engine/net/WebRequest.h"
#include "engine/support/TempDir.h"
#include "server/ServerProcess.h"
#include "services/backend/LumoGameCenter.h"
#include "services/client/LumoGameConfig.h"
#include "ui/screens/Feedback.h"
#include "ui/screens/HallBoard.h"
#include "ui/screens/HallFixture.h"

namespace HallTest {

using LumoPlugin::LumoGameCenter;
using UI::Feedback;

namespace {
// The backend session as the program wires it: started with the client, read by the screens.
void UseBackend(const std::string& url) {
    LumoGameCenter::SetBaseUrl(url);
    auto& services = Game::GameServices::Ins();
    services.StartSession = [](std::shared_ptr<GameClient::LumoGameConfig> config) { LumoGameCenter::Init(std::move(config)); };
    services.SetAccount = [](const std::string& uid, const std::string& name) { LumoGameCenter::SetAccount(uid, name); };
    services.ServerConfig = [] { return LumoGameCenter::Config(); };
}
}  // namespace

class FeedbackTest : public HallTestBase {
protected:
    void TearDown() override {
        HallTestBase::TearDown();
        LumoGameCenter::Reset();
    }
    // Frames with a breath of real time, until `done` or ten seconds.
    bool StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            host->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    std::optional<bool> RedPoint() {
        std::optional<bool> shown;
        Feedback::CheckRedPoint([&](bool on) { shown = on; });
        StepUntil([&] { return shown.has_value(); });
        return shown;
    }
};

TEST_F(FeedbackTest, ButtonsFollowTheServerAndAnAnswerLightsTheRedDotUntilThePageMarksItRead) {
    TestSupport::TempDir data;
    data.Write("backend.json", R"({"hbTime": 0, "config": {"enableFeedBack": true}})");
    TestSupport::ServerProcess backend(data / "store", 0, data / "backend.json");
    UseBackend(backend.Url());
    EXPECT_FALSE(Feedback::ButtonShown()) << "nothing is shown before the backend says so";

    Start();
    ASSERT_TRUE(StepUntil([] { return Feedback::ButtonShown(); }));
    EXPECT_FALSE(Feedback::RateButtonShown());

    std::string udid = LumoGameCenter::AppConfig()->UDID();
    ASSERT_FALSE(udid.empty());
    Feedback::Open();
    ASSERT_FALSE(host->OpenedUrls().empty());
    std::string page = host->OpenedUrls().back();
    EXPECT_EQ(page, backend.Url() + "/feedback?appId=" + LumoGameCenter::AppConfig()->AppID() + "&udid=" + udid +
                        "&uid=" + LumoGameCenter::CurUid());

    EXPECT_EQ(RedPoint(), false);
    ASSERT_EQ(TestSupport::RunServerCommand({"answer", "--data", data / "store", "--udid", udid, "Fixed, thank you"}).status, 0);
    EXPECT_EQ(RedPoint(), true);
    // The player reads the answer on the page.
    auto read = Engine::WebRequest::Get(page);
    read->Send();
    ASSERT_TRUE(StepUntil([&] { return read->IsDone(); }));
    EXPECT_NE(read->Text().find("Fixed, thank you"), std::string::npos);
    EXPECT_EQ(RedPoint(), true) << "looking changes nothing";
    // The page's script posts its read mark, the answers it showed.
    std::string shown = read->Text();
    std::string marker = "name=\"upTo\" value=\"";
    auto at = shown.find(marker);
    ASSERT_NE(at, std::string::npos);
    at += marker.size();
    auto mark = Engine::WebRequest::Post(backend.Url() + "/feedback/read",
                                         {{"appId", LumoGameCenter::AppConfig()->AppID()}, {"udid", udid},
                                          {"uid", LumoGameCenter::CurUid()}, {"upTo", shown.substr(at, shown.find('"', at) - at)}});
    mark->Send();
    ASSERT_TRUE(StepUntil([&] { return mark->IsDone(); }));
    EXPECT_EQ(RedPoint(), false);
}

}  // namespace HallTest

namespace HallTest {

TEST_F(FeedbackTest, TheDialogsShowWhatTheServerOffersAndTheRedDotOfAnAnswerUntilThePageIsOpened) {
    TestSupport::TempDir data;
    data.Write("backend.json", R"({"hbTime": 0, "config": {"enableFeedBack": true}})");
    TestSupport::ServerProcess backend(data / "store", 0, data / "backend.json");
    UseBackend(backend.Url());
    Store(UI::HallBoard::SIGN_IN_DATE_KEY, "2026-1-1");
    Start();
    ASSERT_TRUE(StepUntil([] { return Feedback::ButtonShown(); }));
    std::string udid = LumoGameCenter::AppConfig()->UDID();
    ASSERT_EQ(TestSupport::RunServerCommand({"answer", "--data", data / "store", "--udid", udid, "Fixed"}).status, 0);

    Tap("TopBar/SettingBtn");
    Engine::Object* dialog = Instance("UI/SettingDialog");
    ASSERT_NE(dialog, nullptr);
    Engine::Object* button = dialog->Find("Panel/Buttons/FeedbackBtn");
    Engine::Object* dot = button->Find("RedPoint");
    EXPECT_TRUE(button->ActiveInHierarchy());
    EXPECT_FALSE(dialog->Find("Panel/Buttons/RateUsBtn")->ActiveInHierarchy()) << "the server offers no rating";
    EXPECT_TRUE(StepUntil([&] { return dot->ActiveInHierarchy(); })) << "an answer is waiting";

    Engine::Vector2 corners[4];
    button->GetWorldCorners(corners);
    host->Click((corners[0] + corners[2]) * 0.5f);
    ASSERT_FALSE(host->OpenedUrls().empty());
    EXPECT_NE(host->OpenedUrls().back().find(backend.Url() + "/feedback?appId="), std::string::npos);
    EXPECT_FALSE(dot->ActiveInHierarchy()) << "the page shows the answer";
}

}  // namespace HallTest

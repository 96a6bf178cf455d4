#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "engine/assets/Paths.h"
#include "engine/support/TempDir.h"
#include "services/client/LocalGameCenter.h"

using GameClient::LocalGameCenter;

namespace {

class LocalGameCenterTest : public ClientTest::ClientFixture {
protected:
    void TearDown() override {
        Center().SetSignInOutcome(std::nullopt);
        ClientFixture::TearDown();
    }
    LocalGameCenter& Center() { return LocalGameCenter::Ins(); }

    bool SignIn(bool outcome) {
        Center().SetSignInOutcome(outcome);
        std::optional<bool> answer;
        Center().SignIn([&](bool ok) { answer = ok; });
        EXPECT_FALSE(answer) << "answers on the next frame";
        Frame();
        return answer.value_or(false);
    }
    std::string Submit(const std::string& board, int64_t score) {
        std::string result = "no answer";
        Center().SubmitScore(board, score, [&](bool ok, const std::string& error) { result = ok ? "ok" : error; });
        Frame();
        return result;
    }
    std::vector<int64_t> Values(const std::string& board) {
        std::vector<int64_t> values;
        for (const auto& s : Center().Scores(board)) values.push_back(s.value);
        return values;
    }
};

TEST_F(LocalGameCenterTest, SignInCanFailAndScoresNeedASignedInPlayer) {
    EXPECT_FALSE(Center().IsSignedIn());
    EXPECT_EQ(Submit("MaxLevel", 3), LocalGameCenter::NOT_SIGNED_IN);
    EXPECT_FALSE(SignIn(false));
    EXPECT_FALSE(Center().IsSignedIn());
    EXPECT_TRUE(SignIn(true));
    EXPECT_TRUE(Center().IsSignedIn());
    EXPECT_EQ(Submit("MaxLevel", 3), "ok");
    Center().SignOut();
    EXPECT_FALSE(Center().IsSignedIn());
    EXPECT_EQ(Values("MaxLevel"), (std::vector<int64_t>{3}));
}

TEST_F(LocalGameCenterTest, ScoresAreBestFirstOncePerValueAndPerBoard) {
    SignIn(true);
    for (int64_t score : {4, 9, 4, 1, 12}) Submit("MaxLevel", score);
    Submit("Other", 100);
    EXPECT_EQ(Values("MaxLevel"), (std::vector<int64_t>{12, 9, 4, 1}));
    EXPECT_EQ(Values("Other"), (std::vector<int64_t>{100}));
    EXPECT_TRUE(Values("Unknown").empty());
    EXPECT_GT(Center().Scores("MaxLevel")[0].time, 0);

    for (int64_t score = 100; score < 100 + int64_t(LocalGameCenter::MAX_SCORES); ++score) Submit("MaxLevel", score);
    auto values = Values("MaxLevel");
    EXPECT_EQ(values.size(), LocalGameCenter::MAX_SCORES);
    EXPECT_EQ(values.back(), 100) << "the lowest scores go first";
}

TEST_F(LocalGameCenterTest, SignInAndScoresSurviveARestart) {
    SignIn(true);
    Submit("MaxLevel", 7);
    std::string saved = data.Path();

    TestSupport::TempDir elsewhere;
    Engine::Paths::SetPersistentDataPath(elsewhere.Path());
    EXPECT_FALSE(Center().IsSignedIn()) << "another machine's data folder";
    EXPECT_TRUE(Values("MaxLevel").empty());

    Engine::Paths::SetPersistentDataPath(saved);
    EXPECT_TRUE(Center().IsSignedIn());
    EXPECT_EQ(Values("MaxLevel"), (std::vector<int64_t>{7}));
}

TEST_F(LocalGameCenterTest, ABrokenFileIsLoggedAndReadAsEmpty) {
    struct Case {
        const char* content;
        std::vector<int64_t> scores;
        bool logged;
    } cases[] = {
        {"{not json", {}, true},
        {R"(["a"])", {}, true},
        {R"({"signed_in": true, "leaderboards": {"MaxLevel": [{"score": 5}, "x", {"score": "6"}, {"score": 8, "time": 1}]}})",
         {8, 5}, true},
        {R"({"leaderboards": []})", {}, false},
    };
    for (const auto& [content, scores, logged] : cases) {
        TestSupport::TempDir folder;
        Engine::Paths::SetPersistentDataPath(folder.Path());
        std::ofstream(LocalGameCenter::FilePath()) << content;
        Engine::LogCapture log;
        EXPECT_EQ(Values("MaxLevel"), scores) << content;
        EXPECT_EQ(log.Contains("[GameCenter]"), logged) << content;
    }
}

}  // namespace

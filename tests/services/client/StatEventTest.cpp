#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "json/JObject.h"
#include "services/client/BaseNativePlugin.h"
#include "services/client/LocalAnalytics.h"
#include "services/client/StatEvent.h"

using namespace ClientTest;
using GameClient::StatEvent;
using GameClient::StatParam;
using GameClient::StatValue;
using LumoPlugin::Data::Json::JObject;

namespace {

TEST(StatValueText, NumbersAsDecimalBooleansAsWords) {
    struct Case {
        StatValue value;
        const char* text;
    } cases[] = {
        {std::string("钻石"), "钻石"},
        {std::string(""), ""},
        {true, "True"},
        {false, "False"},
        {std::int8_t{-5}, "-5"},  // a number, not a character
        {std::uint8_t{200}, "200"},
        {std::int16_t{-32768}, "-32768"},
        {std::uint16_t{65535}, "65535"},
        {std::int32_t{7}, "7"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        {1.5f, "1.5"},
        {0.1, "0.1"},
        {-2.0, "-2"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(GameClient::StatValueText(value), text) << text;
}

TEST(StatEvent, TheTwelveIdsAreFoundByName) {
    std::vector<std::string> ids = {"进入关卡", "通过关卡", "进入章节", "通过章节", "领取三倍奖励", "解锁主题",
                                    "进入主题", "完成主题", "签到",     "点击分享", "点击提示",     "领取免费钻石"};
    for (const auto& id : ids) {
        const StatEvent* e = StatEvent::Find(id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_EQ(e->Id(), id);
    }
    EXPECT_EQ(StatEvent::Find("进入"), nullptr);
    EXPECT_EQ(&StatEvent::签到, StatEvent::Find("签到"));
}

class StatEventTest : public ClientFixture {};

TEST_F(StatEventTest, ReachesTheAnalyticsWithEveryValueAsText) {
    StartedClient();
    StatEvent::签到.Trigger(StatParam{{"签到次数", std::int32_t{3}}, {"签到类型", std::string("Normal")}, {"是否满签", false}});
    StatEvent::点击提示.Trigger();
    StatEvent::点击分享.Trigger(StatParam{});

    auto& events = Analytics().events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].id, "签到");
    EXPECT_EQ(events[0].params,
              (GameClient::EventParams{{"签到次数", "3"}, {"签到类型", "Normal"}, {"是否满签", "False"}}));
    EXPECT_EQ(events[1].id, "点击提示");
    EXPECT_FALSE(events[1].params.has_value()) << "the hint event is recorded with no map";
    ASSERT_TRUE(events[2].params.has_value()) << "an empty map is still a map";
    EXPECT_TRUE(events[2].params->empty());
}

TEST_F(StatEventTest, WithoutAClientItIsLoggedAndDropped) {
    Engine::LogCapture log;
    EXPECT_NO_THROW(StatEvent::点击提示.Trigger());
    EXPECT_TRUE(log.Contains("no native module for 点击提示"));
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(StatEventTest, TheDesktopPluginWritesOneJsonLinePerEvent) {
    GameClient::NativeModule::InsType() = "DesktopNativePlugin";
    auto* client = GameClient::Client::Create();
    client->Init({});
    Frames(2);
    ASSERT_NE(dynamic_cast<GameClient::DesktopNativePlugin*>(client->Native), nullptr);

    Engine::LogCapture log;
    StatEvent::解锁主题.Trigger(StatParam{{"主题", std::string("Animals")}, {"方式", std::string("钻石")}});
    StatEvent::点击提示.Trigger();
    StatEvent::领取免费钻石.Trigger(StatParam{{"领取次数", std::int32_t{4}}, {"超过四次", true}});

    auto lines = Lines(GameClient::LocalAnalytics::FilePath());
    ASSERT_EQ(lines.size(), 3u);
    std::vector<std::shared_ptr<JObject>> parsed;
    for (const auto& line : lines) {
        parsed.push_back(JObject::OptParse(line, nullptr));
        ASSERT_TRUE(parsed.back()) << line;
        EXPECT_EQ((*parsed.back())["account"]->OptString(), Engine::Device::DeviceId());
        EXPECT_EQ((*parsed.back())["channel"]->OptString(), "desktop");
    }
    EXPECT_EQ((*parsed[0])["event"]->OptString(), "解锁主题");
    auto params = [](const std::shared_ptr<JObject>& line) {
        std::vector<std::pair<std::string, std::string>> pairs;
        auto map = (*line)["params"]->OptObject();
        for (const auto& key : map->Keys()) pairs.emplace_back(key, (*map)[key]->OptString("not text"));
        return pairs;
    };
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(params(parsed[0]), (Pairs{{"主题", "Animals"}, {"方式", "钻石"}}));
    EXPECT_EQ((*parsed[1])["event"]->OptString(), "点击提示");
    EXPECT_TRUE((*parsed[1])["params"]->IsNone());
    EXPECT_EQ(params(parsed[2]), (Pairs{{"领取次数", "4"}, {"超过四次", "True"}}));
    EXPECT_TRUE(log.Contains("[Analytics] 解锁主题 主题=Animals, 方式=钻石"));
    EXPECT_TRUE(log.Contains("[Analytics] 点击提示\n"));
}

TEST_F(StatEventTest, TheDesktopFileIsMovedAsideBeforeItPassesItsLimit) {
    GameClient::LocalAnalytics analytics;
    analytics.Start(APP_ID, "desktop");
    analytics.SetFileLimit(400);
    const std::string path = GameClient::LocalAnalytics::FilePath();
    const std::string older = GameClient::LocalAnalytics::OlderFilePath();
    for (int i = 0; i < 40; ++i) {
        analytics.OnEvent("event" + std::to_string(i), GameClient::EventParams{{"n", std::to_string(i)}});
        ASSERT_LE(std::filesystem::file_size(path), 400u) << i;
    }
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(older), 400u);
    // Nothing is lost at the cut: the current file starts with the event after the older
    // file's last, and ends with the newest.
    const auto current = Lines(path), previous = Lines(older);
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(previous.empty());
    auto eventOf = [](const std::string& line) { return (*JObject::OptParse(line, nullptr))["event"]->OptString(); };
    EXPECT_EQ(eventOf(current.back()), "event39");
    const int firstCurrent = std::stoi(eventOf(current.front()).substr(5));
    EXPECT_EQ(eventOf(previous.back()), "event" + std::to_string(firstCurrent - 1));

    // A line longer than the limit still goes in, into a file of its own.
    analytics.OnEvent(std::string(500, 'x'), std::nullopt);
    EXPECT_EQ(Lines(path).size(), 1u);
}

}  // namespace

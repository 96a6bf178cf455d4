#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/backend/BackendFixture.h"
#include "engine/time/Time.h"

namespace BackendTest {
namespace {

using LumoPlugin::Http::HttpManager;
using namespace std::chrono_literals;

class HttpManagerTest : public BackendFixture {};

TEST_F(HttpManagerTest, ARequestThatNeverFinishesTimesOutAfterItsSeconds) {
    TestSupport::TestHttpServer server;
    server.Route("/never", [](const TestSupport::HttpRequestRecord&, TestSupport::HttpConnection& c) { c.Wait(60s); });
    std::optional<std::string> error;
    int calls = 0;
    double started = Engine::Time::RealtimeSinceStartup();
    HttpManager::ins()->SimpleGet(server.Url("/never"), [&](const std::optional<std::string>& e, Engine::WebRequest&) {
        ++calls;
        error = e;
    });
    TickSeconds(19.9f);
    EXPECT_EQ(calls, 0);
    TickSeconds(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error, std::optional<std::string>("TimeOut"));
    EXPECT_GE(Engine::Time::RealtimeSinceStartup() - started, 20.0);
    EXPECT_EQ(HttpManager::ins()->PendingCount(), 0u);
    TickSeconds(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Engine::WebRequests::ActiveCount(), 0u) << "the transfer is stopped, not left running";
}

TEST_F(HttpManagerTest, AnswersCarryTheErrorTextOrNoneAndProgressEndsAtOne) {
    TestSupport::TestHttpServer server;
    server.Large("/patch", 256 * 1024);
    server.Fixed("/missing", 404, "gone");
    std::vector<float> progress;
    std::optional<std::optional<std::string>> patchError, missingError;
    std::size_t bytes = 0;
    auto* manager = HttpManager::ins();
    manager->Get(
        server.Url("/patch"),
        [&](const std::optional<std::string>& e, Engine::WebRequest& r) {
            patchError = e;
            bytes = r.Data().size();
        },
        [&](float p) { progress.push_back(p); }, 0);
    manager->SimplePost(server.Url("/missing"), {{"P", "{}"}},
                        [&](const std::optional<std::string>& e, Engine::WebRequest&) { missingError = e; });
    ASSERT_TRUE(TickUntil([&] { return patchError && missingError; }, 30));
    EXPECT_EQ(*patchError, std::nullopt);
    EXPECT_EQ(bytes, 256u * 1024);
    EXPECT_EQ(*missingError, std::optional<std::string>("HTTP/1.1 404 Not Found"));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(HttpManagerTest, AManagerDestroyedWithRequestsRunningAnswersThemAborted) {
    TestSupport::TestHttpServer server;
    server.Route("/never", [](const TestSupport::HttpRequestRecord&, TestSupport::HttpConnection& c) { c.Wait(60s); });
    std::optional<std::string> error;
    HttpManager::ins()->Get(server.Url("/never"), [&](const std::optional<std::string>& e, Engine::WebRequest&) { error = e; },
                            {}, 0);
    TickSeconds(0.2f);
    Engine::Object::Destroy(HttpManager::ins()->GetObject());
    Tick();
    EXPECT_EQ(error, std::optional<std::string>("Request aborted"));
    EXPECT_EQ(HttpManager::Existing(), nullptr);
}

}  // namespace
}  // namespace BackendTest

/*
 * Runs WebRequest against a local TestHttpServer and checks what reaches the caller, what goes
 * over the wire and what lands on disk. A test registers routes, sends a request and then calls
 * WebRequests::Pump on its own thread, because completions are delivered from there. PumpUntilDone
 * is the usual loop; the abort and download tests pump by hand since they need to act or look
 * between two pumps. The callbacks capture locals by reference, so a request has to finish before
 * its test returns.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/net/WebRequest.h"
#include "engine/support/TempDir.h"
#include "engine/support/TestHttpServer.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {
// Pumps like the frame loop would, until the request is done or time runs out.
bool PumpUntilDone(const std::shared_ptr<WebRequest>& request, std::chrono::seconds limit = 10s) {
    // A steady clock keeps the limit true even if the system time is changed while a test waits.
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        WebRequests::Pump();
        // The active count is not tied to this request, so another transfer still running, such as
        // one started from a callback, also keeps the loop going.
        if (request->IsDone() && WebRequests::ActiveCount() == 0) {
            WebRequests::Pump();  // the completion runs in the Pump after it finished at the latest
            return true;
        }
        std::this_thread::sleep_for(2ms);
    }
    // On a timeout the request may still be running, which is why callers wrap this in ASSERT_TRUE
    // and stop before reading a result.
    return false;
}

std::string ClosedPortUrl() {
    int port;
    {
        // The probe server is given a port and gives it up at the end of this block, so nothing
        // listens there by the time the URL is used and a connection is refused.
        TestSupport::TestHttpServer probe;
        port = probe.Port();
    }
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}
}  // namespace

TEST(WebRequest, GetDeliversBodyStatusAndCallbackOnPump) {
    TestSupport::TestHttpServer server;
    server.Fixed("/hello", 200, "你好 world", "text/plain; charset=utf-8");
    auto request = WebRequest::Get(server.Url("/hello?x=1"));
    int calls = 0;
    request->Send([&](WebRequest& r) {
        ++calls;
        // The callback is handed the very object the caller holds, not a copy, so state read from
        // either is the same.
        EXPECT_EQ(&r, request.get());
    });
    EXPECT_EQ(calls, 0) << "Send never completes synchronously";
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), "你好 world");
    // Bytes are counted, not characters: the two Chinese characters take three bytes each in
    // UTF-8, and with the six of " world" that makes 12.
    EXPECT_EQ(request->DownloadedBytes(), std::string("你好 world").size());
    EXPECT_EQ(request->DownloadProgress(), 1.0f);
    EXPECT_EQ(request->ResponseHeader("content-type"), "text/plain; charset=utf-8");
    // The query reaches the server untouched, although the route was registered without it.
    EXPECT_EQ(server.Requests().at(0).target, "/hello?x=1");
}

TEST(WebRequest, FormPostIsUrlEncoded) {
    TestSupport::TestHttpServer server;
    server.Fixed("/api", 200, "{\"P\":1}", "application/json");
    auto request = WebRequest::Post(server.Url("/api"), {{"A", "Client.Report"}, {"P", "{\"a\":\"b c&d\"}"}});
    request->Send();
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request->Text(), "{\"P\":1}");
    auto sent = server.Requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    // Braces, quotes and the colon are escaped, and the space becomes %20 rather than a plus sign.
    // The & inside the value has to become %26, or the server would read a third field starting
    // there.
    EXPECT_EQ(sent.body, "A=Client.Report&P=%7B%22a%22%3A%22b%20c%26d%22%7D");
    // What a sender counts before it posts is what goes on the wire, bytes beyond ASCII included.
    const std::string value = "~x-1._ \"é\"/%+";
    auto counted = WebRequest::Post(server.Url("/api"), {{"P", value}});
    counted->Send();
    ASSERT_TRUE(PumpUntilDone(counted));
    // The 2 stands for "P=". The é is two bytes in UTF-8 and so six characters once escaped; a
    // count made per character would come out three short.
    EXPECT_EQ(server.Requests().at(1).body.size(), 2 + WebRequest::EncodedLength(value));
    EXPECT_NE(sent.headers.find("application/x-www-form-urlencoded"), std::string::npos);
}

TEST(WebRequest, FailuresArriveAsResultAndErrorText) {
    TestSupport::TestHttpServer server;
    server.Fixed("/missing", 404, "gone");
    server.Fixed("/broken", 500, "oops");
    // Announces 100 bytes but sends the nine of "only this", so the connection ends with 91 still
    // owed.
    server.WrongLength("/short", 100, "only this");
    server.Slow("/slow", 3000ms, "late");
    server.Large("/big", 1 << 20);
    server.WrongLength("/huge", std::size_t{100} << 20, "the first bytes of a hundred megabytes");
    // A timeout or byte limit of 0 sets no limit, as the rows that leave them at 0 still get their
    // full answer. The "onnect" fragment matches the word with either a capital or a small c. In
    // the "too large" row 1 << 20 is 1048576 bytes against a limit of 64 << 10, or 65536.
    struct Case {
        const char* label;
        std::string url;
        double timeout;
        WebRequestResult result;
        std::string error;  // a fragment
        long code;
        std::uint64_t maxBytes = 0;
        bool readsNothing = false;  // refused by the length it announces, before the body
    } cases[] = {
        {"not found", server.Url("/missing"), 0, WebRequestResult::ProtocolError, "HTTP/1.1 404 Not Found", 404},
        {"server error", server.Url("/broken"), 0, WebRequestResult::ProtocolError, "500", 500},
        {"cut short", server.Url("/short"), 0, WebRequestResult::ConnectionError, "bytes remaining", 200},
        {"timed out", server.Url("/slow"), 0.3, WebRequestResult::ConnectionError, "Request timeout", 200},
        {"refused", ClosedPortUrl(), 0, WebRequestResult::ConnectionError, "onnect", 0},
        {"not http", "file:///etc/passwd", 0, WebRequestResult::ConnectionError, "", 0},
        {"too large", server.Url("/big"), 0, WebRequestResult::DataProcessingError, "Response too large", 200, 64 << 10},
        {"announced too large", server.Url("/huge"), 0, WebRequestResult::DataProcessingError, "Response too large", 200,
         64 << 10, true},
    };
    for (const auto& c : cases) {
        auto request = WebRequest::Get(c.url);
        request->SetTimeout(c.timeout);
        request->SetMaxResponseBytes(c.maxBytes);
        bool called = false;
        request->Send([&](WebRequest&) { called = true; });
        ASSERT_TRUE(PumpUntilDone(request)) << c.label;
        EXPECT_TRUE(called) << c.label;
        EXPECT_EQ(request->Result(), c.result) << c.label;
        EXPECT_NE(request->Error().find(c.error), std::string::npos) << c.label << ": " << request->Error();
        // An empty fragment is found in any text, so for the "not http" row this is the line that
        // demands a message.
        EXPECT_FALSE(request->Error().empty()) << c.label;
        EXPECT_EQ(request->ResponseCode(), c.code) << c.label;
        // Only the announced length can be refused before any body is read; the plain "too large"
        // case may already have taken in part of it.
        if (c.readsNothing) {
            EXPECT_EQ(request->DownloadedBytes(), 0u) << c.label;
        }
    }
}

TEST(WebRequest, AbortStopsTheTransferAndStillCompletes) {
    TestSupport::TestHttpServer server;
    server.Slow("/slow", 5000ms, "late");
    auto request = WebRequest::Get(server.Url("/slow"));
    std::string error;
    request->Send([&](WebRequest& r) { error = r.Error(); });
    // Twenty rounds of 5 ms give the request at least 100 ms to get under way, far less than the 5
    // seconds the server waits, so the abort meets a transfer in progress.
    for (int i = 0; i < 20; ++i) {
        WebRequests::Pump();
        std::this_thread::sleep_for(5ms);
    }
    request->Abort();
    // The transfer is gone as soon as Abort returns, with no Pump in between. The callback is
    // checked only after the next Pump, so the test does not fix which of the two calls runs it.
    EXPECT_EQ(WebRequests::ActiveCount(), 0u);
    WebRequests::Pump();
    EXPECT_EQ(request->Result(), WebRequestResult::Aborted);
    EXPECT_EQ(error, "Request aborted");
}

TEST(WebRequest, LargeDownloadReportsProgressAndLandsInItsFileOnlyOnSuccess) {
    TestSupport::TestHttpServer server;
    const std::size_t size = 8 * 1024 * 1024;
    server.Large("/patch", size);
    server.WrongLength("/cut", 1000, "partial");
    TestSupport::TempDir dir;

    auto request = WebRequest::Download(server.Url("/patch"), dir / "patch.bin");
    request->Send();
    std::vector<float> seen;
    auto end = std::chrono::steady_clock::now() + 20s;
    // There is no sleep here, so progress is sampled as often as possible and values between 0 and
    // 1 are caught.
    while (!request->IsDone() && std::chrono::steady_clock::now() < end) {
        WebRequests::Pump();
        seen.push_back(request->DownloadProgress());
    }
    ASSERT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    // Equal neighbours count as sorted: progress may stand still between two pumps but must not go
    // back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 1; }))
        << "progress moves between frames";
    EXPECT_EQ(request->DownloadedBytes(), size);
    // A download's bytes are counted but not kept in memory; the body is found in the file alone.
    EXPECT_TRUE(request->Data().empty());
    std::ifstream in(dir / "patch.bin", std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(body, TestSupport::TestHttpServer::LargeBody(size));
    EXPECT_FALSE(std::filesystem::exists(dir / "patch.bin.part"));

    auto cut = WebRequest::Download(server.Url("/cut"), dir / "cut.bin");
    cut->Send();
    ASSERT_TRUE(PumpUntilDone(cut));
    EXPECT_EQ(cut->Result(), WebRequestResult::ConnectionError);
    // Only 7 of the 1000 announced bytes arrive. Neither the target nor a .part file may remain,
    // so an existing target can be taken as complete.
    EXPECT_FALSE(std::filesystem::exists(dir / "cut.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir / "cut.bin.part"));
}

TEST(WebRequest, CompletionMaySendTheNextRequest) {
    TestSupport::TestHttpServer server;
    server.Fixed("/a", 200, "a");
    server.Fixed("/b", 200, "b");
    // Declared outside the callback so that the second request is still held after the callback
    // has returned.
    std::shared_ptr<WebRequest> second;
    auto first = WebRequest::Get(server.Url("/a"));
    first->Send([&](WebRequest&) {
        second = WebRequest::Get(server.Url("/b"));
        // Sending from inside a completion starts a new transfer while Pump is still at work, so
        // Pump has to cope with that.
        second->Send();
    });
    ASSERT_TRUE(PumpUntilDone(first));
    ASSERT_TRUE(second);
    ASSERT_TRUE(PumpUntilDone(second));
    EXPECT_EQ(second->Text(), "b");
}

/*
 * Calls a Java probe class from C++ and lets Java call back, to check the bridge in both
 * directions. Calls go through JavaObject with a JNI signature and return a JavaResult, whose ok
 * flag tells a failed call from one that returned null. JavaProxy covers the other way: its C++
 * handlers run on whichever thread made the Java call. The tests share one process and its JVM, so
 * a failed call must leave nothing pending for the next one.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/jni/JavaObject.h"
#include "engine/jni/JavaProxy.h"
#include "engine/support/TestJvm.h"

using namespace Engine;

namespace {

// Class names are passed with dots, while the types inside signatures use slashes, as JNI writes
// them.
constexpr const char* PROBE = "com.wordgrove.test.Probe";

class JavaBridgeTest : public ::testing::Test {
protected:
    // Runs before each test, so starting the JVM has to work when it is already up; JNI allows
    // only one per process. If the ASSERT fails, GoogleTest skips the body but still calls
    // TearDown, which lifts the quiet flag.
    void SetUp() override {
        Log::SetQuiet(true);
        ASSERT_TRUE(TestSupport::StartTestJvm());
    }
    void TearDown() override { Log::SetQuiet(false); }

    // Shortens static calls on the probe class; a method without parameters can leave args out.
    static JavaResult Probe(const char* method, const char* signature, std::vector<JavaValue> args = {}) {
        return JavaObject::CallStatic(PROBE, method, signature, args);
    }
};

TEST_F(JavaBridgeTest, ValuesOfEveryKindGoBothWays) {
    EXPECT_EQ(Probe("add", "(II)I", {2, -7}).Int(), -5);
    // 2^40 doubled is 2^41, beyond 32 bits, so a value cut to an int anywhere on the way would
    // show. std::get also throws if the result is not held as a 64-bit integer.
    EXPECT_EQ(std::get<std::int64_t>(Probe("twice", "(J)J", {std::int64_t{1} << 40}).value), std::int64_t{1} << 41);
    EXPECT_EQ(std::get<std::int64_t>(Probe("twice", "(J)J", {21}).value), 42) << "an int widens to a long";
    // The fallback is true, so false can only have come from Java, not from a failed call.
    EXPECT_FALSE(Probe("not", "(Z)Z", {true}).Bool(true));
    EXPECT_DOUBLE_EQ(std::get<double>(Probe("half", "(D)D", {5.0}).value), 2.5);
    EXPECT_EQ(Probe("echo", "(Ljava/lang/String;)Ljava/lang/String;", {std::string("plain")}).String(), "plain");

    JavaResult none = Probe("nothing", "()Ljava/lang/String;");
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.String(), std::nullopt) << "a null String is no text, not an empty one";
    // An empty JavaValue passes as a Java null, and echo hands it back.
    JavaResult nullIn = Probe("echo", "(Ljava/lang/String;)Ljava/lang/String;", {JavaValue{}});
    EXPECT_TRUE(nullIn.ok && nullIn.IsNull());
}

TEST_F(JavaBridgeTest, TextKeepsCharactersOutsideTheBasicPlane) {
    // Java's modified UTF-8 would split the emoji into two three-byte surrogates.
    const std::string greeting = "Hi \U0001F600\U0001F343 \u4E2D\u6587 \uD55C\uAD6D\uC5B4 \u3042";
    EXPECT_EQ(Probe("greeting", "()Ljava/lang/String;").String(), greeting);

    // codePoints is the text as Java sees it, which checks the way in by itself; echo then checks
    // the round trip. The literal "a\xFF" "b" is split because the hex escape would otherwise take
    // the b as another digit. The explicit length 3 keeps the text after the zero byte.
    struct Case {
        std::string text, codePoints;
    } cases[] = {
        {"\U0001F600", "U+1F600"},
        {"\u4E2D\U0002A6A5", "U+4E2D U+2A6A5"},
        {"a\xFF" "b", "U+0061 U+FFFD U+0062"},  // not UTF-8: the byte becomes a replacement
        {std::string("a\0b", 3), "U+0061 U+0000 U+0062"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Probe("codePoints", "(Ljava/lang/String;)Ljava/lang/String;", {c.text}).String(), c.codePoints) << c.codePoints;
        // A replaced byte cannot come back as it was, so that case has no round trip to compare.
        if (c.codePoints.find("FFFD") == std::string::npos) {
            EXPECT_EQ(Probe("echo", "(Ljava/lang/String;)Ljava/lang/String;", {c.text}).String(), c.text) << c.codePoints;
        }
    }
    // Text coming from Java gets the same treatment: one replacement character stands between a
    // and b.
    EXPECT_EQ(Probe("halfPair", "()Ljava/lang/String;").String(), "a\uFFFD" "b");
}

TEST_F(JavaBridgeTest, FailedCallsAreLoggedAndReportedNotRaised) {
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
        std::vector<JavaValue> args;
        const char* logged;
    } cases[] = {
        {PROBE, "fail", "(Ljava/lang/String;)V", {std::string("boom")},
         "[Java] com.wordgrove.test.Probe.fail(Ljava/lang/String;)V threw java.lang.IllegalArgumentException: boom"},
        {"com.wordgrove.test.Missing", "any", "()V", {}, "[Java] no class com.wordgrove.test.Missing"},
        {PROBE, "missing", "()V", {}, "[Java] no method com.wordgrove.test.Probe.missing()V"},
        {PROBE, "add", "(II)Z", {1, 2}, "[Java] no method com.wordgrove.test.Probe.add(II)Z"},
        {PROBE, "add", "(II)I", {1}, "takes 2 arguments, not 1"},
        {PROBE, "add", "(II)I", {1, std::string("2")}, "argument 2 of com.wordgrove.test.Probe.add(II)I is of another type"},
        {PROBE, "add", "(II", {1, 2}, "[Java] malformed signature"},
    };
    for (const auto& c : cases) {
        // A capture for each case, so a line logged by an earlier case cannot satisfy this one.
        LogCapture log;
        EXPECT_FALSE(JavaObject::CallStatic(c.className, c.method, c.signature, c.args).ok) << c.logged;
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        // Nothing is left pending that would break the next call.
        EXPECT_EQ(Probe("add", "(II)I", {1, 1}).Int(), 2) << c.logged;
    }
    LogCapture log;
    // A default-made JavaObject is null; calling it must give a failed result and a log line
    // instead of reaching JNI.
    EXPECT_FALSE(JavaObject().Call("name", "()Ljava/lang/String;").ok);
    EXPECT_TRUE(log.Contains("name called on a null object"));
}

TEST_F(JavaBridgeTest, ObjectsAreMadeCalledAndLetGo) {
    // A constructor is named by its parameters alone and has V as its return type.
    JavaObject probe = JavaObject::New(PROBE, "(Ljava/lang/String;)V", {std::string("leaf \U0001F343")}).Object();
    ASSERT_FALSE(probe.IsNull());
    EXPECT_EQ(probe.Call("name", "()Ljava/lang/String;").String(), "leaf \U0001F343");

    {
        JavaObject watched = Probe("watchedProbe", "(Ljava/lang/String;)Lcom/wordgrove/test/Probe;", {std::string("w")}).Object();
        // Both variables refer to the same Java object, which may go only when the two have left
        // this block.
        JavaObject copy = watched;
        EXPECT_EQ(copy.Call("name", "()Ljava/lang/String;").String(), "w");
        // With true as the fallback, a failed call counts as collected and fails the check.
        EXPECT_FALSE(Probe("watchedCollected", "()Z").Bool(true)) << "held by our global reference";
    }
    EXPECT_TRUE(Probe("watchedCollected", "()Z").Bool()) << "the last copy released its reference";
}

TEST_F(JavaBridgeTest, NativeThreadsAreAttachedForTheirCalls) {
    // The test's own thread reports "main"; the threads started below have to show the name given
    // to attached ones.
    EXPECT_EQ(Probe("threadName", "()Ljava/lang/String;").String(), "main");
    // Sized before the threads start, so the vector never reallocates and each thread writes to
    // its own element without a lock.
    std::vector<std::string> names(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < names.size(); ++i)
        threads.emplace_back([&names, i] {
            // Repeats the call to use the attached thread many times over. Only the last name is
            // kept, and "failed" stands in when that call gives no text.
            for (int k = 0; k < 50; ++k)
                names[i] = JavaObject::CallStatic(PROBE, "threadName", "()Ljava/lang/String;").String().value_or("failed");
        });
    for (auto& thread : threads) thread.join();
    for (const auto& name : names) EXPECT_EQ(name, "wordgrove native");
}

TEST_F(JavaBridgeTest, ProxyCallsReachTheirHandlersOnJavaThreads) {
    struct Received {
        std::int32_t id;
        std::string content;
        std::thread::id thread;
    };
    // Handlers run on several Java threads at once, so the vectors they fill need a lock.
    std::mutex mutex;
    std::vector<Received> received;
    std::vector<std::string> events;
    // The handlers are given in order: first the one for callback(int, String), then the one for
    // event(String, String).
    auto proxy = JavaProxy::Create("com.wordgrove.test.Probe$Sink",
                                   {[&](std::int32_t id, std::string content) {
                                        std::lock_guard lock(mutex);
                                        received.push_back({id, std::move(content), std::this_thread::get_id()});
                                    },
                                    [&](std::string name, std::string content) {
                                        std::lock_guard lock(mutex);
                                        events.push_back(name + " " + content);
                                    }});
    ASSERT_NE(proxy, nullptr);

    // 3 threads with 40 calls each make the 120 entries checked below. The loop reads received
    // without the lock, so it relies on all calls being over when this one returns.
    auto sent = Probe("callFromThreads", "(Lcom/wordgrove/test/Probe$Sink;II)Ljava/lang/String;", {proxy->Object(), 3, 40}).String();
    ASSERT_TRUE(sent);
    std::ostringstream order;
    for (std::size_t i = 0; i < received.size(); ++i) {
        order << (i ? " " : "") << received[i].id;
        // The id divided by 1000 gives the thread number: an id of 2007 would need "from thread
        // 2".
        EXPECT_EQ(received[i].content, "from thread " + std::to_string(received[i].id / 1000) + " \u2603");
        // The handler ran right on the calling Java thread and was not passed on to this one.
        EXPECT_NE(received[i].thread, std::this_thread::get_id());
    }
    // Java returns the ids in the order it made the calls, joined by spaces, and the handlers must
    // have seen the same order.
    EXPECT_EQ(order.str(), *sent) << "each call reached its handler as it was made";
    EXPECT_EQ(received.size(), 120u);

    // Keeps the Java side alive after the proxy is released, so that a late call can still be
    // made.
    JavaObject sink = proxy->Object();
    EXPECT_TRUE(sink.Call("event", "(Ljava/lang/String;Ljava/lang/String;)V", {std::string("Pay.Done"), std::string("{}")}).ok);
    EXPECT_EQ(events, std::vector<std::string>{"Pay.Done {}"});

    proxy.reset();
    // The Java call itself succeeds; only the handler is no longer reached, so the count stays at
    // 120.
    EXPECT_TRUE(sink.Call("callback", "(ILjava/lang/String;)V", {7, std::string("late")}).ok);
    EXPECT_EQ(received.size(), 120u) << "a released proxy's calls are dropped";
}

// The constructor looked up takes a Java long, (J)V. Both a missing class and a class without that
// constructor give a null proxy and a log line, which the one capture collects.
TEST_F(JavaBridgeTest, AProxyOfAClassThatCannotBeMadeIsNull) {
    LogCapture log;
    EXPECT_EQ(JavaProxy::Create("com.wordgrove.test.Missing", {}), nullptr);
    EXPECT_EQ(JavaProxy::Create(PROBE, {}), nullptr) << "no (long) constructor";
    EXPECT_TRUE(log.Contains("no class com.wordgrove.test.Missing"));
    EXPECT_TRUE(log.Contains("no method com.wordgrove.test.Probe.<init>(J)V"));
}

}  // namespace

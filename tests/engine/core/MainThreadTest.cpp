#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

using namespace Engine;

TEST(MainThread, CallsFromOtherThreadsRunInOrderOnDrain) {
    MainThread::Clear();
    std::vector<int> ran;  // touched only by the draining thread
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &ran] {
            for (int i = 0; i < 100; ++i) MainThread::Post([t, i, &ran] { ran.push_back(t * 1000 + i); });
        });
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(MainThread::Drain(), 400u);
    ASSERT_EQ(ran.size(), 400u);
    for (int t = 0; t < 4; ++t) {
        std::vector<int> own;
        for (int v : ran)
            if (v / 1000 == t) own.push_back(v);
        EXPECT_TRUE(std::is_sorted(own.begin(), own.end())) << "thread " << t;
    }
}

TEST(MainThread, PostedDuringDrainWaitsAndThrowingCallsAreContained) {
    MainThread::Clear();
    int later = 0, after = 0;
    MainThread::Post([&] { MainThread::Post([&] { ++later; }); });
    MainThread::Post([] { throw std::runtime_error("boom"); });
    MainThread::Post([&] { ++after; });
    Log::SetQuiet(true);
    LogCapture log;
    EXPECT_EQ(MainThread::Drain(), 3u);
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(MainThread::Drain(), 1u);
    EXPECT_EQ(later, 1);
}

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "puzzle/Random.h"

using Game::Random;

TEST(Random, RawSamplesMatchTheReferenceSequence) {
    Random zero(0);
    EXPECT_EQ(zero.InternalSample(), 1559595546);
    EXPECT_EQ(zero.InternalSample(), 1755192844);
    EXPECT_EQ(zero.InternalSample(), 1649316166);
    EXPECT_EQ(Random(42).InternalSample(), 1434747710);
}

TEST(Random, SeedsThatShareAnAbsoluteValueGiveTheSameSequence) {
    struct Case { int32_t a, b; } cases[] = {{INT32_MIN, INT32_MAX}, {5, -5}, {-1, 1}};
    for (auto [a, b] : cases) {
        Random x(a), y(b);
        for (int i = 0; i < 200; ++i) ASSERT_EQ(x.InternalSample(), y.InternalSample()) << a << " " << b << " #" << i;
    }
}

TEST(Random, NextScalesOneSampleAndTruncates) {
    // Past the 55-entry table, so the wrap of both indexes is exercised.
    Random draws(7), samples(7);
    for (int i = 0; i < 300; ++i) {
        int32_t n = 1 + i % 40;
        double s = samples.Sample();
        int32_t k = draws.Next(n);
        ASSERT_EQ(k, static_cast<int32_t>(s * n)) << i;
        ASSERT_GE(k, 0);
        ASSERT_LT(k, n);
    }
    EXPECT_EQ(Random(3).Next(1), 0);
    EXPECT_THROW(Random(3).Next(-1), std::out_of_range);
}

TEST(Random, SamplesStayInRangeForExtremeSeeds) {
    for (int32_t seed : {INT32_MIN, INT32_MAX, 0, 161803398, -161803398}) {
        Random r(seed);
        for (int i = 0; i < 1000; ++i) {
            double s = r.Sample();
            ASSERT_GE(s, 0.0) << seed;
            ASSERT_LT(s, 1.0) << seed;
        }
    }
}

TEST(Random, SkipMatchesDrawingOneByOne) {
    for (int64_t count : {0, 1, 20, 21, 34, 35, 55, 56, 200, 1089}) {
        Random skipped(99), drawn(99);
        drawn.InternalSample();  // start off the table's first index
        skipped.InternalSample();
        skipped.Skip(count);
        for (int64_t i = 0; i < count; ++i) drawn.InternalSample();
        for (int i = 0; i < 60; ++i) ASSERT_EQ(skipped.InternalSample(), drawn.InternalSample()) << count;
    }
}

TEST(Random, AheadShowsTheNextDrawsWithoutTakingThem) {
    for (int64_t offset : {0, 1, 127, 128, 182, 183, 500}) {
        Random peeked(7), drawn(7);
        peeked.Skip(offset);
        drawn.Skip(offset);
        const auto ahead = peeked.Ahead();
        ASSERT_FALSE(ahead.empty()) << offset;
        const std::vector<int32_t> seen(ahead.begin(), ahead.end());
        for (size_t i = 0; i < seen.size(); ++i) {
            ASSERT_EQ(Random::Scale(seen[i], 1000), Random(drawn).Next(1000)) << offset << " " << i;
            ASSERT_EQ(seen[i], drawn.InternalSample()) << offset << " " << i;
        }
        peeked.Skip(static_cast<int64_t>(seen.size()));
        for (int i = 0; i < 60; ++i) ASSERT_EQ(peeked.InternalSample(), drawn.InternalSample()) << offset;
    }
}

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/support/TempDir.h"
#include "server/TestStores.h"

namespace WordgroveServer {
namespace {

using Record = BackendStore::Record;

std::string Sid(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

std::vector<Record> Valids(int sid, std::int64_t from, int count) {
    std::vector<Record> records;
    for (int i = 0; i < count; ++i) records.push_back({"valid", Sid(sid), from + i, "device-" + std::to_string(sid), "", 0});
    return records;
}

class StoreTest : public ::testing::TestWithParam<TestSupport::StoreKind> {
protected:
    TestSupport::TempDir dir;
    std::unique_ptr<BackendStore> store = TestSupport::NewStore(GetParam(), dir.Path());
};

TEST_P(StoreTest, AFeedbackMessageSentAgainWithItsKeyIsKeptOnce) {
    struct Case {
        const char* udid;
        const char* key;
        bool stored;
    } cases[] = {
        {"device-1", "k1", true},
        {"device-1", "k1", false},  // the same form sent again after a lost answer
        {"device-2", "k1", true},   // another device's form may have the same key
        {"device-1", "k2", true},
        {"device-1", "", true},     // a form without a key is kept each time
        {"device-1", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store->AddFeedback({"APP", c.udid, c.udid, "The hint is too dear", c.key}, 10), c.stored) << c.udid << c.key;
    EXPECT_EQ(store->GetStats().feedback, 5);
    EXPECT_EQ(store->ReadFeedback("device-1").size(), 4u);
}

TEST_P(StoreTest, ReportsOfTheSameRecordsFromManyThreadsAreEachStoredOnce) {
    // Eight senders, each sending its own records and, again and again, the records all of them send.
    constexpr int THREADS = 8, ROUNDS = 20;
    std::atomic<int> added{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < ROUNDS; ++round) {
                std::vector<Record> batch = Valids(100, 1767225600, 10);
                auto own = Valids(t, 1767225600 + round * 5, 5);
                batch.insert(batch.end(), own.begin(), own.end());
                batch.push_back({"open", Sid(200 + t), 1767225600, "", "", 0});
                added += store->StoreReport(batch, BackendStore::Device{"APP", "desktop", "1.0", "device", "{}"}, 1767225600);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    auto stats = store->GetStats();
    // The 10 shared once, and 5 new of its own per round and thread.
    EXPECT_EQ(stats.valid, 10 + THREADS * ROUNDS * 5);
    EXPECT_EQ(stats.open, THREADS);
    EXPECT_EQ(stats.sessions, THREADS);
    EXPECT_EQ(added.load(), stats.valid + stats.open);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest,
                         ::testing::Values(TestSupport::StoreKind::Sqlite, TestSupport::StoreKind::Postgres),
                         TestSupport::StoreName);

TEST(SqliteStore, TheLogIsFoldedIntoTheDatabaseAndStaysNearItsLimit) {
    TestSupport::TempDir dir;
    constexpr int LIMIT = 256;  // frames of 4 KiB
    std::uintmax_t largest = 0;
    {
        SqliteStore store(dir.Path(), LIMIT);
        std::string wal = dir / (std::string(SqliteStore::FILE_NAME) + "-wal");
        // About 60 MB written to the log in all, in reports of a thousand records.
        for (int report = 0; report < 120; ++report) {
            store.StoreReport(Valids(report, 1767225600, 1000), std::nullopt, 1767225600);
            std::error_code ec;
            largest = std::max(largest, std::filesystem::file_size(wal, ec));
        }
        EXPECT_EQ(store.GetStats().valid, 120000);
    }
    // The limit, plus what the commit that passed it wrote.
    EXPECT_LT(largest, (LIMIT + 256) * (4096 + 24)) << "the log was never emptied";
    EXPECT_EQ(SqliteStore(dir.Path()).GetStats().valid, 120000);
}

class PostgresStoreTest : public ::testing::Test {
protected:
    static constexpr std::int64_t DEC_15_2026 = 1797292800;  // 2026-12-15 00:00 UTC
    TestSupport::PostgresCluster& cluster = TestSupport::PostgresCluster::Shared();
    std::string conninfo = cluster.NewDatabase();
    std::string database = conninfo.substr(conninfo.rfind('=') + 1);
    std::string Count(const std::string& table) { return cluster.Sql(database, "SELECT count(*) FROM " + table); }
};

TEST_F(PostgresStoreTest, RecordsGoToTheirMonthsPartitionAndFarOffOnesMoveInWhenTheirMonthComes) {
    struct Case {
        std::int64_t time;
        const char* partition;
    } cases[] = {
        {1796083200, "records_202612"},   // 2026-12-01 00:00
        {1796083199, "records_202611"},
        {1733011200, "records_202412"},   // 24 months back
        {1733011199, "records_default"},
        {1803859199, "records_202702"},   // 2 months ahead, its last second
        {1803859200, "records_default"},
        {0, "records_default"},
    };
    for (auto c : cases) EXPECT_EQ(PostgresStore::PartitionOf(c.time, DEC_15_2026), c.partition) << c.time;

    PostgresStore store(conninfo);
    const std::int64_t june2027 = 1812585600;  // 2027-06-10, too far ahead in December
    EXPECT_EQ(store.StoreReport(Valids(1, june2027, 2), std::nullopt, DEC_15_2026), 2);
    EXPECT_EQ(store.StoreReport(Valids(1, DEC_15_2026, 1), std::nullopt, DEC_15_2026), 1);
    EXPECT_EQ(Count("records_default"), "2");
    EXPECT_EQ(Count("records_202612"), "1");
    // In May its month is near: the partition is made and the two waiting in the default move in.
    const std::int64_t may2027 = 1809129600;
    EXPECT_EQ(store.StoreReport(Valids(1, june2027, 3), std::nullopt, may2027), 1) << "two of three were stored before";
    EXPECT_EQ(Count("records_202706"), "3");
    EXPECT_EQ(Count("records_default"), "0");
    // Old data goes by detaching its partition.
    cluster.Sql(database, "ALTER TABLE records DETACH PARTITION records_202612; DROP TABLE records_202612");
    EXPECT_EQ(store.GetStats().valid, 3);
    // Another server, sharing the database, knows the partitions it finds.
    EXPECT_EQ(PostgresStore(conninfo).StoreReport(Valids(1, june2027, 4), std::nullopt, may2027), 1);
}

TEST_F(PostgresStoreTest, AReportWaitsOutADatabaseRestartAndFailsLoudlyWhenItStaysAway) {
    PostgresStore store(conninfo, 2);
    ASSERT_EQ(store.StoreReport(Valids(1, DEC_15_2026, 5), std::nullopt, DEC_15_2026), 5);
    cluster.Stop(SIGQUIT);
    std::thread restart([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cluster.Start();
    });
    // Both pooled connections are dead now; the store makes new ones once the database is back.
    EXPECT_EQ(store.StoreReport(Valids(1, DEC_15_2026, 8), std::nullopt, DEC_15_2026), 3);
    restart.join();
    EXPECT_EQ(store.GetStats().valid, 8);

    cluster.Stop(SIGINT);
    EXPECT_THROW(store.StoreReport(Valids(1, DEC_15_2026, 9), std::nullopt, DEC_15_2026), std::runtime_error);
    cluster.Start();
    EXPECT_EQ(store.StoreReport(Valids(1, DEC_15_2026, 9), std::nullopt, DEC_15_2026), 1);
}

}  // namespace
}  // namespace WordgroveServer

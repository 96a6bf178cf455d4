#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/PostgresCluster.h"
#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace TestSupport {

// The store tests run once on each kind of store.
enum class StoreKind { Sqlite, Postgres };

inline std::string StoreName(const testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

// A fresh store: SQLite in `dir`, or a new database on this test program's own PostgreSQL.
inline std::unique_ptr<WordgroveServer::BackendStore> NewStore(StoreKind kind, const std::string& dir) {
    if (kind == StoreKind::Sqlite) return std::make_unique<WordgroveServer::SqliteStore>(dir);
    return std::make_unique<WordgroveServer::PostgresStore>(PostgresCluster::Shared().NewDatabase());
}

}  // namespace TestSupport

#include "server/BackendStore.h"

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace WordgroveServer {

std::unique_ptr<BackendStore> OpenStore(const StoreLocation& where) {
    if (!where.postgres.empty()) return std::make_unique<PostgresStore>(where.postgres);
    return std::make_unique<SqliteStore>(where.dataDir);
}

}  // namespace WordgroveServer

#include "server/BackendStore.h"

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace WordgroveServer {

void BackendStore::Stats::SetRecords(const std::string& type, std::int64_t count) {
    if (type == "open") open = count;
    else if (type == "close") close = count;
    else if (type == "login") login = count;
    else if (type == "valid") valid = count;
}

std::unique_ptr<BackendStore> OpenStore(const StoreLocation& where) {
    if (!where.postgres.empty()) return std::make_unique<PostgresStore>(where.postgres);
    return std::make_unique<SqliteStore>(where.dataDir);
}

}  // namespace WordgroveServer

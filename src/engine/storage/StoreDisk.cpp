#include "engine/storage/StoreDisk.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace Engine {

namespace {

constexpr const char* VFS_NAME = "wordgrove-store";

std::atomic<StoreDisk::State> g_state{StoreDisk::State::Sound};
std::once_flag g_registered;
sqlite3_vfs g_vfs;
sqlite3_vfs* g_system = nullptr;
sqlite3_io_methods g_methods;

// Our file: the system VFS's own file lives right behind it.
struct File {
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->Real(); }

// What the disk says to a write of `amount` bytes at `offset`; SQLITE_OK lets it through.
int Refusal(sqlite3_file* file, sqlite3_int64 end) {
    switch (g_state.load(std::memory_order_relaxed)) {
        case StoreDisk::State::Sound: return SQLITE_OK;
        case StoreDisk::State::Failing: return SQLITE_IOERR_WRITE;
        case StoreDisk::State::Full: {
            sqlite3_int64 size = 0;
            if (Real(file)->pMethods->xFileSize(Real(file), &size) != SQLITE_OK) return SQLITE_IOERR_FSTAT;
            return end > size ? SQLITE_FULL : SQLITE_OK;
        }
    }
    return SQLITE_OK;
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (int refused = Refusal(f, offset + amount)) return refused;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (int refused = Refusal(f, size)) return refused;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (g_state.load(std::memory_order_relaxed) == StoreDisk::State::Failing) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) { return Real(f)->pMethods->xUnfetch(Real(f), offset, page); }

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_file* real = Real(file);
    int rc = g_system->xOpen(g_system, name, real, flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set.
    file->pMethods = real->pMethods ? &g_methods : nullptr;
    if (real->pMethods) g_methods.iVersion = real->pMethods->iVersion < 3 ? real->pMethods->iVersion : 3;
    return rc;
}

void Register() {
    g_system = sqlite3_vfs_find(nullptr);
    g_methods = {3,        Close, Read,       Write,      Truncate,  Sync,    FileSize,
                 Lock,     Unlock, CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics,
                 ShmMap,   ShmLock, ShmBarrier, ShmUnmap,  Fetch,     Unfetch};
    // Everything but opening a file is the system's own.
    g_vfs = *g_system;
    g_vfs.zName = VFS_NAME;
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_system->szOsFile;
    g_vfs.pNext = nullptr;
    g_vfs.xOpen = Open;
    sqlite3_vfs_register(&g_vfs, 0);
}

}  // namespace

void StoreDisk::Set(State state) { g_state.store(state, std::memory_order_relaxed); }

StoreDisk::State StoreDisk::Get() { return g_state.load(std::memory_order_relaxed); }

const char* StoreDisk::VfsName() {
    std::call_once(g_registered, Register);
    return VFS_NAME;
}

}  // namespace Engine

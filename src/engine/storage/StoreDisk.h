#pragma once

namespace Engine {

// The disk under the preference store, as SQLite sees it: the system's own files, which a
// script (or a test) can make fail the way a real disk does, to try what the game does then.
// Full: a write that would make a file longer fails as on a disk with no space left, while
// writes inside a file's present size go through (SQLite's SQLITE_FULL). Failing: every write
// fails (SQLITE_IOERR), as on a disk that has gone bad. Reads always work. The disk is the
// machine's, not a run's: a restarted game finds it as it was.
class StoreDisk {
public:
    enum class State { Sound, Full, Failing };

    static void Set(State state);
    static State Get();

    // The SQLite VFS name the store opens its database with (registered on first use).
    static const char* VfsName();
};

}  // namespace Engine

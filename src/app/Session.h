#pragma once

#include <cstdint>
#include <memory>

#include "app/Options.h"

namespace Engine {
class App;
class SqlitePreferenceStore;
}  // namespace Engine

namespace Wordgrove {

// The game as one process runs it, made from the command line: the preference store
// in the data folder, the app with its backend, the simulated device and the first
// scene. The data folder must exist. Restart is a player closing the game and
// opening it again, inside this process.
class Session {
public:
    // Sets the wall clock from --now (a script without it gets a settable clock at
    // the real time). Throws std::runtime_error when the backend cannot start, or the
    // saved game exists but cannot be opened (it is left as it is).
    explicit Session(Options options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Engine::App& App() { return *_app; }
    // The saved game could be read but nothing written is kept (logged and told as a tip).
    bool SavesNothing() const;
    // Writes of this session, restarts included, that the store could not keep (logged, and
    // told as a tip each time saving begins to fail).
    std::uint64_t LostWrites() const;
    const Options& GetOptions() const { return _options; }

    // Registers the game's components and services and loads the first scene;
    // false, said on standard error or in the log, when that cannot be done.
    bool Start();
    // The pause and quit a closing player causes (the game saves), the app torn
    // down, then a fresh one on the same data folder, clock and options, started.
    bool Restart();
    // The app torn down as a quitting player's would be, the last saves made; nothing is
    // left to run after it. The destructor does it too.
    void Close();

private:
    void Open();

    Options _options;
    std::shared_ptr<Engine::SqlitePreferenceStore> _store;
    std::uint64_t _lostBefore = 0;  // by the stores of the runs before a restart
    bool _readOnly = false;         // the last store's, once closed
    std::unique_ptr<Engine::App> _app;
};

}  // namespace Wordgrove

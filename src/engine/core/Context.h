#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

// One run of the game: the state every subsystem keeps between calls (input, pointers,
// routines, tweens, loaded resources, the device, the preference store, frame time, web
// requests, the audio device, and the single instances of the layers above) lives here.
// Each state is made on first use and goes with its context, the last made first. The app
// makes one for its run (so does the test host, through its app), so a second run in one
// process starts clean, and a subsystem adds its state by asking for it, nowhere else.
//
// What is not a run's own stays out, as it is the machine's or the program's: the wall clock
// (a restarted game finds it where it was), the folders, the log, the registries of types,
// and the queue other threads post to.
class Context {
public:
    // Becomes the current context until it ends; then the newest of those still living comes
    // back (a context may end before one made after it).
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Makes this the current context again, as the newest living one: an app that steps while
    // another lives, or goes after it, works on its own states.
    void MakeCurrent();

    // The newest living context; outside any run, one for the whole process.
    static Context& Current() {
        Context* current = _current.load(std::memory_order_relaxed);
        return current ? *current : Process();
    }

    // The context's one T, made on first use.
    template <class T>
    T& Get() {
        const std::size_t slot = Slot<T>();
        if (slot < _states.size() && _states[slot]) return static_cast<Holder<T>*>(_states[slot])->value;
        return Make<T>(slot);
    }

private:
    struct State {
        virtual ~State() = default;
    };
    template <class T>
    struct Holder : State {
        T value{};
    };

    static Context& Process();
    static std::size_t NextSlot();
    // A number of its own for each state type, the same in every context.
    template <class T>
    static std::size_t Slot() {
        static const std::size_t slot = NextSlot();
        return slot;
    }

    template <class T>
    T& Make(std::size_t slot) {
        // Made before it is filed: its constructor may ask for states of its own.
        auto holder = std::make_unique<Holder<T>>();
        T& value = holder->value;
        if (_states.size() <= slot) _states.resize(slot + 1, nullptr);
        _states[slot] = holder.get();
        _order.push_back(std::move(holder));
        return value;
    }

    static inline std::atomic<Context*> _current{nullptr};
    static std::vector<Context*>& Living();  // in the order made
    std::vector<State*> _states;                // by slot
    std::vector<std::unique_ptr<State>> _order; // in the order made
    bool _process = false;
    struct ProcessTag {};
    explicit Context(ProcessTag);
};

}  // namespace Engine

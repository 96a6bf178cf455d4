#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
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

    // The context's one T, made on first use. Any thread may ask: a state another thread uses
    // (the diamond listeners, the run's random source) can be asked for while this one makes
    // another, so the table never moves and a state is made once.
    template <class T>
    T& Get() {
        const std::size_t slot = Slot<T>();
        if (State* state = _states[slot].load(std::memory_order_acquire)) return static_cast<Holder<T>*>(state)->value;
        return Make<T>(slot);
    }

    // More kinds of state than any build has; past it the program stops at the first use.
    static constexpr std::size_t MAX_STATES = 1024;

private:
    struct State {
        explicit State(std::size_t s) : slot(s) {}
        virtual ~State() = default;
        const std::size_t slot;
    };
    template <class T>
    struct Holder : State {
        using State::State;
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
        // Recursive: a state's constructor may ask for states of its own.
        std::lock_guard lock(_making);
        if (State* state = _states[slot].load(std::memory_order_relaxed)) return static_cast<Holder<T>*>(state)->value;
        auto holder = std::make_unique<Holder<T>>(slot);
        T& value = holder->value;
        _states[slot].store(holder.get(), std::memory_order_release);
        _order.push_back(std::move(holder));
        return value;
    }

    static inline std::atomic<Context*> _current{nullptr};
    static std::vector<Context*>& Living();  // in the order made
    std::unique_ptr<std::atomic<State*>[]> _states{new std::atomic<State*>[MAX_STATES]{}};  // by slot
    std::vector<std::unique_ptr<State>> _order;  // in the order made
    std::recursive_mutex _making;
    bool _process = false;
    struct ProcessTag {};
    explicit Context(ProcessTag);
};

}  // namespace Engine

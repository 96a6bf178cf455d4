#include "engine/core/Context.h"

namespace Engine {

Context::Context() : _previous(_current.load()) { _current = this; }

Context::Context(ProcessTag) : _process(true) {}

Context::~Context() {
    // A state's destructor may ask for another state; whatever it makes goes too.
    while (!_order.empty()) {
        std::unique_ptr<State> last = std::move(_order.back());
        _order.pop_back();
        for (State*& filed : _states)
            if (filed == last.get()) filed = nullptr;
        last.reset();
    }
    if (!_process && _current == this) _current = _previous;
}

Context& Context::Process() {
    static Context process{ProcessTag{}};
    return process;
}

std::size_t Context::NextSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace Engine

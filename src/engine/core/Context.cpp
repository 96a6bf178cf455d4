#include "engine/core/Context.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Engine {

Context::Context() {
    Living().push_back(this);
    _current = this;
}

Context::Context(ProcessTag) : _process(true) {}

void Context::MakeCurrent() {
    if (_process) return;
    auto& living = Living();
    if (living.back() != this) {
        std::erase(living, this);
        living.push_back(this);
    }
    _current = this;
}

Context::~Context() {
    // A state's destructor may ask for another state, of this context; whatever it makes goes too.
    MakeCurrent();
    while (!_order.empty()) {
        std::unique_ptr<State> last = std::move(_order.back());
        _order.pop_back();
        _states[last->slot].store(nullptr, std::memory_order_release);
        last.reset();
    }
    if (_process) return;
    std::erase(Living(), this);
    _current = Living().empty() ? nullptr : Living().back();
}

std::vector<Context*>& Context::Living() {
    static std::vector<Context*> living;
    return living;
}

Context& Context::Process() {
    static Context process{ProcessTag{}};
    return process;
}

std::size_t Context::NextSlot() {
    static std::atomic<std::size_t> next{0};
    const std::size_t slot = next++;
    if (slot >= MAX_STATES) {
        std::fputs("Context: more kinds of run state than MAX_STATES\n", stderr);
        std::abort();
    }
    return slot;
}

}  // namespace Engine

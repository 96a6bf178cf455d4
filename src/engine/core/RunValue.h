#pragma once

#include "engine/core/Context.h"

namespace Engine {

// What a class would keep in a static member, kept in the run's context instead: every run
// (a restart in one process, the next test) starts from a value-initialised T. Owner tells
// apart the values of one type.
template <class Owner, class T>
class RunValue {
public:
    static T& Get() { return Context::Current().Get<Holder>().value; }

private:
    struct Holder {
        T value{};
    };
};

}  // namespace Engine

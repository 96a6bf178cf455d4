#pragma once

#include <functional>

namespace GameClient {

// A part of the client started at launch, one after another.
class BaseModule {
public:
    virtual ~BaseModule() = default;
    // Calls cb exactly once when the module is ready; the next module waits for it.
    virtual void Init(std::function<void()> cb) = 0;
    // Every module has been initialised.
    virtual void Ready() = 0;
    // The client is going away.
    virtual void Destroy() = 0;
};

}  // namespace GameClient

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/jni/JavaObject.h"

namespace Engine {

// A Java object of one of the game's proxy classes (made with `new Class(long sink)`), whose calls
// into com.wordgrove.bridge.NativeBridge reach these handlers. They run on the Java thread that
// made the call, so a handler hands its work to the main thread itself.
class JavaProxy {
public:
    static constexpr const char* BRIDGE_CLASS = "com.wordgrove.bridge.NativeBridge";

    struct Handlers {
        std::function<void(std::int32_t id, std::string content)> onCallback;
        std::function<void(std::string name, std::string content)> onEvent;
    };

    // Null, logged, when the class cannot be made or the bridge's natives cannot be bound.
    static std::unique_ptr<JavaProxy> Create(std::string_view className, Handlers handlers);
    // Calls that arrive after this are dropped.
    ~JavaProxy();
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    const JavaObject& Object() const { return _object; }

private:
    JavaProxy(std::int64_t sink, JavaObject object) : _sink(sink), _object(std::move(object)) {}

    std::int64_t _sink;
    JavaObject _object;
};

}  // namespace Engine

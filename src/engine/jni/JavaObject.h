#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

class JavaObject;
struct JavaResult;

// What a Java method takes and gives: null, boolean, int (and the smaller integers), long,
// double (and float), String as UTF-8, or any other object.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, JavaObject>;

// A Java object held by a global reference, released when the last copy goes.
// Calls name the method and its JNI signature ("(ILjava/lang/String;)V"); a call that cannot be
// made or that throws is logged with the class and method and reported as not ok, never raised.
class JavaObject {
public:
    JavaObject() = default;

    bool IsNull() const { return !_ref; }
    explicit operator bool() const { return _ref != nullptr; }

    JavaResult Call(std::string_view method, std::string_view signature, const std::vector<JavaValue>& args = {}) const;
    static JavaResult CallStatic(std::string_view className, std::string_view method, std::string_view signature,
                                 const std::vector<JavaValue>& args = {});
    // new className(args), the constructor picked by signature ("(J)V").
    static JavaResult New(std::string_view className, std::string_view signature, const std::vector<JavaValue>& args = {});

    // The global reference itself.
    void* Handle() const { return _ref.get(); }

private:
    friend struct JavaObjectAccess;

    std::shared_ptr<void> _ref;
};

// A call's outcome: ok, and the value when the method returns one.
struct JavaResult {
    bool ok = false;
    JavaValue value;

    bool IsNull() const { return std::holds_alternative<std::monostate>(value); }
    // Not ok, null or no string: nullopt.
    std::optional<std::string> String() const;
    bool Bool(bool fallback = false) const;
    std::int32_t Int(std::int32_t fallback = 0) const;
    JavaObject Object() const;
};

}  // namespace Engine

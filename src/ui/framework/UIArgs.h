#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace LumoUI {

// What an opener hands a screen: integers, strings, pointers to game objects.
// May be empty, never absent.
using UIArgs = std::vector<std::any>;

namespace Detail {

template <class T>
inline constexpr bool IsPlainNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

template <class To, class From>
bool ReadNumber(const std::any& a, std::optional<To>& out) {
    if (auto* v = std::any_cast<From>(&a)) {
        out = static_cast<To>(*v);
        return true;
    }
    return false;
}

}  // namespace Detail

// One argument as the type a typed show handler asks for. Numbers convert among
// themselves (an opener writes 3 where the handler takes a long); strings come
// as std::string, std::string_view or a literal; a pointer argument may be
// taken as a reference to what it points at.
template <class D>
class UIArgSlot {
public:
    bool Read(std::any& a) {
        if (auto* v = std::any_cast<D>(&a)) {
            _ptr = v;
            return true;
        }
        if (auto* p = std::any_cast<D*>(&a); p && *p) {
            _ptr = *p;
            return true;
        }
        if constexpr (!std::is_const_v<D>) {
            if (auto* p = std::any_cast<const D*>(&a); p && *p) {
                _value = **p;
                return true;
            }
        }
        if constexpr (Detail::IsPlainNumber<D>) {
            return Detail::ReadNumber<D, int>(a, _value) || Detail::ReadNumber<D, long>(a, _value) ||
                   Detail::ReadNumber<D, long long>(a, _value) ||
                   Detail::ReadNumber<D, unsigned>(a, _value) || Detail::ReadNumber<D, float>(a, _value) ||
                   Detail::ReadNumber<D, double>(a, _value) ||
                   Detail::ReadNumber<D, std::int64_t>(a, _value) ||
                   Detail::ReadNumber<D, std::int32_t>(a, _value);
        }
        if constexpr (std::is_same_v<D, std::string>) {
            if (auto* v = std::any_cast<const char*>(&a); v && *v) {
                _value = std::string(*v);
                return true;
            }
            if (auto* v = std::any_cast<std::string_view>(&a)) {
                _value = std::string(*v);
                return true;
            }
        }
        if constexpr (std::is_pointer_v<D>) {
            // An explicit "no object" argument.
            if (std::any_cast<std::nullptr_t>(&a)) {
                _value = nullptr;
                return true;
            }
        }
        return false;
    }
    D& Get() { return _ptr ? *_ptr : *_value; }

private:
    D* _ptr = nullptr;
    std::optional<D> _value;
};

}  // namespace LumoUI

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ui/framework/UIArgs.h"

namespace LumoUI {

// Told when its screen enters or leaves the stack and when something covers it.
//
// A component may also take its show arguments typed: it registers its
// OnUIShowArgs once (usually in its constructor) and gets it right after each
// OnUIShow, with the arguments as parameters:
//     UpdateDialog() { SetShowArgsHandler(&UpdateDialog::OnUIShowArgs); }
//     void OnUIShowArgs(int newVersion);
class IUIStackBehaviour {
public:
    virtual ~IUIStackBehaviour() = default;
    virtual void OnUIShow(const UIArgs& args) = 0;
    virtual void OnUIClose() = 0;
    virtual void OnUIPause(bool cover) = 0;
    virtual void OnUIResume(bool fromCover) = 0;

    // What an item calls on entering and leaving the stack; a base class may wrap
    // the hooks (SingleUiBehaviour keeps its Ins around them).
    virtual void EnterStack(const UIArgs& args) {
        OnUIShow(args);
        SendShowArgs(args);
    }
    virtual void LeaveStack() { OnUIClose(); }

    bool HasShowArgsHandler() const { return static_cast<bool>(_showArgs); }
    // Calls the typed handler, if one is registered. Arguments that do not fit
    // its parameters are logged and the handler is not called.
    void SendShowArgs(const UIArgs& args);

protected:
    template <class Self, class... A>
    void SetShowArgsHandler(void (Self::*handler)(A...)) {
        _showArgs = [this, handler](UIArgs& args) -> std::string {
            if (args.size() != sizeof...(A))
                return "expected " + std::to_string(sizeof...(A)) + " arguments, got " +
                       std::to_string(args.size());
            auto* self = dynamic_cast<Self*>(this);
            if (!self) return "handler of another type";
            return Invoke<Self, A...>(self, handler, args, std::index_sequence_for<A...>{});
        };
    }

private:
    // Empty when the call was made, else why not.
    using Handler = std::function<std::string(UIArgs&)>;

    template <class Self, class... A, size_t... I>
    static std::string Invoke(Self* self, void (Self::*handler)(A...), UIArgs& args,
                              std::index_sequence<I...>) {
        std::tuple<UIArgSlot<std::decay_t<A>>...> slots;
        size_t bad = sizeof...(A);
        ((bad == sizeof...(A) && !std::get<I>(slots).Read(args[I]) ? void(bad = I) : void()), ...);
        if (bad != sizeof...(A)) return "argument " + std::to_string(bad) + " does not fit its parameter";
        (self->*handler)(static_cast<A>(std::get<I>(slots).Get())...);
        return {};
    }

    Handler _showArgs;
};

}  // namespace LumoUI

#pragma once

namespace LumoUI {

// A component that answers the device back key (Escape on the desktop, the back
// key on Android) while its screen or dialog is the top of the stack.
class IBackKeyHandler {
public:
    virtual ~IBackKeyHandler() = default;
    // True when it has dealt with the key.
    virtual bool OnBackKey() = 0;
};

}  // namespace LumoUI

#pragma once

namespace Engine {

// Registers the UI toolkit's components under their class names so templates can
// name them. Once at start-up; repeats are harmless.
class UiComponents {
public:
    static void Register();
};

}  // namespace Engine

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

// What a clip's track may animate, by name. The object tree's own properties
// are built in ("pos", "scale", "rotation", "size", "active"); the UI toolkit
// adds its own ("alpha", "color", "fill").
class AnimationProperties {
public:
    using Setter = std::function<void(Object&, const std::vector<float>&)>;

    static void Register(std::string name, Setter setter);
    // False, and nothing set, for an unknown name.
    static bool Apply(Object& object, std::string_view name, const std::vector<float>& value);
};

}  // namespace Engine

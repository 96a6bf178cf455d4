/*
 * Maps property names to functions that write a key's floats into an Object, and looks them up by
 * name. The one table is made with its built-in entries on first use, and Register and Apply share
 * it, so a name registered again replaces the earlier setter, built-in or not.
 */
#include "engine/anim/AnimationProperties.h"

#include <map>

#include "engine/core/Object.h"

namespace Engine {

namespace {

// A key may hold fewer numbers than the property takes; each missing one gets the fallback, and
// extra ones are ignored.
float At(const std::vector<float>& v, size_t i, float fallback) { return i < v.size() ? v[i] : fallback; }

std::map<std::string, AnimationProperties::Setter, std::less<>> BuiltIn() {
    std::map<std::string, AnimationProperties::Setter, std::less<>> setters;
    setters["pos"] = [](Object& o, const std::vector<float>& v) {
        o.anchoredPosition = {At(v, 0, o.anchoredPosition.x), At(v, 1, o.anchoredPosition.y)};
    };
    setters["scale"] = [](Object& o, const std::vector<float>& v) {
        // One number scales both axes: [1.3] gives {1.3, 1.3, 1}.
        float x = At(v, 0, 1);
        o.localScale = {x, At(v, 1, x), 1};
    };
    setters["rotation"] = [](Object& o, const std::vector<float>& v) { o.localRotation = At(v, 0, 0); };
    setters["size"] = [](Object& o, const std::vector<float>& v) {
        o.sizeDelta = {At(v, 0, o.sizeDelta.x), At(v, 1, o.sizeDelta.y)};
    };
    // Values between keys are linear, so going from 0 to 1 switches the object on halfway.
    setters["active"] = [](Object& o, const std::vector<float>& v) { o.SetActive(At(v, 0, 1) >= 0.5f); };
    return setters;
}

std::map<std::string, AnimationProperties::Setter, std::less<>>& Setters() {
    static auto setters = BuiltIn();
    return setters;
}

}  // namespace

void AnimationProperties::Register(std::string name, Setter setter) { Setters()[std::move(name)] = std::move(setter); }

bool AnimationProperties::Apply(Object& object, std::string_view name, const std::vector<float>& value) {
    auto it = Setters().find(name);
    if (it == Setters().end()) return false;
    it->second(object, value);
    return true;
}

}  // namespace Engine

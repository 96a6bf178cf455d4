#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/templates/Template.h"

namespace Engine {

class World;

class Templates {
public:
    // Registers the template loader with the asset loaders; once at start-up.
    static void RegisterLoader();
    // Makes scenes load from "Scenes/<name>".
    static void InstallSceneLoader(World& world);

    // Builds the tree under parent (a root when null). Fields are bound before any hook
    // runs, then the tree becomes active as the template says. Null when the template is
    // missing or has any fault (an unknown member, component or field, a value of the wrong
    // type, a reference that does not resolve), with a log line per fault naming the
    // template and the JSON path of the member.
    static Object* Instantiate(const std::string& path, Object* parent);
    static Object* Instantiate(const Template& tpl, Object* parent);
    // Every root of a scene, each on its own; a bad root is logged and left out.
    static void InstantiateScene(const std::shared_ptr<Template>& scene, const std::string& name);
    // The faults Instantiate would find, without running a hook; a template or a scene.
    // Needs a current world to build in.
    static std::vector<std::string> Validate(const std::string& path);
    // Parses a template from text; throws JsonException on malformed text.
    static std::shared_ptr<Template> Parse(const std::string& path, std::string_view text);
};

}  // namespace Engine

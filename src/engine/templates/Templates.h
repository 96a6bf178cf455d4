#pragma once

#include <memory>
#include <string>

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

    // Builds the tree under parent (a root when null). Fields are bound before any
    // hook runs, then the tree becomes active as the template says. Null, with a
    // log line, when the template is missing or broken.
    static Object* Instantiate(const std::string& path, Object* parent);
    static Object* Instantiate(const Template& tpl, Object* parent);
    // Parses a template from text; throws JsonException on malformed text.
    static std::shared_ptr<Template> Parse(const std::string& path, std::string_view text);
};

}  // namespace Engine

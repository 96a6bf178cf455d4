#pragma once

#include <memory>
#include <string>

#include "json/Json.h"

namespace Engine {

// A screen, dialog, item or scene as data: a tree of nodes, each with a name,
// an active flag, a rectangle, components with their fields, and children; a
// node may instance another template. Files end in ".tpl.json"; each component
// entry names its registered type in "component". The format is
// described in docs/templates.md.
struct Template {
    std::string path;
    std::shared_ptr<LumoPlugin::Data::Json::JObject> root;
    std::string where = "$";  // the JSON path of root in its file: a scene's roots are "$.roots[i]"
    // The downloaded patch it came from; empty for the build's own copy. A patched template
    // that does not build gives way to the build's copy.
    std::string patch;
};

}  // namespace Engine

#pragma once

#include <string>

namespace Engine {

class Object;

// A template named by a field ("UI/SingleDiamond"), instantiated on demand.
struct TemplateRef {
    std::string path;

    explicit operator bool() const { return !path.empty(); }
    // Null (and a log line) when the template is missing or broken.
    Object* Instantiate(Object* parent) const;
};

}  // namespace Engine

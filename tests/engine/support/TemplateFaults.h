#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace Engine::Testing {

// Fails the running test on every template fault logged while it lives, so that a screen
// test cannot pass on a template that did not load.
class TemplateFaults {
public:
    TemplateFaults()
        : _id(Log::AddListener([this](LogLevel, std::string_view line) {
              if (line.starts_with("[Template]")) _lines.emplace_back(line);
          })) {}
    ~TemplateFaults() {
        Log::RemoveListener(_id);
        for (const std::string& line : _lines) ADD_FAILURE() << line;
    }
    TemplateFaults(const TemplateFaults&) = delete;
    TemplateFaults& operator=(const TemplateFaults&) = delete;

private:
    int _id;
    std::vector<std::string> _lines;
};

}  // namespace Engine::Testing

#pragma once

#include <cstdint>

namespace LumoPlugin::Update {

// The "Type" of the update check's answer.
enum class UpdateType : std::int32_t {
    NoUpdate = 0,
    MainPak = 1,
    Patch = 2,
};

}  // namespace LumoPlugin::Update

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/update/MainPakIndex.h"
#include "services/update/PatchIndex.h"
#include "services/update/UpdateType.h"

namespace LumoPlugin::Update {

// The update check's answer, {"P": {...}} or {"E": text}, read the way the manager acts on it.
struct CheckAnswer {
    enum class Kind { Unreadable, Error, Patch, MainPak, NoUpdate, UnknownType };

    Kind kind = Kind::Unreadable;
    std::string error;       // Unreadable: why; Error: the server's text
    std::int32_t type = 0;   // "Type" as sent
    std::optional<PatchIndex> patches;   // Patch and NoUpdate
    std::optional<MainPakIndex> mainPak;

    // Never throws: a body that is not a JSON object is Unreadable.
    static CheckAnswer Read(std::int32_t versionCode, std::string_view body);
};

}  // namespace LumoPlugin::Update

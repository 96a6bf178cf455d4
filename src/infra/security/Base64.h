#pragma once

#include <string>
#include <string_view>

#include "infra/security/Bytes.h"

namespace LumoPlugin::Security {

// Standard alphabet ("+", "/"), "=" padding, no line breaks.
class Base64 {
public:
    static std::string Encode(const Bytes& bytes);
    static std::string Encode(std::string_view bytes);
    // Spaces, tabs and line breaks are skipped, so text files with a trailing
    // newline still decode. Throws CipherTextError on anything else that is wrong.
    static Bytes Decode(std::string_view text);
};

}  // namespace LumoPlugin::Security

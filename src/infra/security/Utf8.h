#pragma once

#include <string_view>

namespace LumoPlugin::Security {

class Utf8 {
public:
    // A UTF-8 byte-order mark at the start of a text file is not part of its text.
    static std::string_view StripBom(std::string_view text);
};

}  // namespace LumoPlugin::Security

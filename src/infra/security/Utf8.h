#pragma once

#include <string>
#include <string_view>

namespace LumoPlugin::Security {

class Utf8 {
public:
    // Decrypted bytes become text: every ill-formed sequence becomes U+FFFD, so a
    // wrong key yields readable garbage rather than invalid UTF-8 downstream.
    static std::string Sanitize(std::string_view bytes);
    // A UTF-8 byte-order mark at the start of a text file is not part of its text.
    static std::string_view StripBom(std::string_view text);
};

}  // namespace LumoPlugin::Security

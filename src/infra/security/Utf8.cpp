/*
 * Drops a leading UTF-8 byte-order mark, returning a view into the caller's text.
 */
#include "infra/security/Utf8.h"

namespace LumoPlugin::Security {

std::string_view Utf8::StripBom(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

}  // namespace LumoPlugin::Security

/*
 * Picks a font face by language and weight. TextHelper first asks IsBoldFace about the template's
 * font, then passes the answer to FacePath, so a swapped face keeps its weight.
 */
#include "infra/localization/LocalizedFont.h"

namespace LumoPlugin::Localization {

std::string LocalizedFont::FacePath(LanguageEnum language, bool bold) {
    const char* region = nullptr;
    switch (language) {
        case LanguageEnum::zh: region = "sc"; break;
        case LanguageEnum::zht: region = "tc"; break;
        case LanguageEnum::jp: region = "jp"; break;
        case LanguageEnum::kr: region = "kr"; break;
        // Leaves before region, still null here, could reach the string concatenation.
        default: return "";
    }
    // For zh and bold this gives "Fonts/NotoSansCJKsc-Bold".
    return std::string("Fonts/NotoSansCJK") + region + (bold ? "-Bold" : "-Regular");
}

bool LocalizedFont::IsBoldFace(std::string_view fontName) {
    // The rounded display face is only shipped bold.
    return fontName.find("Bold") != std::string_view::npos || fontName.find("GroveRounded") != std::string_view::npos;
}

}  // namespace LumoPlugin::Localization

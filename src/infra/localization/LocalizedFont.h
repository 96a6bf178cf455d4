#pragma once

#include <string>
#include <string_view>

#include "infra/localization/LanguageEnum.h"

namespace LumoPlugin::Localization {

// The shipped faces (assets/Resources/Fonts) and which one a language's texts use.
// English keeps the face its template chose; the other languages take their own
// regional CJK face, which holds Latin letters and digits as well.
class LocalizedFont {
public:
    static constexpr std::string_view DISPLAY_FONT = "Fonts/GroveRounded-Bold";
    static constexpr std::string_view BODY_FONT = "Fonts/NotoSans-Regular";
    static constexpr std::string_view BODY_BOLD_FONT = "Fonts/NotoSans-Bold";

    // The resource path of the face for language, bold or regular; "" for en and unkonwn.
    static std::string FacePath(LanguageEnum language, bool bold);
    // Whether a face (by its name, the last segment of its path) is one of the bold ones.
    static bool IsBoldFace(std::string_view fontName);
};

}  // namespace LumoPlugin::Localization

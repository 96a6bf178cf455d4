#pragma once

namespace LumoPlugin::Localization {

// Registers this layer's components under their class names, for templates.
class LocalizationComponents {
public:
    static void Register();
};

}  // namespace LumoPlugin::Localization

/*
 * Looks up a theme's two icons and its shown name, all by the theme's Name. Nothing is kept here,
 * so each call asks the resources or the dictionary again.
 */
#include "game/Theme.h"

#include "engine/render/SpriteAtlas.h"
#include "infra/localization/LocalizedDict.h"
#include "infra/localization/LocalizedUtil.h"
#include "services/resources/UResources.h"

namespace Game {

namespace {

// Null when the atlas does not load, so callers must be ready for a missing icon.
std::shared_ptr<Engine::Sprite> SpriteOf(const char* atlasPath, const std::string& name) {
    auto atlas = LumoPlugin::Update::UResources::Load<Engine::SpriteAtlas>(atlasPath);
    return atlas ? atlas->GetSprite(name) : nullptr;
}

}  // namespace

std::shared_ptr<Engine::Sprite> Theme::Icon() const { return SpriteOf(ICON_ATLAS, Name); }

std::shared_ptr<Engine::Sprite> Theme::LockIcon() const { return SpriteOf(LOCK_ICON_ATLAS, Name); }

std::string Theme::DisplayName() const {
    using namespace LumoPlugin::Localization;
    // Looked up quietly: a theme added without a text falls back to its name.
    if (const std::string* text = LocalizedDict::Ins().Find(Name)) return LocalizedUtil::RecoverNewLine(*text);
    // The fallback is returned as it stands, without the newline recovery.
    return Name;
}

}  // namespace Game

#include "ui/framework/UIMod.h"

#include "engine/core/Log.h"
#include "engine/templates/Template.h"
#include "infra/localization/LResources.h"

namespace LumoUI {

namespace {

std::vector<UITemplate> TemplatesOf(const std::vector<std::string>& paths) {
    std::vector<UITemplate> templates;
    templates.reserve(paths.size());
    for (const auto& path : paths) templates.push_back(UIMod<>::GetTemplate(path));
    return templates;
}

}  // namespace

UITemplate UIMod<void>::GetTemplate(const std::string& path) {
    auto tpl = LumoPlugin::Localization::LResources::Load<Engine::Template>(path);
    if (!tpl) Engine::Log::Error("[LumoUI] UI template not found: " + path);
    return tpl;
}

Engine::Object* UIMod<void>::Spawn(const std::string& path) {
    return UIPool::Spawn(GetTemplate(path));
}

std::shared_ptr<UIGroup> UIMod<void>::Cover(const std::vector<std::string>& paths, bool destroyBefore,
                                            const UIArgs& args) {
    return UIStack::Cover(TemplatesOf(paths), destroyBefore, args);
}

std::shared_ptr<UIGroup> UIMod<void>::Overlay(const std::vector<std::string>& paths, const UIArgs& args) {
    return UIStack::Overlay(TemplatesOf(paths), args);
}

}  // namespace LumoUI

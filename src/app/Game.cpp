#include "app/Game.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/AutoPlay.h"
#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/templates/Template.h"
#include "game/GameServices.h"
#include "infra/localization/LanguageEnum.h"
#include "infra/localization/LResources.h"
#include "infra/localization/LanguageStartup.h"
#include "services/backend/LumoGameCenter.h"
#include "services/resources/UResourcesLoader.h"
#include "ui/screens/ServerConfig.h"
#include "ui/screens/GameComponents.h"

namespace {

constexpr const char* FIRST_SCENE = "Menu";
constexpr int SETTLE_FRAMES = 150;

// The backend session starts with the client; the game flow and the screens read it through their hooks.
void UseBackend(const Wordgrove::Options& options) {
    using LumoPlugin::LumoGameCenter;
    if (!options.backend.empty()) LumoGameCenter::SetBaseUrl(options.backend);
    LumoGameCenter::InstallHooks();
    Game::GameServices::Ins().SetTodayValid = [] { LumoGameCenter::SetTodayValid(); };
    UI::ServerConfig::provider = [] { return LumoGameCenter::Config; };
}

}  // namespace

int RunGame(Engine::App& app, const Wordgrove::Options& options) {
    UI::RegisterGameComponents();
    if (!options.lang.empty()) {
        auto language = LumoPlugin::Localization::ParseLanguage(options.lang, true);
        if (!language || *language == LumoPlugin::Localization::LanguageEnum::unkonwn) {
            std::fprintf(stderr, "wordgrove: --lang takes en, zh, zht, jp or kr, not '%s'\n", options.lang.c_str());
            return 2;
        }
        LumoPlugin::Localization::LanguageStartup::SetRunLanguage(*language);
    }
    Game::GameServices::UseDesktop();
    UseBackend(options);
    // Localized resources, text tables and language.txt take downloaded replacements first.
    LumoPlugin::Localization::LResources::SetLoader(std::make_shared<LumoPlugin::Update::UResourcesLoader>());

    if (!Engine::Resources::Load<Engine::Template>(std::string("Scenes/") + FIRST_SCENE)) {
        Engine::Log::Error(std::string("the first scene Scenes/") + FIRST_SCENE + " is missing");
        return 1;
    }
    app.GetWorld().LoadSceneNow(FIRST_SCENE);
    if (options.autoplay > 0) {
        int status = RunAutoPlay(app, options.autoplay);
        if (!options.screenshot.empty()) {
            // The next board fades in first; the picture shows it settled.
            for (int i = 0; i < SETTLE_FRAMES && !app.QuitRequested(); ++i) app.Step(1.0f / 60);
            if (!app.Screenshot(options.screenshot)) return 1;
        }
        return status;
    }
    return app.Run();
}

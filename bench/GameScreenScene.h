#pragma once

// The game screen on the shipped level 1, headless, for the benchmarks that play on it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Components.h"
#include "engine/app/App.h"
#include "engine/app/TestHost.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "game/GameController.h"
#include "infra/localization/LanguageStartup.h"
#include "play/Grid.h"
#include "play/LetterItem.h"
#include "services/GameServices.h"
#include "ui/framework/UIMod.h"

namespace Bench {

struct GameScreenScene {
    std::unique_ptr<Engine::TestHost> host;
    std::unique_ptr<Game::GameController> controller;
    LumoUI::UIMod<>* menu = nullptr;

    // `beforeLoad` runs on the host before the controller loads the record (a store of its own);
    // `beforeStart` on the started controller before the level starts.
    explicit GameScreenScene(const std::function<void()>& beforeLoad = {},
                             const std::function<void(Game::GameController&)>& beforeStart = {}) {
        Engine::Log::SetQuiet(true);
        Engine::App::RegisterEngineTypes();
        Wordgrove::RegisterComponents();  // the game's own list, as the program registers it
        host = std::make_unique<Engine::TestHost>();
        if (beforeLoad) beforeLoad();
        LumoPlugin::Localization::LanguageStartup::Run();
        Engine::Object* root = Engine::Object::Create("Menu");
        root->AddComponent<Engine::Canvas>();
        menu = root->AddComponent<LumoUI::UIMod<>>();
        controller = std::make_unique<Game::GameController>();
        controller->StartUp();
        if (beforeStart) beforeStart(*controller);
        Game::GameServices::Ins().Cover = [this](const std::string& p) { menu->Cover(std::vector<std::string>{p}); };
        controller->CurrentGameMode = Game::GameController::GameMode::Level;
        controller->StartGame();
        host->StepSeconds(2);
    }
    ~GameScreenScene() {
        host.reset();
        Game::GameServices::Reset();
        Engine::Log::SetQuiet(false);
    }
    GameScreenScene(const GameScreenScene&) = delete;
    GameScreenScene& operator=(const GameScreenScene&) = delete;

    Engine::Vector2 Cell(int row, int col) const {
        Game::LetterItem* cell = Game::Grid::Ins()->GetLetter(row, col);
        return cell ? cell->GetObject()->Position() : Engine::Vector2{540, 960};
    }
};

}  // namespace Bench

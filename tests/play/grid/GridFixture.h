#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/TestHost.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/support/TemplateFaults.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "game/GameController.h"
#include "play/Grid.h"
#include "play/GridComponents.h"
#include "play/LetterItem.h"
#include "puzzle/Board.h"
#include "puzzle/WordText.h"
#include "services/GameServices.h"
#include "ui/widgets/AudioManager.h"
#include "ui/widgets/AudioPlayer.h"

namespace GridTest {

// 5 x 5. "cat" also runs along row 4; "sea ox" fills row 2.
//   C A T M N
//   D O G P K
//   S E A O X
//   H J L M V
//   Q W C A T
inline std::shared_ptr<Game::Board> SmallBoard() {
    auto board = std::make_shared<Game::Board>();
    board->Init(5, 5);
    const char* rows[] = {"CATMN", "DOGPK", "SEAOX", "HJLMV", "QWCAT"};
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 5; ++k) board->BoardCharacters[r][k] = static_cast<char16_t>(rows[r][k] + 32);
    board->UsedWords = {"cat", "dog", "sea ox"};
    board->Places = {{"cat", {0, 0}, {0, 2}}, {"dog", {1, 0}, {1, 2}}, {"sea ox", {2, 0}, {2, 4}}};
    return board;
}

// A headless host with a 1000 x 1000 grid centred on the 1080 x 1920 screen: cell (r, k) is
// 200 wide with its centre at (140 + 200 k, 1360 - 200 r) in screen pixels.
class GridTestBase : public ::testing::Test {
protected:
    Engine::Testing::TemplateFaults templateFaults;  // first in, last out: covers set-up and tear-down

    void SetUp() override {
        Engine::Log::SetQuiet(getenv("GRID_LOG") == nullptr);
        Engine::App::RegisterEngineTypes();
        Engine::UiComponents::Register();
        Game::RegisterGridComponents();
        host = std::make_unique<Engine::TestHost>();
        controller = std::make_unique<Game::GameController>();
        controller->CurrentFontSize = Game::FontSize::Second;
        Engine::Object* audio = Engine::Object::Create("Audio");
        Engine::Object* sfx = Engine::Object::Create("Sfx", audio);
        sfx->AddComponent<UI::AudioPlayer>()->saveKey = "SfxVol";
        audio->AddComponent<UI::AudioManager>()->SfxPlayer = sfx->GetComponent<UI::AudioPlayer>();
        Engine::Object* canvas = Engine::Object::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        host->Step();
        Engine::Object* object = Engine::Templates::Instantiate("UI/Grid/Grid", canvas);
        ASSERT_NE(object, nullptr);
        grid = object->GetComponent<Game::Grid>();
        ASSERT_NE(grid, nullptr);
        grid->FindWord.AddListener([this](const std::string& w) { foundWords.push_back(w); });
        grid->FindAllWord.AddListener([this] { ++allFound; });
        grid->AnimationEnd.AddListener([this] { ++animationEnds; });
    }
    void TearDown() override {
        host.reset();
        controller.reset();
        Game::GameServices::Reset();
        Engine::Log::SetQuiet(false);
    }

    void Start(std::shared_ptr<Game::Board> b = SmallBoard()) {
        board = std::move(b);
        controller->CurrentBoard = board;
        grid->SetUp();
        host->Step();
    }

    static Engine::Vector2 Cell(int r, int k) { return {140.0f + 200 * k, 1360.0f - 200 * r}; }

    void DragCells(int r0, int k0, int r1, int k1) { host->Drag(Cell(r0, k0), Cell(r1, k1), 6); }
    // Clip paths played since the last call.
    std::vector<std::string> Sounds() {
        std::vector<std::string> paths;
        for (const auto& sound : host->Audio().Played()) paths.push_back(sound.clip);
        host->Audio().ClearRecord();
        return paths;
    }
    // Until the banner's clip is over.
    void Settle() { host->StepSeconds(0.6f); }

    std::unique_ptr<Engine::TestHost> host;
    std::unique_ptr<Game::GameController> controller;
    std::shared_ptr<Game::Board> board;
    Game::Grid* grid = nullptr;
    std::vector<std::string> foundWords;
    int allFound = 0;
    int animationEnds = 0;
};

}  // namespace GridTest

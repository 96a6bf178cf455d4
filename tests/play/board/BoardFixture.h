#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Components.h"
#include "app/Services.h"
#include "engine/app/TestHost.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/support/TemplateFaults.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/GameFixture.h"
#include "game/StaticData.h"
#include "infra/localization/LanguageStartup.h"
#include "play/GameBoard.h"
#include "play/Grid.h"
#include "play/LetterItem.h"
#include "play/WordItem.h"
#include "play/WordList.h"
#include "puzzle/WordText.h"
#include "services/GameServices.h"
#include "services/ads/LumoAds.h"
#include "services/ads/RecordingAds.h"
#include "ui/framework/UIMod.h"
#include "ui/widgets/AudioManager.h"
#include "ui/widgets/AudioPlayer.h"
#include "ui/widgets/DiamondPool.h"
#include "ui/widgets/ModTip.h"

namespace BoardTest {

// Level 1 is hand-made, 5 x 7:
//   S E A L I O N     "sea lion" along row 0
//   C A T X D O G     "cat", and "dog" along row 1
//   O W L X X X D     "owl"; a second "dog" runs down column 6
//   X X X X X X O
//   X X X X X X G
// Chapter 1 is levels 1..3 (reward 20), chapter 2 levels 4..5 (reward 50).
inline const char* const LEVELS = R"({"1": {
  "characters": [["s","e","a","l","i","o","n"],["c","a","t","x","d","o","g"],["o","w","l","x","x","x","d"],
                 ["x","x","x","x","x","x","o"],["x","x","x","x","x","x","g"]],
  "places": [
    {"word": "sea lion", "start_position": {"row": 0, "col": 0}, "end_position": {"row": 0, "col": 6}},
    {"word": "cat", "start_position": {"row": 1, "col": 0}, "end_position": {"row": 1, "col": 2}},
    {"word": "dog", "start_position": {"row": 1, "col": 4}, "end_position": {"row": 1, "col": 6}},
    {"word": "owl", "start_position": {"row": 2, "col": 0}, "end_position": {"row": 2, "col": 2}}]}})";

inline const char* const CONFIG = R"({
  "themes": {"Columes": ["Name", "UnlockCost", "Type"], "Values": [
    ["A", 0, "Pop"], ["B", 100, "New"], ["C", 380, "Special"]]},
  "levels": {"Columes": [], "Values": [
    [1, 1, 5, 7, 4, 3, 8, 20, 11, "A", false, true],
    [2, 1, 5, 5, 3, 3, 4, 20, 12, "B", false, false],
    [3, 1, 5, 5, 3, 3, 4, 20, 13, "A", false, false],
    [4, 2, 6, 6, 4, 3, 5, 50, 14, "C", false, false],
    [5, 2, 6, 6, 4, 3, 5, 50, 15, "A", false, false]]}
})";

// The first scene as the game screen needs it: a root module on a canvas, the tip
// module, the diamond pool, the audio manager and a started controller.
class BoardTestBase : public ::testing::Test {
protected:
    Engine::Testing::TemplateFaults templateFaults;  // first in, last out: covers set-up and tear-down

    void SetUp() override {
        Engine::Log::SetQuiet(getenv("BOARD_LOG") == nullptr);
        Wordgrove::RegisterComponents();  // the game's own list, as the program registers it
        Game::GameServices::Reset();
        host = std::make_unique<Engine::TestHost>();
        LumoPlugin::Localization::LanguageStartup::Run();

        menu = Module<LumoUI::UIMod<>>("Menu", 0);
        Module<UI::ModTip>("ModTip", 100);
        Module<UI::DiamondPool>("DiamondPool", 200);
        MakeAudio();

        controller = std::make_unique<Game::GameController>();
        StartController();
        // The program's own wiring, on this fixture's plain root module.
        Wordgrove::UseScreens();
        Wordgrove::UseDesktopPlatform();
        auto& services = Game::GameServices::Ins();
        services.Cover = [this](const std::string& path) { menu->Cover(std::vector<std::string>{path}); };
        services.Overlay = [this](const std::vector<std::string>& paths) { menu->Overlay(paths); };
        ads = std::make_shared<AdsTest::RecordingAds>();
        LumoPlugin::LumoAds::UseJavaClass([this] { return ads; });
        LumoPlugin::LumoAds::Reset();
        LumoPlugin::LumoAds::Ins().Init();
        host->Step();
    }
    void TearDown() override {
        host.reset();
        controller.reset();
        Game::GameServices::Reset();
        LumoPlugin::LumoAds::Reset();
        LumoPlugin::LumoAds::UseJavaClass(nullptr);
        Engine::Log::SetQuiet(false);
    }

    void StartController() {
        GameTest::Fill(*controller, CONFIG);
        controller->levelsConfig = GameTest::Text(LEVELS);
        controller->StartUp();
        // A returning player: a new one's first board comes with how to play over it.
        controller->IsNewUser = false;
    }

    template <class M>
    M* Module(const std::string& name, int order) {
        Engine::Object* root = Engine::Object::Create(name);
        root->AddComponent<Engine::Canvas>()->sortingOrder = order;
        return root->AddComponent<M>();
    }

    void MakeAudio() {
        Engine::Object* root = Engine::Object::Create("Audio");
        auto* manager = root->AddComponent<UI::AudioManager>();
        auto player = [root](const char* name, const char* key, bool loop) {
            Engine::Object* o = Engine::Object::Create(name, root);
            o->AddComponent<Engine::AudioSource>()->loop = loop;
            auto* p = o->AddComponent<UI::AudioPlayer>();
            p->saveKey = key;
            return p;
        };
        manager->MusicPlayer = player("Music", "MusicVol", true);
        manager->SfxPlayer = player("Sfx", "SfxVol", false);
    }

    // What the hall's level button does.
    void StartLevel(int index) {
        controller->CurrentLevel = controller->LevelsMap.at(index).get();
        controller->CurrentGameMode = Game::GameController::GameMode::Level;
        controller->StartGame();
        host->StepSeconds(0.5f);
        ASSERT_NE(Board(), nullptr);
    }

    Game::GameBoard* Board() const { return Game::GameBoard::Ins(); }
    Game::Grid& Grid() const { return *Game::Grid::Ins(); }

    Engine::Vector2 Cell(int row, int col) const {
        Game::LetterItem* cell = Grid().GetLetter(row, col);
        EXPECT_NE(cell, nullptr) << row << "," << col;
        return cell ? cell->GetObject()->Position() : Engine::Vector2{};
    }
    void DragCells(int r0, int c0, int r1, int c1) { host->Drag(Cell(r0, c0), Cell(r1, c1), 6); }
    void DragPlace(const Game::WordPlace& place) {
        DragCells(place.StartPosition.row, place.StartPosition.col, place.EndPosition.row, place.EndPosition.col);
        host->StepSeconds(0.8f);  // the banner's clip
    }
    void WinBoard() {
        auto board = controller->CurrentBoard;
        for (const auto& place : board->Places)
            if (!board->FoundWords.Contains(Game::NormalizeWord(place.Word))) DragPlace(place);
    }
    // The completion panel's sequences: letter animation, bar, the continue line.
    void SettleCompletion() { host->StepSeconds(6); }

    Game::WordItem* Item(const std::string& shown) const {
        for (auto* item : Game::WordList::Ins()->Items())
            if (item->Word() == shown) return item;
        return nullptr;
    }
    static std::string TextOf(const Engine::Ref<Engine::Text>& text) { return text ? text->text : "<none>"; }
    static bool Shown(const Engine::Ref<Engine::Object>& o) { return o && o->ActiveInHierarchy(); }
    template <class C>
    static bool Shown(const Engine::Ref<C>& c) { return c && c->GetObject()->ActiveInHierarchy(); }
    static bool Clickable(const Engine::Ref<Engine::Object>& o) {
        auto* button = o ? o->GetComponent<Engine::Button>() : nullptr;
        return button && button->IsInteractable();
    }
    void TapToContinue() {
        ASSERT_TRUE(Clickable(Board()->boardDetection));
        host->Click(Engine::Vector2{540, 1500});
        host->StepSeconds(0.5f);
    }

    // The plug-in answers the last show, as the device side would, handled at the next frame.
    void AnswerStart() {
        ads->Answer(ads->lastStart, "{}");
        host->Step();
    }
    void AnswerFinish(const std::string& content) {
        ads->Answer(ads->lastFinish, content);
        host->Step();
    }

    std::unique_ptr<Engine::TestHost> host;
    std::shared_ptr<AdsTest::RecordingAds> ads;
    std::unique_ptr<Game::GameController> controller;
    LumoUI::UIMod<>* menu = nullptr;
};

}  // namespace BoardTest

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Routines.h"
#include "ui/framework/IBackKeyHandler.h"
#include "ui/framework/SingleUiBehaviour.h"
#include "ui/framework/UIMod.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine
namespace Game {

class GameController;
class Grid;
class WordList;
struct GameWin;
struct Level;

// The in-game screen: the grid and its word list while playing, then the
// completion panel with the reward, the chapter bar and the video bonus.
class GameBoard : public LumoUI::SingleUiBehaviour<GameBoard>, public LumoUI::IBackKeyHandler {
public:
    static constexpr const char* VIDEO_PLACEMENT = "gameBoard_freeDiamond";
    static constexpr const char* PAUSE_DIALOG = "UI/PauseDialog";
    static constexpr const char* TUTORIAL_DIALOG = "UI/TutorialDialog";

    // Template fields.
    Engine::Ref<Grid> grid;
    Engine::Ref<WordList> wordList;
    Engine::Ref<Engine::Text> themeText;
    Engine::Ref<Engine::Text> topBarText;
    std::vector<Engine::Ref<Engine::Object>> masks;
    Engine::Ref<Engine::Object> wordContainer;
    Engine::Ref<Engine::Object> finishedBlock;
    Engine::Ref<Engine::Object> progressBarMask;
    Engine::Ref<Engine::Text> progressText;
    Engine::Ref<Engine::Object> boardDetection;
    Engine::Ref<Engine::Object> freeDiamondBtn;
    Engine::Ref<Engine::Object> rewardButton;
    Engine::Ref<Engine::Object> diamondNum;
    Engine::Ref<Engine::Text> rewardText;
    Engine::Ref<Engine::Object> progressBar;
    Engine::Ref<Engine::Text> tipCoastText;
    Engine::Ref<Engine::Object> tip;
    Engine::Ref<Engine::Text> completedTopText;
    Engine::Ref<Engine::Text> continueText;
    Engine::Ref<Engine::Object> chapterFinishDiamond;
    Engine::Ref<Engine::Object> themeFinishDiamond;
    Engine::Ref<Engine::Image> levelSprite;
    Engine::Ref<Engine::Text> passText;
    Engine::Ref<Engine::Object> diamondIcon;
    float playTime = 1.0f;
    // The controls bound to the operations below.
    Engine::Ref<Engine::Button> pauseButton;
    Engine::Ref<Engine::Button> fontSizeButton;

    // Sets the screen up for the board in play.
    void Refresh();
    void OnTipButtonClicked();
    void OnChangeFontSizeButtonClicker();
    void OnPauseBtnClick();
    void OnFindWord(const std::string& word);
    void OnHintBought();
    void OnFindAllWord();
    // The completion panel of the game just won.
    void ShowCompletion(const GameWin& win);
    void OnAnimationEnd();
    void OnCompletedAndClickedBoard();
    void OnCompleteAndClickedAd();
    // Leaves the game for the screen it was started from, as the pause dialog's home
    // button does once the dialog is closed: the level in play stays current.
    void GoHome();
    // The back key pauses, as the pause button does.
    bool OnBackKey() override;

    void OnUIShow(const LumoUI::UIArgs& args) override;
    void OnUIResume(bool fromCover) override;

    // "Chapter 2-13%": the label's prefix for the chapter and a percentage rounded half to even.
    static std::string ProgressLabel(int sectionIndex, double fraction);
    // How far the chapter was before a level: 0 for its first level.
    float PreviousProgress(const Level& level) const;

    bool IsNewGame() const { return _isNewGame; }
    const Level* CompletedLevel() const { return _tmpLevel; }

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine SetProgressBar();
    Engine::Routine ShowContinue();
    Engine::Routine DelayToUpdateForRateUs(float time);
    void BindButtons();
    void UseBadge(const std::string& spriteName);
    void SetFill(float fraction);
    void SetClickable(const Engine::Ref<Engine::Object>& holder, bool clickable);
    void StopSequences();
    void StartSequence(Engine::RoutineId& slot, Engine::Routine routine);
    void PayVideoBonus();
    void UseOwnCounter();
    // A new player's first board comes with how to play, once.
    void ShowTutorialToNewPlayer();
    // The module that opened the screen: the game's root module.
    LumoUI::UIMod<>* Module() const;

    bool _isNewGame = false;
    Level* _tmpLevel = nullptr;
    int32_t _tmpMultiple = 0;
    int32_t _tmpReward = 0;

    Engine::RoutineId _progress;
    Engine::RoutineId _continue;
    Engine::RoutineId _counterDelay;
    int _gridListeners[2] = {0, 0};
    Engine::Ref<GameController> _controller;
    int _controllerListeners[5] = {0, 0, 0, 0, 0};
};

}  // namespace Game

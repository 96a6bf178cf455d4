#include "play/GameBoard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/templates/Fields.h"
#include "engine/templates/Template.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/StaticData.h"
#include "infra/localization/LResources.h"
#include "infra/localization/LocalizedUtil.h"
#include "play/Grid.h"
#include "play/WordList.h"
#include "services/GameServices.h"
#include "services/resources/UResources.h"
#include "ui/framework/UIMod.h"
#include "ui/screens/DiamondNotEnoughDialog.h"
#include "ui/widgets/AudioManager.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/DiamondNum.h"
#include "ui/widgets/RewardVideo.h"

namespace Game {

using LumoPlugin::Localization::LocalizedUtil;
using UI::AudioManager;

namespace {

constexpr const char* BADGE_ATLAS = "Word";

GameController& Controller() {
    auto* controller = GameController::Ins();
    if (!controller) throw std::logic_error("the game screen needs a game controller");
    return *controller;
}

bool IsLastOfSection(const Level& level) { return level.OwnSection && level.OwnSection->IsLast(level); }

float Progress(const Level& level) {
    const Section* s = level.OwnSection;
    if (!s || s->LevelSize <= 0) return 0;
    return static_cast<float>(level.LevelIndex - s->StartLevelIndex + 1) / static_cast<float>(s->LevelSize);
}

void Show(const Engine::Ref<Engine::Object>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
template <class C>
void Show(const Engine::Ref<C>& component, bool shown) {
    if (auto* c = component.Get()) c->GetObject()->SetActive(shown);
}
void SetText(const Engine::Ref<Engine::Text>& text, std::string value) {
    if (auto* t = text.Get()) t->text = std::move(value);
}
Engine::Vector2 PositionOf(const Engine::Ref<Engine::Object>& object) {
    return object ? object->Position() : Engine::Vector2{};
}
// The counter the flying diamonds head for: the one shown last.
Engine::Vector2 CounterTarget(const Engine::Ref<Engine::Object>& ownCounter) {
    if (auto* counter = UI::DiamondNum::Ins()) return counter->AnimTargetPosition();
    return PositionOf(ownCounter);
}

// Lets the shown counter run to the balance, at most maxDelta a frame.
void RollCounter(int maxDelta) {
    if (auto* counter = UI::DiamondNum::Ins()) {
        counter->UpdateNumber(maxDelta);
        return;
    }
    if (auto& roll = GameServices::Ins().RollDiamondCounter) roll(StaticData::DiamondNum(), maxDelta);
}

}  // namespace

void GameBoard::Bind(Engine::Fields& f) {
    f("grid", grid);
    f("wordList", wordList);
    f("themeText", themeText);
    f("topBarText", topBarText);
    f("masks", masks);
    f("wordContainer", wordContainer);
    f("finishedBlock", finishedBlock);
    f("progressBarMask", progressBarMask);
    f("progressText", progressText);
    f("boardDetection", boardDetection);
    f("freeDiamondBtn", freeDiamondBtn);
    f("rewardButton", rewardButton);
    f("diamondNum", diamondNum);
    f("rewardText", rewardText);
    f("progressBar", progressBar);
    f("tipCoastText", tipCoastText);
    f("tip", tip);
    f("completedTopText", completedTopText);
    f("continueText", continueText);
    f("chapterFinishDiamond", chapterFinishDiamond);
    f("themeFinishDiamond", themeFinishDiamond);
    f("levelSprite", levelSprite);
    f("passText", passText);
    f("diamondIcon", diamondIcon);
    f("playTime", playTime);
    f("pauseButton", pauseButton);
    f("fontSizeButton", fontSizeButton);
}

void GameBoard::Awake() {
    if (auto* g = grid.Get()) {
        _gridListeners[0] = g->FindAllWord.AddListener([this] { OnFindAllWord(); });
        _gridListeners[1] = g->AnimationEnd.AddListener([this] { OnAnimationEnd(); });
    } else {
        Engine::Log::Error("GameBoard: the template has no grid");
    }
    BindButtons();
    // The screen shows what the game controller announces.
    GameController* ins = GameController::Ins();
    if (!ins) return;
    GameController& controller = *ins;
    _controller = ins;
    _controllerListeners[0] = controller.BoardStarted.AddListener([this](const std::shared_ptr<Board>&) { Refresh(); });
    _controllerListeners[1] = controller.WordFound.AddListener([this](const std::string& word) { OnFindWord(word); });
    _controllerListeners[2] = controller.HintBought.AddListener([this](const WordPlace&) { OnHintBought(); });
    _controllerListeners[3] = controller.GameWon.AddListener([this](const GameWin& win) { ShowCompletion(win); });
    _controllerListeners[4] = controller.FontSizeChanged.AddListener([this](FontSize size) {
        if (grid) grid->SetFontSize(size);
    });
}

void GameBoard::OnDestroy() {
    if (auto* g = grid.Get()) {
        g->FindAllWord.RemoveListener(_gridListeners[0]);
        g->AnimationEnd.RemoveListener(_gridListeners[1]);
    }
    if (GameController* controller = _controller.Get()) {
        controller->BoardStarted.RemoveListener(_controllerListeners[0]);
        controller->WordFound.RemoveListener(_controllerListeners[1]);
        controller->HintBought.RemoveListener(_controllerListeners[2]);
        controller->GameWon.RemoveListener(_controllerListeners[3]);
        controller->FontSizeChanged.RemoveListener(_controllerListeners[4]);
    }
}

void GameBoard::BindButtons() {
    auto click = [this](Engine::Button* button, void (GameBoard::*handler)()) {
        if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    click(tip ? tip->GetComponent<Engine::Button>() : nullptr, &GameBoard::OnTipButtonClicked);
    click(boardDetection ? boardDetection->GetComponent<Engine::Button>() : nullptr,
          &GameBoard::OnCompletedAndClickedBoard);
    click(rewardButton ? rewardButton->GetComponent<Engine::Button>() : nullptr, &GameBoard::OnCompleteAndClickedAd);
    click(pauseButton.Get(), &GameBoard::OnPauseBtnClick);
    click(fontSizeButton.Get(), &GameBoard::OnChangeFontSizeButtonClicker);
}

void GameBoard::OnUIShow(const LumoUI::UIArgs& /*args*/) {
    UseOwnCounter();
}

void GameBoard::OnUIResume(bool /*fromCover*/) {
    UseOwnCounter();
    StartSequence(_counterDelay, DelayToUpdateForRateUs(1));
}

void GameBoard::UseOwnCounter() {
    if (diamondNum) Controller().UseDiamondCounter(diamondNum->GetComponent<UI::DiamondNum>());
}

// ---- starting a board

void GameBoard::Refresh() {
    GameController& controller = Controller();
    StopSequences();
    if (grid) grid->SetUp();
    if (wordList) wordList->SetUp();
    // A hint paid for before the board was left is shown again, free.
    if (grid && controller.CurrentBoardHasTip) grid->ShowTip();

    SetText(themeText, controller.CurrentTheme ? controller.CurrentTheme->DisplayName() : std::string());
    Show(completedTopText, false);
    Show(tip, true);
    Show(fontSizeButton, true);

    if (controller.CurrentGameMode == GameController::GameMode::Level) {
        SetText(topBarText, controller.CurrentLevel ? std::to_string(controller.CurrentLevel->LevelIndex) : "");
        UseBadge("level2");
    } else if (controller.CurrentGameMode == GameController::GameMode::Theme) {
        SetText(topBarText, "");
        switch (controller.CurrentDifficulty) {
            case Difficulty::Easy: UseBadge("easy2"); break;
            case Difficulty::Medium: UseBadge("medium2"); break;
            case Difficulty::Hard: UseBadge("hard2"); break;
        }
    }
    SetText(tipCoastText, std::to_string(controller.tipCoast));

    Show(finishedBlock, false);
    Show(wordContainer, true);
    Show(freeDiamondBtn, true);
    if (auto* group = wordContainer ? wordContainer->GetComponent<Engine::CanvasGroup>() : nullptr) {
        Engine::Tweens::Kill(group);
        group->alpha = 0;
        Engine::Ref<Engine::CanvasGroup> ref = group;
        Engine::Tweens::To([ref] { return ref ? ref->alpha : 1.0f; },
                           [ref](float a) {
                               if (ref) ref->alpha = a;
                           },
                           1.0f, 1.5f, group);
    }
    for (auto& mask : masks) Show(mask, false);
    Show(boardDetection, false);
    AudioManager::PlaySfx("Audio/enter_gameBoard");
    ShowTutorialToNewPlayer();
}

void GameBoard::ShowTutorialToNewPlayer() {
    GameController& controller = Controller();
    auto* menu = Module();
    if (!controller.IsNewUser || !menu || !LumoUI::UIMod<>::GetTemplate(TUTORIAL_DIALOG)) return;
    menu->Overlay(std::vector<std::string>{"UI/AlphaBGBlock", TUTORIAL_DIALOG});
    controller.TutorialShown();
}

void GameBoard::UseBadge(const std::string& spriteName) {
    Engine::Image* badge = levelSprite.Get();
    if (!badge) return;
    auto atlas = LumoPlugin::Localization::LResources::Load<Engine::SpriteAtlas>(BADGE_ATLAS);
    auto sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
    if (!sprite) {
        Engine::Log::Warning(std::string("GameBoard: no badge sprite ") + BADGE_ATLAS + ":" + spriteName);
        return;
    }
    badge->sprite = sprite;
    badge->SetNativeSize();
}

// ---- controls

void GameBoard::OnTipButtonClicked() {
    // With a marker shown or no word left nothing is bought; the ring comes with HintBought.
    switch (Controller().BuyHint()) {
        case GameController::HintResult::NotEnoughDiamonds: UI::DiamondNotEnoughDialog::Show(); break;
        // The tap is answered: the ring already on the board shows itself.
        case GameController::HintResult::AlreadyShown:
            if (grid) grid->PulseTip();
            break;
        default: break;
    }
}

void GameBoard::OnHintBought() {
    if (grid) grid->ShowTip();
    RollCounter(20);
    AudioManager::PlaySfx("Audio/tip_succeed");
}

void GameBoard::OnChangeFontSizeButtonClicker() { Controller().ChangeFontSize(); }

void GameBoard::OnPauseBtnClick() {
    if (auto* menu = Module()) menu->Overlay(std::vector<std::string>{"UI/AlphaBGBlock", PAUSE_DIALOG});
}

void GameBoard::OnFindWord(const std::string& word) {
    if (wordList) wordList->ElideWord(word);
}

// ---- completion

void GameBoard::OnFindAllWord() {
    _isNewGame = false;
    AudioManager::PlaySfx("Audio/win_enter_gameOverBaord");
    // The completion panel shows the win it announces.
    Controller().EndGame();
}

void GameBoard::ShowCompletion(const GameWin& win) {
    GameController& controller = Controller();
    _tmpLevel = win.level;
    _tmpMultiple = win.multiple;
    _tmpReward = win.baseReward;

    for (auto& mask : masks) Show(mask, true);
    Show(wordContainer, false);
    Show(finishedBlock, true);
    Show(freeDiamondBtn, false);
    Show(tip, false);
    // The completion panel's rounded corner would show it peeking out below.
    Show(fontSizeButton, false);
    Show(completedTopText, true);
    Show(boardDetection, true);
    SetClickable(boardDetection, false);
    Show(themeFinishDiamond, false);
    Show(diamondIcon, true);
    SetClickable(rewardButton, true);
    SetText(continueText, "");

    if (controller.CurrentGameMode == GameController::GameMode::Theme) {
        Show(progressBar, false);
        Show(progressText, false);
        Show(passText, false);
        std::string name = controller.CurrentTheme ? controller.CurrentTheme->DisplayName() : std::string();
        SetText(completedTopText, LocalizedUtil::ToLocalized("COMPLETE", {WordList::ToUpperWord(name)}));
        Show(rewardButton, true);
        SetText(rewardText, std::to_string(_tmpReward * _tmpMultiple));
    } else if (controller.CurrentGameMode == GameController::GameMode::Level && _tmpLevel && _tmpLevel->OwnSection) {
        const Level& level = *_tmpLevel;
        const Section& section = *level.OwnSection;
        Show(progressText, true);
        Show(progressBar, true);
        Show(passText, true);
        SetText(passText, std::to_string(_tmpReward));
        float previous = PreviousProgress(level);
        SetFill(previous);
        SetText(progressText, ProgressLabel(section.SectionIndex, previous));
        if (!IsLastOfSection(level)) {
            SetText(completedTopText, LocalizedUtil::ToLocalized("LEVEL_COMPLETE", {level.LevelIndex}));
            Show(rewardButton, false);
        } else {
            Show(rewardButton, true);
            SetText(rewardText, std::to_string(_tmpReward * _tmpMultiple));
            SetText(completedTopText, LocalizedUtil::ToLocalized("CHAPTER_COMPLETE", {section.SectionIndex}));
        }
    }
}

void GameBoard::OnAnimationEnd() {
    GameController& controller = Controller();
    if (controller.CurrentGameMode == GameController::GameMode::Level) {
        StartSequence(_progress, SetProgressBar());
    } else {
        Engine::Log::Info("主题模式钻石动画.");
        StaticData::AddDiamonWithAnim(0, 0, PositionOf(themeFinishDiamond), CounterTarget(diamondNum), false, nullptr);
        AudioManager::PlaySfx("Audio/get_diamond");
    }
    StartSequence(_continue, ShowContinue());
}

float GameBoard::PreviousProgress(const Level& level) const {
    const Section* section = level.OwnSection;
    if (!section || section->IsFirst(level)) return 0;
    auto* controller = GameController::Ins();
    if (!controller) return 0;
    auto found = controller->LevelsMap.find(level.LevelIndex - 1);
    if (found == controller->LevelsMap.end() || !found->second) return 0;
    return Progress(*found->second);
}

std::string GameBoard::ProgressLabel(int sectionIndex, double fraction) {
    // The default rounding mode takes a half to the even neighbour.
    auto percent = static_cast<long long>(std::nearbyint(fraction * 100));
    return LocalizedUtil::ToLocalized("Chapter", {sectionIndex}) + "-" + std::to_string(percent) + "%";
}

void GameBoard::SetFill(float fraction) {
    Engine::Object* fill = progressBarMask.Get();
    if (!fill || !fill->Parent()) return;
    float whole = fill->Parent()->RectSize().x;
    fill->SetSize({fraction * whole, fill->RectSize().y});
}

Engine::Routine GameBoard::SetProgressBar() {
    if (_isNewGame || !_tmpLevel || !_tmpLevel->OwnSection) co_return;
    AudioManager::PlaySfx("Audio/progress_bar");
    const Level& level = *_tmpLevel;
    const int sectionIndex = level.OwnSection->SectionIndex;
    const float target = Progress(level);
    const float start = PreviousProgress(level);
    float elapsed = 0;
    while (elapsed < playTime) {
        elapsed += Engine::Time::DeltaTime();
        float t = playTime > 0 ? std::min(elapsed / playTime, 1.0f) : 1.0f;
        float at = start + (target - start) * t;
        SetFill(at);
        SetText(progressText, ProgressLabel(sectionIndex, at));
        if (elapsed < playTime) co_await Engine::NextFrame();
    }
    if (IsLastOfSection(level)) {
        Engine::Log::Info("章节模式钻石动画");
        StaticData::AddDiamonWithAnim(0, 0, PositionOf(chapterFinishDiamond), CounterTarget(diamondNum), false, nullptr);
        Show(diamondIcon, false);
        Show(passText, false);
    }
}

Engine::Routine GameBoard::ShowContinue() {
    if (_isNewGame) co_return;
    Engine::Text* line = continueText.Get();
    if (line) line->color.a = 0;
    std::string key = "Tap_to_choose_difficulty";
    if (Controller().CurrentGameMode == GameController::GameMode::Level) {
        key = "Tap_to_continue";
        if (_tmpLevel && IsLastOfSection(*_tmpLevel)) co_await Engine::Wait(2);
    }
    SetText(continueText, LocalizedUtil::ToLocalized(key));
    SetClickable(boardDetection, true);
    if (line) {
        Engine::Ref<Engine::Text> ref = line;
        Engine::Tweens::To([ref] { return ref ? ref->color.a : 1.0f; },
                           [ref](float a) {
                               if (ref) ref->color.a = a;
                           },
                           1.0f, 1.5f, line);
    }
}

Engine::Routine GameBoard::DelayToUpdateForRateUs(float time) {
    co_await Engine::Wait(time);
    RollCounter(5);
}

// ---- going on

void GameBoard::OnCompletedAndClickedBoard() {
    _isNewGame = true;
    GameController& controller = Controller();
    if (controller.CurrentGameMode == GameController::GameMode::Level) {
        // A failed start leaves the panel up: a tap tries again, back goes home.
        controller.TryStartGame();
    } else {
        controller.SetCurrentUiState(GameController::UiState::Hall);
        if (auto* menu = Module()) menu->Back(true);
    }
}

void GameBoard::GoHome() {
    GameController& controller = Controller();
    // In theme mode the difficulty dialog is still open beneath the game screen.
    int screens = 0;
    switch (controller.CurrentGameMode) {
        case GameController::GameMode::Level: screens = 1; break;
        case GameController::GameMode::Theme: screens = 2; break;
        case GameController::GameMode::Blank: break;
    }
    _isNewGame = true;
    StopSequences();
    Engine::Log::Info("GameBoard: home, leaving level " +
                      std::to_string(controller.CurrentLevel ? controller.CurrentLevel->LevelIndex : 0));
    if (auto* menu = Module())
        for (int i = 0; i < screens; ++i) menu->Back(true);
    controller.SetCurrentUiState(GameController::UiState::Hall);
}

bool GameBoard::OnBackKey() {
    OnPauseBtnClick();
    return true;
}

void GameBoard::OnCompleteAndClickedAd() {
    Engine::Ref<GameBoard> self = this;
    UI::RewardVideo::Show(VIDEO_PLACEMENT, [self] {
        if (self) self->PayVideoBonus();
    });
}

void GameBoard::PayVideoBonus() {
    SetClickable(boardDetection, false);
    SetClickable(rewardButton, false);
    Engine::Ref<GameBoard> self = this;
    Controller().TakeVideoBonus(PositionOf(rewardButton), CounterTarget(diamondNum), [self] {
        if (self) self->OnCompletedAndClickedBoard();
    });
}

// ---- helpers

LumoUI::UIMod<>* GameBoard::Module() const { return GetObject()->GetComponentInParent<LumoUI::UIMod<>>(); }

void GameBoard::SetClickable(const Engine::Ref<Engine::Object>& holder, bool clickable) {
    if (auto* button = holder ? holder->GetComponent<Engine::Button>() : nullptr) button->SetInteractable(clickable);
}

void GameBoard::StartSequence(Engine::RoutineId& slot, Engine::Routine routine) {
    Engine::Routines::Stop(slot);
    slot = IsActiveAndEnabled() ? Engine::Routines::Start(this, std::move(routine)) : Engine::RoutineId{};
}

void GameBoard::StopSequences() {
    Engine::Routines::Stop(_progress);
    Engine::Routines::Stop(_continue);
    _progress = {};
    _continue = {};
}

}  // namespace Game

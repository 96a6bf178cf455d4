#include "play/BoardComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "play/GameBoard.h"
#include "play/MaxLevelDialog.h"
#include "play/WordItem.h"
#include "play/WordList.h"
#include "ui/widgets/AudioManager.h"
#include "ui/widgets/AudioPlayer.h"
#include "ui/widgets/AutoAudioBtn.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/DiamondPool.h"
#include "ui/widgets/ModTip.h"

namespace Game {

void RegisterBoardComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<GameBoard>("GameBoard");
    ComponentRegistry::Register<WordList>("WordList");
    ComponentRegistry::Register<WordItem>("WordItem");
    ComponentRegistry::Register<MaxLevelDialog>("MaxLevelDialog");
    ComponentRegistry::Register<UI::AudioPlayer>("AudioPlayer");
    ComponentRegistry::Register<UI::AudioManager>("AudioManager");
    ComponentRegistry::Register<UI::AutoAudioBtn>("AutoAudioBtn");
    ComponentRegistry::Register<UI::CommonTip>("CommonTip");
    ComponentRegistry::Register<UI::DiamondPool>("DiamondPool");
    ComponentRegistry::Register<UI::ModTip>("ModTip");
}

}  // namespace Game

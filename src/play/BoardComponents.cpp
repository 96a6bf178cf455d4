#include "play/BoardComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "play/Confetti.h"
#include "play/GMTool.h"
#include "play/GameBoard.h"
#include "play/MaxLevelDialog.h"
#include "play/PauseDialog.h"
#include "play/PlayAreaCentring.h"
#include "play/WordItem.h"
#include "play/WordList.h"

namespace Game {

void RegisterBoardComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Confetti>("Confetti");
    ComponentRegistry::Register<GameBoard>("GameBoard");
    ComponentRegistry::Register<GMTool>("GMTool");
    ComponentRegistry::Register<WordList>("WordList");
    ComponentRegistry::Register<WordItem>("WordItem");
    ComponentRegistry::Register<MaxLevelDialog>("MaxLevelDialog");
    ComponentRegistry::Register<PauseDialog>("PauseDialog");
    ComponentRegistry::Register<PlayAreaCentring>("PlayAreaCentring");
}

}  // namespace Game

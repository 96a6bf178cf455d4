#include "play/GridComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "play/Grid.h"
#include "play/HighLightMono.h"
#include "play/LetterItem.h"
#include "play/SelectWord.h"
#include "play/Tip.h"

namespace Game {

void RegisterGridComponents() {
    Engine::ComponentRegistry::Register<Grid>("Grid");
    Engine::ComponentRegistry::Register<LetterItem>("LetterItem");
    Engine::ComponentRegistry::Register<SelectWord>("SelectWord");
    Engine::ComponentRegistry::Register<HighLightMono>("HighLightMono");
    Engine::ComponentRegistry::Register<Tip>("Tip");
}

}  // namespace Game

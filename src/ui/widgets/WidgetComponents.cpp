#include "ui/widgets/WidgetComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "ui/widgets/AudioManager.h"
#include "ui/widgets/AudioPlayer.h"
#include "ui/widgets/AutoAudioBtn.h"
#include "ui/widgets/Black.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/Diamond.h"
#include "ui/widgets/DiamondNum.h"
#include "ui/widgets/DiamondPool.h"
#include "ui/widgets/ModTip.h"
#include "ui/widgets/RedPoint.h"
#include "ui/widgets/ScaleLevelBtn.h"
#include "ui/widgets/ScreenFit.h"

namespace UI {

void RegisterWidgetComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<AudioPlayer>("AudioPlayer");
    ComponentRegistry::Register<AudioManager>("AudioManager");
    ComponentRegistry::Register<AutoAudioBtn>("AutoAudioBtn");
    ComponentRegistry::Register<Black>("Black");
    ComponentRegistry::Register<CommonTip>("CommonTip");
    ComponentRegistry::Register<Diamond>("Diamond");
    ComponentRegistry::Register<DiamondNum>("DiamondNum");
    ComponentRegistry::Register<DiamondPool>("DiamondPool");
    ComponentRegistry::Register<ModTip>("ModTip");
    ComponentRegistry::Register<RedPoint>("RedPoint");
    ComponentRegistry::Register<ScaleLevelBtn>("ScaleLevelBtn");
    ComponentRegistry::Register<ScreenFit>("ScreenFit");
}

}  // namespace UI

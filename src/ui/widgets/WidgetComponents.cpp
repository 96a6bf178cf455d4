/*
 * Ties each widget class to the string that templates use for it, in one plain list of
 * registrations. Nothing here registers itself: a new widget needs both its include above and a
 * line in the function below. The function has to run before a template that uses one of these
 * names is built.
 */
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
#include "ui/widgets/FullScreen.h"
#include "ui/widgets/ModTip.h"
#include "ui/widgets/RedPoint.h"
#include "ui/widgets/ScaleLevelBtn.h"
#include "ui/widgets/ScreenFit.h"
#include "ui/widgets/Shake.h"
#include "ui/widgets/ShowByFunc.h"
#include "ui/widgets/TabBtn.h"
#include "ui/widgets/ToggleTargetAdd.h"
#include "ui/widgets/TweenOnUIShow.h"
#include "ui/widgets/UIButtonActivate.h"
#include "ui/widgets/UIButtonOffset.h"
#include "ui/widgets/UIButtonRotation.h"
#include "ui/widgets/UIButtonScale.h"
#include "ui/widgets/UIFadeIn.h"

namespace UI {

// The entries do not refer to one another.
void RegisterWidgetComponents() {
    using Engine::ComponentRegistry;
    // The string is separate from the type, so renaming a class does not rename its entry.
    // Changing the string instead breaks the templates that still carry the old name.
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
    ComponentRegistry::Register<FullScreen>("FullScreen");
    ComponentRegistry::Register<ShowByFunc>("ShowByFunc");
    ComponentRegistry::Register<Shake>("Shake");
    ComponentRegistry::Register<TabBtn>("TabBtn");
    ComponentRegistry::Register<ToggleTargetAdd>("ToggleTargetAdd");
    ComponentRegistry::Register<TweenOnUIShow>("TweenOnUIShow");
    ComponentRegistry::Register<UIButtonActivate>("UIButtonActivate");
    // The three feedback widgets are registered one by one; their base UIButtonFeedback has pure
    // virtual methods, so it cannot be created and has no entry.
    ComponentRegistry::Register<UIButtonOffset>("UIButtonOffset");
    ComponentRegistry::Register<UIButtonRotation>("UIButtonRotation");
    ComponentRegistry::Register<UIButtonScale>("UIButtonScale");
    ComponentRegistry::Register<UIFadeIn>("UIFadeIn");
}

}  // namespace UI

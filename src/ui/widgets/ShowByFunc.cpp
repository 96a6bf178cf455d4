#include "ui/widgets/ShowByFunc.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/templates/Fields.h"

namespace UI {

void ShowByFunc::Bind(Engine::Fields& f) {
    f("InvokeTarget", InvokeTarget);
    f("FuncName", FuncName);
    f("Show", Show);
    f("Targets", Targets);
}

void ShowByFunc::Awake() {
    if (!InvokeTarget || FuncName.empty()) return;
    // A template names the object; whichever of its components knows the question answers.
    std::optional<bool> answer;
    for (auto* functions : InvokeTarget->GetObject()->GetComponents<IBoolFunctions>())
        if ((answer = functions->CallBoolFunction(FuncName))) break;
    if (!answer) {
        Engine::Log::Warning("ShowByFunc: " + FuncName + " is not a question its target answers");
        return;
    }
    bool visible = Show ? *answer : !*answer;
    if (Targets.empty()) {
        GetObject()->SetActive(visible);
        return;
    }
    for (auto& o : Targets)
        if (o) o->SetActive(visible);
}

}  // namespace UI

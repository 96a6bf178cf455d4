#pragma once

namespace UI {

// Makes the counters, audio players, tips and screen fitting known to templates by class name.
void RegisterWidgetComponents();

}  // namespace UI

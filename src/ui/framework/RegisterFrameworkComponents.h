#pragma once

namespace LumoUI {

// Makes the screen framework's components known to templates by class name
// ("UIPool", "UIStack", "UIMod"). Once at start-up; repeats are harmless.
void RegisterFrameworkComponents();

}  // namespace LumoUI

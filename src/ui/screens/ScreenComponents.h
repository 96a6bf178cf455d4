#pragma once

namespace UI {

// Makes the root module, the hall and their parts known to templates by class name. Once at
// start-up; repeats are harmless.
void RegisterScreenComponents();

}  // namespace UI

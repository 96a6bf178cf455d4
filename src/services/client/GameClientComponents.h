#pragma once

namespace GameClient {

// Registers the client's components under their class names for templates.
void RegisterComponents();

}  // namespace GameClient

#pragma once

namespace GameClient {

// The advertising layer's components, by the names templates use.
void RegisterAdComponents();

}  // namespace GameClient

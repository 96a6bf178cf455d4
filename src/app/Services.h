#pragma once

namespace Wordgrove {

// Where the slots of the hook registry (Game::GameServices) are filled, with the adverts
// (app/Adverts), the backend and the hot update (app/Session): the composition root wires the
// layers below the screens to the screens and the platform, once a run.

// The scene's own objects: the root module's screen stack and tips, the rating dialog, the
// diamond counter and flight, the music. Each does nothing while its object is not there.
void UseScreens();
// The desktop's platform: statistics through the client's events, sign-in and the leaderboard
// of this machine's game centre, share to the clipboard.
void UseDesktopPlatform();

}  // namespace Wordgrove

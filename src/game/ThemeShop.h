#pragma once

#include "engine/ui/CallbackList.h"
#include "game/PlayerRecord.h"
#include "game/RewardRules.h"
#include "game/Theme.h"

namespace Game {

// The locked themes: bought for diamonds, or, at the video price, freed by VIDEOS_TO_UNLOCK
// rewarded videos; the theme list then shows each unlock once. The game controller is its face.
class ThemeShop : public PlayerRecord {
public:
    using UnlockState = Game::UnlockState;

    // Raised once an unlock is stored.
    Engine::CallbackList<const Theme&> ThemeUnlocked;

    // Commands of the unlock dialog. A bought theme, or NeedMoney (the dialog offers diamonds),
    // or AlreadyUnlock.
    UnlockState BuyTheme(const Theme& theme);
    // A rewarded video watched toward the free unlock: true once enough were, and the theme is free.
    bool WatchedThemeVideo(const Theme& theme);

    // The design's own operations, which the commands are built from; each is written at once.
    UnlockState UnlockTheme(const Theme& theme);
    UnlockState FreeUnlockTheme(const Theme& theme);
    void LookAd(const Theme& theme);
};

}  // namespace Game

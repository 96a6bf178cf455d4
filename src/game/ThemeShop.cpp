#include "game/ThemeShop.h"

#include "game/StaticData.h"
#include "services/GameServices.h"

namespace Game {

ThemeShop::UnlockState ThemeShop::UnlockTheme(const Theme& theme) {
    int32_t balance = StaticData::DiamondNum();
    UnlockState state = UnlockRule(IsUnlock(theme), balance, theme.UnlockCost);
    if (state != UnlockState::Succeed) return state;
    Change change(*this);
    StaticData::SetDiamondNum(balance - theme.UnlockCost);
    if (auto& roll = GameServices::Ins().RollDiamondCounter) roll(balance - theme.UnlockCost, 10);
    UnlockThemesSet.Add(theme.Name);
    GameServices::Ins().Report("解锁主题", {{"主题", theme.Name}, {"方式", "钻石"}});
    change.RecordChanged();
    change.Commit();
    return state;
}

ThemeShop::UnlockState ThemeShop::FreeUnlockTheme(const Theme& theme) {
    if (IsUnlock(theme)) return UnlockState::AlreadyUnlock;
    ChangeRecord([&] {
        UnlockThemesSet.Add(theme.Name);
        GameServices::Ins().Report("解锁主题", {{"主题", theme.Name}, {"方式", "广告"}});
    });
    return UnlockState::Succeed;
}

void ThemeShop::LookAd(const Theme& theme) {
    ChangeRecord([&] { _unlockAdTimesMap.Increment(theme.Name); });
}

ThemeShop::UnlockState ThemeShop::BuyTheme(const Theme& theme) {
    Change change(*this);
    UnlockState state = UnlockTheme(theme);
    // The theme list shows its unlock effect once.
    if (state == UnlockState::Succeed) CutUnLockedThemes.Add(theme.Name);
    change.Commit();
    if (state == UnlockState::Succeed) ThemeUnlocked.Invoke(theme);
    return state;
}

bool ThemeShop::WatchedThemeVideo(const Theme& theme) {
    Change change(*this);
    LookAd(theme);
    bool enough = GetLookedTimes(theme) >= VIDEOS_TO_UNLOCK;
    bool unlocked = enough && FreeUnlockTheme(theme) == UnlockState::Succeed;
    // The theme list shows its unlock effect once.
    if (enough) CutUnLockedThemes.Add(theme.Name);
    change.Commit();
    if (unlocked) ThemeUnlocked.Invoke(theme);
    return enough;
}

}  // namespace Game

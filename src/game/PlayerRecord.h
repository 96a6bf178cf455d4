#pragma once

#include <cstdint>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "engine/time/Clock.h"
#include "game/FontSize.h"
#include "game/Level.h"
#include "game/Theme.h"
#include "game/ThemeCounts.h"
#include "puzzle/OrderedSet.h"

namespace Game {

class Catalogue;

// The player's progress, kept as one JSON object under "game_data": the level to play, the
// letter size, games won, rating and first-run flags, unlocked and played themes and their
// counts. The game controller is its face (GameController.CurrentLevel, PlayTimes, ...).
class PlayerRecord {
public:
    static constexpr const char* GAME_DATA_KEY = "game_data";

    Level* CurrentLevel = nullptr;  // the end marker once every level is won
    FontSize CurrentFontSize = FontSize::Second;
    int64_t PlayTimes = 0;  // games won
    bool IsRate = false;
    bool IsNewUser = true;
    Engine::DateTime LastShowMainUpdateTime = Engine::Clock::MinValue();
    OrderedSet<std::string> UnlockThemesSet;    // theme names
    OrderedSet<std::string> CutUnLockedThemes;  // unlocked, effect not yet shown by the theme list

    bool IsUnlock(const Theme& theme) const { return UnlockThemesSet.Contains(theme.Name); }
    bool IsPlayed(const Theme& theme) const { return _playedThemesSet.Contains(theme.Name); }
    bool IsCutUnLock(const Theme& theme) const { return CutUnLockedThemes.Contains(theme.Name); }
    int32_t GetLookedTimes(const Theme& theme) const { return _unlockAdTimesMap.Get(theme.Name); }
    int32_t GetPlayedTimes(const Theme& theme) const { return _playedTimesMap.Get(theme.Name); }
    const OrderedSet<std::string>& PlayedThemes() const { return _playedThemesSet; }

    // Notes the screens make, each written at once: how to play shown to a new player, a theme's
    // unlock effect shown by the theme list, the rating dialog's rate button used, the
    // app-update dialog shown on a day.
    void TutorialShown();
    void UnlockEffectShown(const Theme& theme);
    void RateUsed();
    void MainUpdateShown(Engine::DateTime day);

    // Reads the stored record against the catalogue. Never throws: whatever is unreadable is
    // dropped with a log line and its default taken, and the stored text is kept aside
    // before anything is written over it.
    void Read(const Catalogue& catalogue);
    // Writes the record, and the same text to the log. Nothing before a record was read: the
    // defaults would wipe the player's save.
    void Write() const;
    // Write, with a failure logged instead of thrown.
    void WriteQuietly() const;

    // The writes of one command: one transaction of the store, with the record written once at
    // its end when the command changed it. A command run inside another joins the outer one;
    // a scope left without Commit (an exception) rolls the whole transaction back.
    class Change {
    public:
        explicit Change(PlayerRecord& record);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

        void RecordChanged() { _record._changed = true; }
        void Commit();

    private:
        PlayerRecord& _record;
        Engine::PreferenceStore::Transaction _stored;
    };

protected:
    // A change of the record alone: one transaction, the record written once.
    template <class F>
    void ChangeRecord(F&& change) {
        Change scope(*this);
        change();
        scope.RecordChanged();
        scope.Commit();
    }

    OrderedSet<std::string> _playedThemesSet;
    ThemeCounts _unlockAdTimesMap;
    ThemeCounts _playedTimesMap;

private:
    bool _read = false;
    int _changes = 0;  // open Change scopes
    bool _changed = false;
};

}  // namespace Game

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Script.h"
#include "app/ScriptDriver.h"
#include "app/Session.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/support/TempDir.h"
#include "engine/time/Clock.h"
#include "infra/localization/LanguageEnum.h"
#include "infra/localization/Localization.h"
#include "services/backend/LumoGameCenter.h"

namespace Wordgrove {
namespace {

using LumoPlugin::LumoGameCenter;
using LumoPlugin::Localization::LanguageEnum;

// What a session shows of the state the layers keep for a run.
struct Seen {
    LanguageEnum language;
    std::string sessionId;
    std::size_t queuedRecords;
    std::string printed;
};

// One session of the real program on a fresh data folder, headless, seeded: it starts, plays
// the first level and is closed, as a player's process would be.
Seen Play(const std::string& lang) {
    TestSupport::TempDir data;
    std::string previous = Engine::Paths::PersistentDataPath();
    Engine::Paths::SetPersistentDataPath(data.Path());
    Options options;
    options.headless = true;
    options.script = "-";
    options.now = "2026-12-24T10:00:00";
    options.lang = lang;
    options.seed = 5;
    char* printed = nullptr;
    size_t printedSize = 0;
    std::FILE* out = open_memstream(&printed, &printedSize);
    Seen seen{};
    {
        Session session(options);
        ScriptDriver driver(session, out);
        EXPECT_TRUE(session.Start());
        driver.WaitForFirstScreen();
        for (const ScriptLine& line : ParseScript("back\ntap LevelBtn\nwait 1\nback\nwait 0.5\nsolve\nwait 4\nstate"))
            line.command->run(driver, line.argument);
        seen.language = LumoPlugin::Localization::Localization::Language();
        seen.sessionId = LumoGameCenter::sessionID();
        seen.queuedRecords = LumoGameCenter::logList().size() + (LumoGameCenter::sendingList() ? LumoGameCenter::sendingList()->size() : 0);
    }
    std::fclose(out);
    seen.printed.assign(printed, printedSize);
    std::free(printed);
    Engine::Clock::UseSystem();
    Engine::Paths::SetPersistentDataPath(previous);
    return seen;
}

// Two sessions one after the other in one process, with nothing reset between them: the
// second, without --lang, starts as a new process would, not in the first one's language,
// with the session id a fresh run of its seed draws and no record queued by the first.
TEST(Sessions, TheSecondInOneProcessStartsAsANewProcessWould) {
    Engine::Log::SetQuiet(true);
    Seen first = Play("jp");
    Seen second = Play("");
    Engine::Log::SetQuiet(false);

    EXPECT_EQ(first.language, LanguageEnum::jp);
    EXPECT_EQ(second.language, LanguageEnum::en);
    EXPECT_FALSE(first.sessionId.empty());
    EXPECT_EQ(second.sessionId, first.sessionId);
    EXPECT_EQ(second.queuedRecords, first.queuedRecords);
    EXPECT_EQ(first.printed, "state: level 2, diamonds 300, screens UI/HallBoard > UI/GameBoard\n");
    EXPECT_EQ(second.printed, first.printed);
}

}  // namespace
}  // namespace Wordgrove

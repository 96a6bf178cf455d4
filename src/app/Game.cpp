#include "app/Game.h"

#include "app/AutoPlay.h"
#include "app/PageQueries.h"
#include "app/ScriptDriver.h"
#include "app/Session.h"
#include "engine/app/App.h"

namespace Wordgrove {

namespace {

constexpr int SETTLE_FRAMES = 150;

}  // namespace

int RunGame(Session& session, const Script& script) {
    const Options& options = session.GetOptions();
    AnswerPageQueries(session);
    // A player's own game: no driver, whose log copy would grow all session long.
    if (options.script.empty() && options.autoplay <= 0) return session.Start() ? session.App().Run() : 1;

    // Made first, so that a script's log checks see the start-up's lines.
    ScriptDriver driver(session);
    if (!session.Start()) return 1;
    if (!options.script.empty()) return driver.Run(script);

    int status = RunAutoPlay(driver, options.autoplay);
    if (!options.screenshot.empty()) {
        // The next board fades in first; the picture shows it settled.
        Engine::App& app = session.App();
        for (int i = 0; i < SETTLE_FRAMES && !app.QuitRequested(); ++i) app.Step(ScriptDriver::FRAME);
        if (!app.Screenshot(options.screenshot)) return 1;
    }
    return status;
}

}  // namespace Wordgrove

/*
 * Lets the browser page ask about the running game: one handler splits a question into a verb and
 * an argument and answers through a ScriptDriver, so page and script read the game by the same
 * rules. What cannot be answered leaves the handler as a ScriptFailure. The handler holds the
 * session by reference, so the session must outlive its use.
 */
#include "app/PageQueries.h"

#include <cmath>
#include <string>

#include "app/ScriptDriver.h"
#include "app/Session.h"
#include "engine/app/PageQuery.h"
#include "engine/device/Device.h"

namespace Wordgrove {

namespace {

std::string Point(Engine::Vector2 at) {
    return std::to_string(std::lround(at.x)) + " " + std::to_string(std::lround(at.y));
}

}  // namespace

void AnswerPageQueries(Session& session) {
    Engine::PageQuery::Answer([&session](const std::string& question) -> std::string {
        // Only the first space splits, so a target may hold spaces itself.
        const auto space = question.find(' ');
        const std::string verb = question.substr(0, space);
        const std::string argument = space == std::string::npos ? "" : question.substr(space + 1);
        // A driver for the question alone: it steps no frame.
        ScriptDriver driver(session, nullptr);
        // This driver has no output file, so only members that return their answer may be called
        // here, not State or Text, which print.
        if (verb == "state") return driver.StateLine();
        if (verb == "screen")
            return "screen: " + std::to_string(Engine::Device::ScreenWidth()) + " " +
                   std::to_string(Engine::Device::ScreenHeight());
        if (verb == "where") return "where " + argument + ": " + Point(driver.PointFor(argument));
        if (verb == "word") {
            auto [first, last] = driver.WordEnds(argument);
            return "word " + argument + ": " + Point(first) + " " + Point(last);
        }
        if (verb == "text") return "text " + argument + ": " + driver.TextOf(argument);
        if (verb == "words") {
            std::string line;
            for (const auto& word : driver.WordsLeft()) line += (line.empty() ? "" : ", ") + word;
            return "words: " + (line.empty() ? "(none)" : line);
        }
        throw ScriptFailure("no question " + verb + " (state, screen, where TARGET, word WORD, words, text TARGET)");
    });
}

}  // namespace Wordgrove

#pragma once

namespace Wordgrove {

class Session;

// Answers the browser page's questions about the game in play, as the script driver reads
// it: "state", "screen", "where TARGET", "word WORD", "words", "text TARGET". Points are
// screen pixels, y up.
void AnswerPageQueries(Session& session);

}  // namespace Wordgrove

#pragma once

#include <functional>
#include <string>

namespace Engine {

// Questions the browser page may put to the running game between two frames (the browser
// tests read the game's state this way, not from pixels): the page calls wordgrove.ask(line)
// and gets the answer's text back. Elsewhere nothing asks.
class PageQuery {
public:
    using Answerer = std::function<std::string(const std::string& question)>;
    // The run's answerer; an empty one answers nothing.
    static void Answer(Answerer answer);
    // What the answerer says, or "error: ..." when there is none or it threw.
    static std::string Ask(const std::string& question);
};

}  // namespace Engine

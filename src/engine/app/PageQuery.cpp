/*
 * Keeps one answering callback in the current context and gives the page its reply as text, with a
 * missing callback or a thrown std::exception reported as an "error: " line.
 */
#include "engine/app/PageQuery.h"

#include <exception>

#include "engine/core/Context.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Engine {

namespace {
struct Asked {
    PageQuery::Answerer answer;
    std::string last;  // the text the page reads, held until its next question
};
Asked& Current() { return Context::Current().Get<Asked>(); }
}  // namespace

void PageQuery::Answer(Answerer answer) { Current().answer = std::move(answer); }

std::string PageQuery::Ask(const std::string& question) {
    auto& answerer = Current();
    if (!answerer.answer) return "error: the game is not answering";
    try {
        return answerer.answer(question);
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

}  // namespace Engine

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE const char* wg_page_query(const char* question) {
    auto& answerer = Engine::Current();
    // The reply is stored before its pointer is taken, since a local string would die on return; a
    // null question is asked as empty text.
    answerer.last = Engine::PageQuery::Ask(question ? question : "");
    return answerer.last.c_str();
}
#endif

#include <iostream>

#include "Command.h"
#include "json/Json.h"

namespace {

using namespace LumoPlugin::Data::Json;

constexpr int EXIT_NO_VALUE = 3;

int RunJson(const std::vector<std::string>& args);

const Tool::Command COMMAND{
    "json",
    "Read a JSON text and write it back, compact or pretty",
    "usage: wordgrove-tool json [--pretty] [--ascii] [FILE|-]\n"
    "  Parses FILE (standard input when absent or -) and writes it back compact, or pretty with\n"
    "  --pretty, followed by a line feed. Text past ASCII is written as UTF-8, or with --ascii as\n"
    "  \\u escapes, the form the game stores. A reader error exits 1; a text holding no value exits 3.",
    RunJson,
};

int RunJson(const std::vector<std::string>& args) {
    bool pretty = false;
    TextForm form = TextForm::Utf8;
    std::string path;
    for (const auto& arg : args) {
        if (arg == "--pretty") {
            pretty = true;
        } else if (arg == "--ascii") {
            form = TextForm::Ascii;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Tool::UsageError(COMMAND, "unknown option '" + arg + "'");
        } else if (path.empty()) {
            path = arg;
        } else {
            return Tool::UsageError(COMMAND, "more than one input");
        }
    }
    auto text = Tool::ReadInput(COMMAND, path.empty() ? std::string("-") : path);
    if (!text) return Tool::EXIT_ERROR;
    std::shared_ptr<JToken> token;
    try {
        token = JToken::Parse(*text);
    } catch (const JsonException& e) {
        std::cerr << e.what() << "\n";
        return Tool::EXIT_ERROR;
    }
    if (!token) {
        std::cerr << "wordgrove-tool json: the input holds no JSON value\n";
        return EXIT_NO_VALUE;
    }
    // Written through the writer so that a lone scalar comes out as JSON too.
    JsonWriter writer(pretty, form);
    token->Write(writer);
    std::cout << writer.Text() << "\n";
    return Tool::EXIT_OK;
}

const Tool::Registration REGISTRATION(COMMAND);

}  // namespace

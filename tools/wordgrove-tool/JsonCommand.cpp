#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "Command.h"
#include "infra/json/Json.h"

namespace {

using namespace LumoPlugin::Data::Json;

constexpr int EXIT_NO_VALUE = 3;

int RunJson(const std::vector<std::string>& args);

const Tool::Command COMMAND{
    "json",
    "Read a JSON text and write it back, compact or pretty",
    "usage: wordgrove-tool json [--pretty] [FILE|-]\n"
    "  Parses FILE (standard input when absent or -) and writes it back compact, or pretty with\n"
    "  --pretty, followed by a line feed. A reader error exits 1; a text holding no value exits 3.",
    RunJson,
};

bool ReadAll(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

int RunJson(const std::vector<std::string>& args) {
    bool pretty = false;
    std::string path;
    for (const auto& arg : args) {
        if (arg == "--pretty") {
            pretty = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Tool::UsageError(COMMAND, "unknown option '" + arg + "'");
        } else if (path.empty()) {
            path = arg;
        } else {
            return Tool::UsageError(COMMAND, "more than one input");
        }
    }
    if (path.empty()) path = "-";

    std::string text;
    if (!ReadAll(path, text)) {
        std::cerr << "wordgrove-tool json: cannot read " << path << "\n";
        return Tool::EXIT_ERROR;
    }
    std::shared_ptr<JToken> token;
    try {
        token = JToken::Parse(text);
    } catch (const JsonException& e) {
        std::cerr << e.what() << "\n";
        return Tool::EXIT_ERROR;
    }
    if (!token) {
        std::cerr << "wordgrove-tool json: the input holds no JSON value\n";
        return EXIT_NO_VALUE;
    }
    // Written through the writer so that a lone scalar comes out as JSON too.
    JsonWriter writer(pretty);
    token->Write(writer);
    std::cout << writer.Text() << "\n";
    return Tool::EXIT_OK;
}

const Tool::Registration REGISTRATION(COMMAND);

}  // namespace

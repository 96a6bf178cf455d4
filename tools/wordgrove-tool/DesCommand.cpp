#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "Command.h"
#include "infra/security/DESKey.h"
#include "infra/security/DESUtil.h"
#include "infra/security/Utf8.h"

namespace Tool {

namespace {

using namespace LumoPlugin::Security;

const char* USAGE =
    "usage: wordgrove-tool des encrypt|decrypt [--key K] [--iv V] [IN [OUT]]\n"
    "Encrypts plain text into Base64 DES text (as the streaming asset Config.json holds)\n"
    "or back. IN and OUT default to standard input and output ('-' means the same);\n"
    "key and IV default to the DESKey asset.";

int Run(const std::vector<std::string>& args);

const Command COMMAND{"des", "encrypt or decrypt DES-protected text files", USAGE, &Run};

bool WriteOutput(const std::string& path, const std::string& content) {
    if (path == "-") {
        std::cout << content;
        std::cout.flush();
        return static_cast<bool>(std::cout);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out.flush());
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) return UsageError(COMMAND, "missing encrypt or decrypt");
    const std::string action = args[0];
    if (action != "encrypt" && action != "decrypt")
        return UsageError(COMMAND, "unknown action '" + action + "'");

    std::optional<std::string> key, iv;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--key" || args[i] == "--iv") {
            if (i + 1 >= args.size()) return UsageError(COMMAND, args[i] + " needs a value");
            (args[i] == "--key" ? key : iv) = args[i + 1];
            ++i;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() > 2) return UsageError(COMMAND, "at most IN and OUT");
    const std::string in = files.size() > 0 ? files[0] : "-";
    const std::string out = files.size() > 1 ? files[1] : "-";

    try {
        if (!key || !iv) {
            const auto& asset = DESKey::Default();
            if (!key) key = asset.key;
            if (!iv) iv = asset.iv;
        }
        auto input = ReadInput(COMMAND, in);
        if (!input) return EXIT_ERROR;
        std::string text(Utf8::StripBom(*input));
        std::string result =
            action == "encrypt" ? DESUtil::Encrypt(text, *key, *iv) : DESUtil::Decrypt(text, *key, *iv);
        if (!WriteOutput(out, result)) {
            std::cerr << "wordgrove-tool des: cannot write " << out << "\n";
            return EXIT_ERROR;
        }
    } catch (const std::exception& e) {
        std::cerr << "wordgrove-tool des: " << e.what() << "\n";
        return EXIT_ERROR;
    }
    return EXIT_OK;
}

Registration registration(COMMAND);
}  // namespace

}  // namespace Tool

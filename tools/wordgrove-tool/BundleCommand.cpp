#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>

#include "Command.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleWriter.h"

namespace Tool {

namespace {
namespace fs = std::filesystem;

const char* USAGE =
    "usage: wordgrove-tool bundle create [--root DIR] OUT FILE|DIR...\n"
    "       wordgrove-tool bundle list FILE\n"
    "A FILE is stored under its path relative to DIR (default: as given); a DIR adds\n"
    "every file below it, named by the path inside that folder.";

int Run(const std::vector<std::string>& args);

const Command COMMAND{"bundle", "create or list asset bundles", USAGE, &Run};

int Create(std::vector<std::string> args) {
    std::string root;
    if (args.size() >= 2 && args[0] == "--root") {
        root = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) return UsageError(COMMAND, "create needs OUT and at least one FILE");
    const std::string out = args[0];
    Engine::AssetBundleWriter writer;
    try {
        for (std::size_t i = 1; i < args.size(); ++i) {
            fs::path input = root.empty() ? fs::path(args[i]) : fs::path(root) / args[i];
            if (fs::is_directory(input)) {
                std::vector<fs::path> files;
                for (const auto& item : fs::recursive_directory_iterator(input))
                    if (item.is_regular_file()) files.push_back(item.path());
                std::sort(files.begin(), files.end());
                for (const auto& file : files) writer.AddFile(fs::relative(file, input).generic_string(), file.string());
            } else {
                writer.AddFile(fs::path(args[i]).lexically_normal().generic_string(), input.string());
            }
        }
        writer.WriteToFile(out);
    } catch (const std::exception& e) {
        std::cerr << "wordgrove-tool bundle: " << e.what() << "\n";
        return EXIT_ERROR;
    }
    std::cout << "wrote " << out << " (" << writer.Count() << " entries)\n";
    return EXIT_OK;
}

int List(const std::vector<std::string>& args) {
    if (args.size() != 1) return UsageError(COMMAND, "list needs one FILE");
    auto bundle = Engine::AssetBundle::LoadFromFile(args[0]);
    if (!bundle) return EXIT_ERROR;  // the reason is already logged
    for (const auto& name : bundle->GetAllAssetNames()) {
        const auto* entry = bundle->Find(name);
        std::printf("%10llu  %08x  %s\n", static_cast<unsigned long long>(entry->size), entry->crc, name.c_str());
    }
    return EXIT_OK;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) return UsageError(COMMAND, "missing create or list");
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "create") return Create(rest);
    if (args[0] == "list") return List(rest);
    return UsageError(COMMAND, "unknown action '" + args[0] + "'");
}

Registration registration(COMMAND);
}  // namespace

}  // namespace Tool

/*
 * Reads and changes single entries of a player's preference database from the command line. Run
 * splits off the leading options, then Plan checks the action's arguments and returns either an
 * exit code or a job holding copies of what it needs. Only with a job in hand does Run open the
 * database, install it as the store behind PlayerPrefs, run the job and uninstall it again. A
 * mistyped command therefore never creates or touches a database.
 */
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <variant>

#include "Command.h"
#include "engine/assets/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "infra/security/PrefsAES.h"
#include "infra/security/ValueText.h"

namespace Tool {

namespace {

using namespace LumoPlugin::Security;

const char* USAGE =
    "usage: wordgrove-tool prefs [--data-dir DIR] [--resources DIR] ACTION\n"
    "  set TYPE KEY VALUE     store VALUE under KEY, encrypted\n"
    "  get TYPE KEY [DEFAULT] print the value, or DEFAULT when absent or unreadable\n"
    "  has KEY                print true or false\n"
    "  delete KEY             remove the entry\n"
    "  raw KEY                print the store key and the stored text, one space apart\n"
    "TYPE is string, int, long, float, double or bool. DIR defaults to the player's\n"
    "data folder; --resources points at the folder holding AESKey.json.";

// Needed before COMMAND, which holds its address.
int Run(const std::vector<std::string>& args);

const Command COMMAND{"prefs", "read or repair a player's encrypted preferences", USAGE, &Run};

// One value type: how to store a text argument, and how to print what is stored.
struct Type {
    const char* name;
    // Lets Plan refuse a bad value before the store is opened.
    std::function<bool(const std::string& text)> parses;
    // False means the text did not parse and nothing was stored.
    std::function<bool(const std::string& key, const std::string& value)> set;
    // An empty def stands for no default; nothing comes back when def is not empty and does not
    // parse.
    std::function<std::optional<std::string>(const std::string& key, const std::string& def)> get;
};

// Builds a Type from a parser, a formatter and a pair of typed accessors. The lambdas capture by
// copy, so the result does not depend on the arguments of this call. T is named by the caller,
// which also settles the signatures the accessors must have.
template <typename T, typename Parse, typename Format>
Type Typed(const char* name, Parse parse, Format format, void (*set)(const std::string&, T),
           T (*get)(const std::string&, T)) {
    return Type{
        name,
        [=](const std::string& text) { return parse(text).has_value(); },
        [=](const std::string& key, const std::string& value) {
            auto parsed = parse(value);
            if (!parsed) return false;
            set(key, *parsed);
            return true;
        },
        [=](const std::string& key, const std::string& def) -> std::optional<std::string> {
            // Without a default the fallback is the zero value of T, so `get int KEY` on an absent
            // entry formats 0 and `get bool KEY` formats false.
            T fallback{};
            if (!def.empty()) {
                auto parsed = parse(def);
                if (!parsed) return std::nullopt;
                fallback = *parsed;
            }
            return format(get(key, fallback));
        },
    };
}

// Gives nothing for an unknown name, which Plan turns into a usage error.
std::optional<Type> FindType(const std::string& name) {
    // Strings are written out by hand because there is nothing to parse: any text is valid, the
    // empty one included.
    if (name == "string")
        return Type{"string", [](const std::string&) { return true; },
                    [](const std::string& key, const std::string& value) {
                        PrefsAES::SetString(key, value);
                        return true;
                    },
                    [](const std::string& key, const std::string& def) -> std::optional<std::string> {
                        return PrefsAES::GetString(key, def);
                    }};
    if (name == "int")
        return Typed<std::int32_t>("int", ValueText::ToInt, ValueText::FromInt, PrefsAES::SetInt,
                                   PrefsAES::GetInt);
    // Shares FromInt with the int type for printing; only the parser and the accessors differ.
    if (name == "long")
        return Typed<std::int64_t>("long", ValueText::ToLong, ValueText::FromInt, PrefsAES::SetLong,
                                   PrefsAES::GetLong);
    if (name == "float")
        return Typed<float>("float", ValueText::ToFloat, ValueText::FromFloat, PrefsAES::SetFloat,
                            PrefsAES::GetFloat);
    if (name == "double")
        return Typed<double>("double", ValueText::ToDouble, ValueText::FromDouble, PrefsAES::SetDouble,
                             PrefsAES::GetDouble);
    if (name == "bool")
        return Typed<bool>("bool", ValueText::ToBool, ValueText::FromBool, PrefsAES::SetBool,
                           PrefsAES::GetBool);
    return std::nullopt;
}

using Job = std::function<int()>;

// Checks the arguments before anything touches the store; gives the work to do, or the usage error.
std::variant<int, Job> Plan(const std::vector<std::string>& args) {
    const std::string action = args[0];
    // Counts the words after the action, so `set int KEY 5` gives 3. The caller must pass at least
    // the action itself.
    const std::size_t n = args.size() - 1;
    if (action == "set" || action == "get") {
        if (n < 2) return UsageError(COMMAND, action + " needs TYPE and KEY");
        auto type = FindType(args[1]);
        if (!type) return UsageError(COMMAND, "unknown TYPE '" + args[1] + "'");
        // Copied because the job runs after Plan has returned, and its lambda takes its own copy
        // in turn.
        const std::string key = args[2];
        if (action == "set") {
            if (n != 3) return UsageError(COMMAND, "set needs TYPE KEY VALUE");
            const std::string value = args[3];
            if (!type->parses(value)) return UsageError(COMMAND, "'" + value + "' is not a " + type->name);
            return Job([=] { return type->set(key, value) ? EXIT_OK : EXIT_ERROR; });
        }
        if (n > 3) return UsageError(COMMAND, "get takes TYPE KEY [DEFAULT]");
        // An explicit empty default is treated like a missing one, so it is not checked against
        // the type.
        const std::string def = n == 3 ? args[3] : "";
        if (!def.empty() && !type->parses(def))
            return UsageError(COMMAND, "'" + def + "' is not a " + type->name);
        return Job([=] {
            std::cout << type->get(key, def).value_or("") << "\n";
            return EXIT_OK;
        });
    }
    if (action != "has" && action != "delete" && action != "raw")
        return UsageError(COMMAND, "unknown action '" + action + "'");
    if (n != 1) return UsageError(COMMAND, action + " needs KEY");
    const std::string key = args[1];
    // Prints the answer and succeeds either way; the exit code does not tell true from false.
    if (action == "has")
        return Job([=] {
            std::cout << (PrefsAES::HasKey(key) ? "true" : "false") << "\n";
            return EXIT_OK;
        });
    if (action == "delete")
        return Job([=] {
            PrefsAES::DeleteKey(key);
            return EXIT_OK;
        });
    // Looks the entry up in PlayerPrefs directly under the converted key, bypassing PrefsAES for
    // the value, so the text appears as it is stored.
    return Job([=] {
        const std::string storeKey = PrefsAES::StoreKey(key);
        if (!Engine::PlayerPrefs::HasKey(storeKey)) {
            std::cerr << "wordgrove-tool prefs: no entry for '" << key << "'\n";
            return EXIT_ERROR;
        }
        std::cout << storeKey << " " << Engine::PlayerPrefs::GetString(storeKey) << "\n";
        return EXIT_OK;
    });
}

int Run(const std::vector<std::string>& all) {
    std::vector<std::string> args;
    std::string dataDir, resources;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Options count only in front of the action. In `set string KEY --resources` the last word
        // is the value to store, not an option.
        if ((all[i] == "--data-dir" || all[i] == "--resources") && args.empty()) {
            if (i + 1 >= all.size()) return UsageError(COMMAND, all[i] + " needs a folder");
            std::string& target = all[i] == "--data-dir" ? dataDir : resources;
            target = all[++i];
        } else {
            args.push_back(all[i]);
        }
    }
    if (args.empty()) return UsageError(COMMAND, "missing ACTION");
    auto plan = Plan(args);
    // An int in the variant is the exit code of a usage error already printed; past this line the
    // plan holds a Job.
    if (auto* code = std::get_if<int>(&plan)) return *code;
    // Has to come before the job runs, because the key file is looked for in this folder.
    if (!resources.empty()) Engine::Paths::SetResourcesPath(resources);
    if (dataDir.empty()) dataDir = Engine::Paths::PersistentDataPath();

    // Reading a folder that holds no save must not leave a new, empty one behind.
    const std::string file =
        (std::filesystem::path(dataDir) / Engine::SqlitePreferenceStore::FILE_NAME).string();
    // Only set may start a new database; the other actions stop here when there is none.
    if (args[0] != "set" && !std::filesystem::exists(file)) {
        std::cerr << "wordgrove-tool prefs: no preference database at " << file << "\n";
        return EXIT_ERROR;
    }
    // The error is dropped on purpose: if the folder cannot be made, opening the database fails
    // and that is reported.
    std::error_code ignored;
    std::filesystem::create_directories(dataDir, ignored);
    auto store = std::make_shared<Engine::SqlitePreferenceStore>(file);
    if (!store->IsOpen()) {
        std::cerr << "wordgrove-tool prefs: cannot open " << file << "\n";
        return EXIT_ERROR;
    }
    // This is a warning only. The job goes on with the store as it is now open.
    if (!store->MovedAsidePath().empty())
        std::cerr << "wordgrove-tool prefs: " << file << " was damaged and moved to "
                  << store->MovedAsidePath() << "\n";
    // PlayerPrefs works on whichever store is installed, so this must precede the job.
    Engine::PlayerPrefs::Use(store);
    int code;
    try {
        code = std::get<Job>(plan)();
    } catch (const std::exception& e) {
        std::cerr << "wordgrove-tool prefs: " << e.what() << "\n";
        code = EXIT_ERROR;
    }
    // Reached after a failed job too, since the exception was caught above; the process-wide
    // PlayerPrefs then no longer refers to this store.
    Engine::PlayerPrefs::Use(nullptr);
    return code;
}

Registration registration(COMMAND);
}  // namespace

}  // namespace Tool

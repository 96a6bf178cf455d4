// JSON on the game's own content: our token model against RapidJSON and nlohmann-json (when
// the build found them; `scripts/bootstrap bench` installs both), in one run.
//
// Documents: "templates" is every shipped template's text as it ships, in one array; "content"
// (about 1 MB) is the boards of all shipped levels, the templates, the game configuration and
// the text tables, as our writer writes them; "boards" (about 20 MB) is the level boards over
// and over, compact as the game stores them, and "pretty-boards" the same in the pretty form.
// Each library parses, and parses and then reads every value. `doc_x` is the heap the parsed
// document holds over the size of its text, `read_x` the same once every value has been read:
// ours makes a container's tokens when it is first read, the others build everything at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(WG_BENCH_RAPIDJSON)
#include <rapidjson/document.h>
#endif
#if defined(WG_BENCH_NLOHMANN)
#include <nlohmann/json.hpp>
#endif

#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "game/GameController.h"
#include "json/Json.h"

using namespace LumoPlugin::Data::Json;

namespace {

// Bytes the heap has handed out and not had back; 0 where the C library cannot tell.
std::size_t HeapInUse() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // not every library skips a byte-order mark
    return text;
}

std::vector<std::filesystem::path> Templates() {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Engine::Paths::ResourcesPath())) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 9 && name.compare(name.size() - 9, 9, ".tpl.json") == 0)
            paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::shared_ptr<JObject>> LevelBoards() {
    Game::GameController controller;
    controller.LoadCatalogue();
    std::vector<std::shared_ptr<JObject>> boards;
    for (const auto& [index, level] : controller.LevelsMap)
        if (level.get() != controller.MaxLevel())
            boards.push_back(controller.GetBoardByLevel(*level).ToJson());
    return boards;
}

enum Doc { TEMPLATES, CONTENT, BOARDS, PRETTY_BOARDS };

const std::string& Text(Doc doc) {
    static const std::vector<std::string> texts = [] {
        Engine::Log::SetQuiet(true);
        const auto boards = LevelBoards();
        std::vector<std::string> out(4);

        std::string templates = "[";
        for (const auto& path : Templates())
            templates += (templates.size() > 1 ? ",\n" : "") + ReadFile(path);
        out[TEMPLATES] = templates + "]";

        auto content = std::make_shared<JObject>();
        auto levels = std::make_shared<JArray>();
        for (const auto& board : boards) levels->Add(board);
        content->Add("levels", levels);
        auto parsedTemplates = std::make_shared<JObject>();
        for (const auto& path : Templates())
            parsedTemplates->Add(path.filename().string(), JToken::Parse(ReadFile(path)));
        content->Add("templates", parsedTemplates);
        const std::filesystem::path resources = Engine::Paths::ResourcesPath();
        content->Add("config", JToken::Parse(ReadFile(resources / "Config/GameConfig.json")));
        auto texts = std::make_shared<JObject>();
        for (const char* language : {"en", "zh", "zht", "jp", "kr"})
            for (const char* table : {"ScriptText.json", "UITemplateText.json"})
                texts->Add(std::string(language) + "/" + table,
                           JToken::Parse(ReadFile(resources / language / table)));
        content->Add("texts", texts);
        out[CONTENT] = content->ToString();

        for (const bool pretty : {false, true}) {
            std::string many = "[";
            for (std::size_t i = 0; many.size() < 20'000'000; ++i) {
                if (i > 0) many += pretty ? ",\n" : ",";
                many += pretty ? boards[i % boards.size()]->ToFormatString()
                               : boards[i % boards.size()]->ToString();
            }
            out[pretty ? PRETTY_BOARDS : BOARDS] = many + "]";
        }
        return out;
    }();
    return texts[doc];
}

struct Library {
    // Parses the text and returns the document, kept alive by whoever holds it.
    std::function<std::shared_ptr<void>(const std::string&)> parse;
    // Reads every value of a document, returning something that depends on all of them.
    std::function<double(const std::shared_ptr<void>&)> read;
};

double ReadOurs(const JToken& token) {
    if (token.IsCollection()) {
        double sum = 0;
        for (const auto& member : static_cast<const JCollection&>(token))
            sum += ReadOurs(*member) + member->Name.size();
        return sum;
    }
    if (token.IsString()) return static_cast<double>(static_cast<const JString&>(token).Text().size());
    return token.IsNumber() ? token.AsDouble() : 1;
}

const Library OURS{
    [](const std::string& text) { return std::static_pointer_cast<void>(JToken::Parse(text)); },
    [](const std::shared_ptr<void>& doc) { return ReadOurs(*static_cast<const JToken*>(doc.get())); },
};

#if defined(WG_BENCH_RAPIDJSON)
double ReadRapid(const rapidjson::Value& value) {
    double sum = 0;
    if (value.IsObject()) {
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it)
            sum += ReadRapid(it->value) + it->name.GetStringLength();
    } else if (value.IsArray()) {
        for (const auto& element : value.GetArray()) sum += ReadRapid(element);
    } else if (value.IsString()) {
        sum = value.GetStringLength();
    } else {
        sum = value.IsNumber() ? value.GetDouble() : 1;
    }
    return sum;
}

const Library RAPIDJSON{
    [](const std::string& text) {
        auto doc = std::make_shared<rapidjson::Document>();
        doc->Parse(text.data(), text.size());
        if (doc->HasParseError()) throw std::runtime_error("RapidJSON could not parse the document");
        return std::static_pointer_cast<void>(doc);
    },
    [](const std::shared_ptr<void>& doc) {
        return ReadRapid(*static_cast<const rapidjson::Document*>(doc.get()));
    },
};
#endif

#if defined(WG_BENCH_NLOHMANN)
double ReadNlohmann(const nlohmann::json& value) {
    double sum = 0;
    if (value.is_object()) {
        for (const auto& [name, member] : value.items()) sum += ReadNlohmann(member) + name.size();
    } else if (value.is_array()) {
        for (const auto& element : value) sum += ReadNlohmann(element);
    } else if (value.is_string()) {
        sum = static_cast<double>(value.get_ref<const std::string&>().size());
    } else {
        sum = value.is_number() ? value.get<double>() : 1;
    }
    return sum;
}

const Library NLOHMANN{
    [](const std::string& text) {
        return std::static_pointer_cast<void>(std::make_shared<nlohmann::json>(nlohmann::json::parse(text)));
    },
    [](const std::shared_ptr<void>& doc) {
        return ReadNlohmann(*static_cast<const nlohmann::json*>(doc.get()));
    },
};
#endif

// The heap one document holds, over its text's size: parsed, and then with every value read.
void CountMemory(benchmark::State& state, const Library& library, const std::string& text) {
    const std::size_t before = HeapInUse();
    auto doc = library.parse(text);
    const std::size_t parsed = HeapInUse();
    benchmark::DoNotOptimize(library.read(doc));
    const std::size_t read = HeapInUse();
    if (before == 0) return;
    const double size = static_cast<double>(text.size());
    state.counters["doc_x"] = static_cast<double>(parsed - before) / size;
    state.counters["read_x"] = static_cast<double>(read - before) / size;
}

void Parse(benchmark::State& state, const Library* library, Doc which) {
    const std::string& text = Text(which);
    for (auto _ : state) {
        auto doc = library->parse(text);
        benchmark::DoNotOptimize(doc.get());
        state.PauseTiming();  // freeing is not parsing
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
    CountMemory(state, *library, text);
}

void ParseAndRead(benchmark::State& state, const Library* library, Doc which) {
    const std::string& text = Text(which);
    for (auto _ : state) {
        auto doc = library->parse(text);
        benchmark::DoNotOptimize(library->read(doc));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void WriteCompact(benchmark::State& state) {
    const std::string& text = Text(CONTENT);
    const auto token = JToken::Parse(text);
    for (auto _ : state) {
        std::string out = token->ToString();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void WritePretty(benchmark::State& state) {
    const auto token = JToken::Parse(Text(CONTENT));
    const std::size_t size = token->ToFormatString().size();
    for (auto _ : state) {
        std::string out = token->ToFormatString();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void Register() {
    const std::pair<const char*, const Library*> libraries[] = {
        {"ours", &OURS},
#if defined(WG_BENCH_RAPIDJSON)
        {"rapidjson", &RAPIDJSON},
#endif
#if defined(WG_BENCH_NLOHMANN)
        {"nlohmann", &NLOHMANN},
#endif
    };
    const std::pair<const char*, Doc> docs[] = {
        {"templates", TEMPLATES}, {"content", CONTENT}, {"boards", BOARDS}, {"pretty-boards", PRETTY_BOARDS}};
    for (const auto& [docName, doc] : docs) {
        for (const auto& [libraryName, library] : libraries)
            benchmark::RegisterBenchmark((std::string("JsonParse/") + docName + "/" + libraryName).c_str(),
                                         Parse, library, doc)
                ->Unit(benchmark::kMicrosecond);
        for (const auto& [libraryName, library] : libraries)
            benchmark::RegisterBenchmark(
                (std::string("JsonParseRead/") + docName + "/" + libraryName).c_str(), ParseAndRead, library,
                doc)
                ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("JsonWriteCompact/content", WriteCompact)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("JsonWritePretty/content", WritePretty)->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

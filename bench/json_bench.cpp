#include <benchmark/benchmark.h>

#include <random>

#include "json/Json.h"

using namespace LumoPlugin::Data::Json;

namespace {

// A content-like document: themes with word lists and names, levels with numbers and seeds,
// grown until the compact text reaches about targetBytes.
std::string ContentDocument(std::size_t targetBytes) {
    std::mt19937 random(11);
    auto word = [&](int letters) {
        std::string w;
        for (int i = 0; i < letters; ++i) w += static_cast<char>('a' + random() % 26);
        return w;
    };
    auto root = std::make_shared<JObject>();
    auto themes = std::make_shared<JArray>();
    auto levels = std::make_shared<JArray>();
    root->Add("themes", themes);
    root->Add("levels", levels);
    int n = 0;
    while (root->ToString().size() < targetBytes) {
        for (int k = 0; k < 20; ++k, ++n) {
            auto theme = std::make_shared<JObject>();
            theme->Add("name", "Theme " + word(8));
            theme->Add("title", "\xE4\xB8\xBB\xE9\xA2\x98 " + word(5));  // non-ASCII, as localized titles are
            theme->Add("type", static_cast<int>(random() % 3));
            theme->Add("price", static_cast<int>(random() % 500));
            auto words = std::make_shared<JArray>();
            for (int w = 0; w < 30; ++w) words->Add(word(3 + static_cast<int>(random() % 8)));
            theme->Add("words", words);
            themes->Add(theme);

            auto level = std::make_shared<JObject>();
            level->Add("id", n);
            level->Add("theme", "Theme " + word(8));
            level->Add("rows", 6 + static_cast<int>(random() % 6));
            level->Add("cols", 6 + static_cast<int>(random() % 6));
            level->Add("word_length_min", 3);
            level->Add("word_length_max", 9);
            level->Add("seed", static_cast<int64_t>(random()) * 4096);
            level->Add("reward_rate", 1.5f + static_cast<float>(random() % 100) / 10.0f);
            level->Add("interstitial", random() % 2 == 0);
            levels->Add(level);
        }
    }
    return root->ToString();
}

void ParseBench(benchmark::State& state) {
    const std::string text = ContentDocument(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto token = JToken::Parse(text);
        benchmark::DoNotOptimize(token);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void WriteCompactBench(benchmark::State& state) {
    const std::string text = ContentDocument(static_cast<std::size_t>(state.range(0)));
    const auto token = JToken::Parse(text);
    for (auto _ : state) {
        std::string out = token->ToString();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void WritePrettyBench(benchmark::State& state) {
    const auto token = JToken::Parse(ContentDocument(static_cast<std::size_t>(state.range(0))));
    const std::size_t size = token->ToFormatString().size();
    for (auto _ : state) {
        std::string out = token->ToFormatString();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

}  // namespace

BENCHMARK(ParseBench)->Name("JsonParse")->Arg(200 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteCompactBench)->Name("JsonWriteCompact")->Arg(200 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(WritePrettyBench)->Name("JsonWritePretty")->Arg(200 << 10)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

// Board generation at the game's sizes and at larger ones, against the raw cost of the
// random draws the generation consumes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/BoardCreator.h"
#include "puzzle/WordText.h"

namespace {

using Game::BoardCreateConfig;
using Game::BoardCreator;
using Game::Random;
using Game::WordSource;

const char* const ANIMALS[] = {
    "cat", "dog", "owl", "yak", "eel", "ant", "bee", "fox", "emu", "gnu",
    "bear", "deer", "frog", "goat", "hare", "lion", "mole", "newt", "seal", "swan",
    "toad", "wolf", "zebra", "camel", "eagle", "horse", "koala", "llama", "moose", "otter",
    "panda", "shark", "sheep", "snake", "tiger", "whale", "badger", "beaver", "donkey", "falcon",
    "ferret", "gerbil", "iguana", "jaguar", "monkey", "parrot", "rabbit", "salmon", "turtle", "walrus",
    "sea lion", "polar bear", "guinea-pig", "o'possum", "buffalo", "cheetah", "dolphin", "giraffe",
    "hamster", "leopard"};

const WordSource& Sixty() {
    static const WordSource source = [] {
        WordSource s;
        for (const char* w : ANIMALS) s.Add(w);
        return s;
    }();
    return source;
}

// 400 made-up words of 3 to 12 letters, enough for the big boards.
const WordSource& Many() {
    static const WordSource source = [] {
        WordSource s;
        Random random(2024);
        while (s.WordTotal() < 400) {
            std::string word(3 + random.Next(10), ' ');
            for (char& c : word) c = static_cast<char>('a' + random.Next(26));
            s.Add(word);
        }
        return s;
    }();
    return source;
}

struct Size {
    const char* name;
    const WordSource& (*words)();
    BoardCreateConfig config;
};

const Size SIZES[] = {
    {"6x6", &Sixty, {6, 6, 6, 6, 3}},
    {"9x9", &Sixty, {9, 9, 9, 9, 3}},
    {"11x11", &Sixty, {11, 11, 12, 10, 3}},
    {"25x25", &Many, {25, 25, 40, 12, 3}},
    {"50x50", &Many, {50, 50, 150, 12, 3}},
};

// The sizes scripts/bench board times beside the npm generators (bench/board_peers.py), each
// with the same list and the same number of words asked.
const Size PEER_SIZES[] = {
    {"6x6/6", &Sixty, {6, 6, 6, 6, 3}},
    {"11x11/12", &Sixty, {11, 11, 12, 10, 3}},
    {"20x20/40", &Many, {20, 20, 40, 12, 3}},
    {"30x30/90", &Many, {30, 30, 90, 12, 3}},
};

// How many draws one board took: replay a fresh source until it meets the used one.
int64_t DrawsOf(const Size& size, int32_t seed) {
    Random used(seed);
    BoardCreator::Ins().CreateBoard(size.words(), size.config, used);
    Random replay(seed);
    for (int64_t n = 0;; ++n) {
        Random a = used, b = replay;
        if (a.InternalSample() == b.InternalSample() && a.InternalSample() == b.InternalSample() &&
            a.InternalSample() == b.InternalSample())
            return n;
        replay.InternalSample();
    }
}

// Over the seeds the benchmarks cycle through.
int64_t AverageDraws(const Size& size) {
    int64_t total = 0;
    for (int32_t seed = 0; seed < 64; ++seed) total += DrawsOf(size, seed);
    return total / 64;
}

void Draw(Random& random, int64_t draws) {
    int32_t sum = 0;
    for (int64_t i = 0; i < draws; ++i) sum += random.Next(100);
    benchmark::DoNotOptimize(sum);
}

void CreateBoard(benchmark::State& state) {
    const Size& size = SIZES[state.range(0)];
    state.SetLabel(size.name);
    int32_t seed = 0;
    int64_t words = 0;
    for (auto _ : state) {
        Random random(seed++ % 64);
        auto board = BoardCreator::Ins().CreateBoard(size.words(), size.config, random);
        words += static_cast<int64_t>(board.UsedWords.size());
        benchmark::DoNotOptimize(board);
    }
    state.counters["words"] = benchmark::Counter(static_cast<double>(words) / state.iterations());
}
BENCHMARK(CreateBoard)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void PeerBoard(benchmark::State& state) {
    const Size& size = PEER_SIZES[state.range(0)];
    state.SetLabel(size.name);
    int32_t seed = 0;
    for (auto _ : state) {
        Random random(seed++ % 64);
        benchmark::DoNotOptimize(BoardCreator::Ins().CreateBoard(size.words(), size.config, random));
    }
}
BENCHMARK(PeerBoard)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Square boards of 12 words from 12 to 32 a side: a larger board should never be the faster.
void CreateBoardBySide(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    int32_t seed = 0;
    for (auto _ : state) {
        Random random(seed++ % 64);
        benchmark::DoNotOptimize(BoardCreator::Ins().CreateBoard(Many(), {side, side, 12, 12, 3}, random));
    }
}
BENCHMARK(CreateBoardBySide)->DenseRange(12, 32, 4)->Arg(24)->Arg(25)->Unit(benchmark::kMicrosecond);

// A made-up list of N distinct words.
WordSource LongList(size_t count) {
    WordSource words;
    Random letters(7);
    for (size_t i = 0; i < count; ++i) {
        std::string word;
        for (size_t n = i; word.size() < 3 || n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
        words.Add(word + static_cast<char>('a' + letters.Next(26)));
    }
    return words;
}

// An 11 x 11 board from a list of N words: the shuffle must take N draws, and "multiple" is the
// board's time over those draws alone, timed in turns (200,000 words once took 24 s).
void CreateBoardFromLongList(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto count = static_cast<size_t>(state.range(0));
    const WordSource words = LongList(count);
    int32_t seed = 0;
    Clock::duration boards{}, raw{};
    for (auto _ : state) {
        const auto start = Clock::now();
        Random random(seed);
        benchmark::DoNotOptimize(BoardCreator::Ins().CreateBoard(words, {11, 11, 12, 10, 3}, random));
        const auto made = Clock::now();
        Random drawn(seed++);
        int32_t sum = 0;
        for (size_t i = 0; i < count; ++i) sum += drawn.Next(static_cast<int32_t>(i + 1));
        benchmark::DoNotOptimize(sum);
        const auto end = Clock::now();
        boards += made - start;
        raw += end - made;
        state.SetIterationTime(std::chrono::duration<double>(made - start).count());
    }
    state.counters["multiple"] = benchmark::Counter(std::chrono::duration<double>(boards).count() /
                                                    std::chrono::duration<double>(raw).count());
}
BENCHMARK(CreateBoardFromLongList)->RangeMultiplier(10)->Range(2000, 2000000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same number of draws as the boards above (averaged over their seeds), and nothing else.
void RandomDraws(benchmark::State& state) {
    const Size& size = SIZES[state.range(0)];
    state.SetLabel(size.name);
    const int64_t draws = AverageDraws(size);
    Random random(1);
    for (auto _ : state) Draw(random, draws);
    state.counters["draws"] = benchmark::Counter(static_cast<double>(draws));
}
BENCHMARK(RandomDraws)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The two above in turns, a board and then its number of draws, so that both meet the same
// load on a shared machine; "multiple" is the board's time over the draws' time.
void DrawsMultiple(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Size& size = SIZES[state.range(0)];
    state.SetLabel(size.name);
    const int64_t draws = AverageDraws(size);
    Random drawn(1);
    int32_t seed = 0;
    Clock::duration boards{}, raw{};
    for (auto _ : state) {
        const auto start = Clock::now();
        Random random(seed++ % 64);
        auto board = BoardCreator::Ins().CreateBoard(size.words(), size.config, random);
        benchmark::DoNotOptimize(board);
        const auto made = Clock::now();
        Draw(drawn, draws);
        const auto end = Clock::now();
        boards += made - start;
        raw += end - made;
        state.SetIterationTime(std::chrono::duration<double>(made - start).count());
    }
    state.counters["multiple"] = benchmark::Counter(std::chrono::duration<double>(boards).count() /
                                                    std::chrono::duration<double>(raw).count());
}
BENCHMARK(DrawsMultiple)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// `--words N` prints the list of peer size N as the peers take it: the admitted words, stripped
// and lower-cased, one a line.
int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--words") {
        const Size& size = PEER_SIZES[std::atoi(argv[2])];
        for (const auto& [letters, group] : size.words().Groups())
            if (letters >= size.config.WordLengthMin && letters <= size.config.WordLengthMax)
                for (const auto& word : group) std::cout << Game::NormalizeWord(word) << "\n";
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/*
 * Seeds and draws from one 64-bit Mersenne Twister held in the current Context, locking it for
 * each operation.
 */
#include "engine/core/RunRandom.h"

#include <mutex>
#include <random>

#include "engine/core/Context.h"

namespace Engine {

namespace {

struct Source {
    Source() {
        // Eight device words go through seed_seq, so the engine's large state does not hang on a
        // single value.
        std::random_device device;
        std::seed_seq seeds{device(), device(), device(), device(), device(), device(), device(), device()};
        engine.seed(seeds);
    }
    std::mutex mutex;  // any thread may draw
    std::mt19937_64 engine;
};

}  // namespace

void RunRandom::Seed(std::uint64_t seed) {
    Source& source = Context::Current().Get<Source>();
    std::lock_guard lock(source.mutex);
    source.engine.seed(seed);
}

std::uint64_t RunRandom::Next() {
    Source& source = Context::Current().Get<Source>();
    std::lock_guard lock(source.mutex);
    return source.engine();
}

}  // namespace Engine

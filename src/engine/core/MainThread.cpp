#include "engine/core/MainThread.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> calls;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}
}  // namespace

void MainThread::Post(std::function<void()> call) {
    if (!call) return;
    auto& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    queue.calls.push_back(std::move(call));
}

std::size_t MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        auto& queue = TheQueue();
        std::lock_guard lock(queue.mutex);
        batch.swap(queue.calls);
    }
    for (auto& call : batch) {
        try {
            call();
        } catch (const std::exception& e) {
            Log::Error(std::string("MainThread: posted call threw: ") + e.what());
        } catch (...) {
            Log::Error("MainThread: posted call threw");
        }
    }
    return batch.size();
}

std::size_t MainThread::Pending() {
    auto& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    return queue.calls.size();
}

void MainThread::Clear() {
    std::vector<std::function<void()>> dropped;
    auto& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    dropped.swap(queue.calls);
}

}  // namespace Engine

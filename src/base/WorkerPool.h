#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quill {

// A fixed set of threads that run the parts of one task together: Run hands
// part 0 to the calling thread and the others to the pool's threads, and
// returns when every part is done. The threads wait, asleep, between tasks
// and end with the pool.
class WorkerPool {
public:
    // `parts` threads of work in all, the caller's included (at least 1);
    // fewer when the system refuses more threads.
    explicit WorkerPool(int parts);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    [[nodiscard]] int Parts() const { return int(threads_.size()) + 1; }

    // Runs task(part) for every part 0 .. Parts() - 1 at once. Not
    // re-entrant: a task must not call Run on the same pool.
    void Run(const std::function<void(int part)>& task);

    // The processors this machine offers (at least 1).
    [[nodiscard]] static int ProcessorCount();

private:
    void Serve(int part);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable started_;
    std::condition_variable finished_;
    const std::function<void(int)>* task_ = nullptr;
    uint64_t generation_ = 0;
    int running_ = 0;
    bool stopping_ = false;
};

} // namespace quill

/*
 * Runs the parts of one task on the caller's thread plus helper threads. Run posts a pointer to
 * its task under the mutex, sets running_ to the helper count and increments generation_. Each
 * Serve loop wakes on the new generation, runs its part and counts down, and the last helper
 * signals finished_. The destructor sets stopping_ and joins.
 */
#include "base/WorkerPool.h"

#include <algorithm>
#include <system_error>

namespace quill {

WorkerPool::WorkerPool(int parts) {
    // parts 4 gives 3 helpers numbered 1..3, with part 0 left to the caller; parts of 0 or less
    // gives none.
    const int helpers = std::max(parts, 1) - 1;
    threads_.reserve(size_t(helpers));
    for (int part = 1; part <= helpers; ++part) {
        try {
            threads_.emplace_back([this, part] { Serve(part); });
        } catch (const std::system_error&) {
            // The system gives no more threads: work with those there are.
            break;
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    started_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void WorkerPool::Run(const std::function<void(int part)>& task) {
    if (threads_.empty()) {
        task(0);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        task_ = &task;
        running_ = int(threads_.size());
        // Helpers compare this with the generation they last ran, so a spurious wake never runs a
        // task twice.
        ++generation_;
    }
    started_.notify_all();
    task(0);
    std::unique_lock lock(mutex_);
    // Run must wait here, because task_ points at its argument, which must outlive every helper's
    // call.
    finished_.wait(lock, [this] { return running_ == 0; });
    task_ = nullptr;
}

void WorkerPool::Serve(int part) {
    // Starts equal to generation_'s initial 0, so a helper sleeps until the first Run.
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* task = nullptr;
        {
            std::unique_lock lock(mutex_);
            started_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_)
                return;
            seen = generation_;
            task = task_;
        }
        (*task)(part);
        bool last = false;
        {
            std::lock_guard lock(mutex_);
            last = --running_ == 0;
        }
        if (last)
            finished_.notify_one();
    }
}

int WorkerPool::ProcessorCount() {
    // hardware_concurrency may report 0 when unknown.
    return std::max(1, int(std::thread::hardware_concurrency()));
}

} // namespace quill

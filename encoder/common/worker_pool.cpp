/*
 * Runs one job at a time on the caller and the workers: Run publishes it under the mutex with a
 * new generation number, and each worker runs it unlocked, then counts itself off.
 */
#include "encoder/common/worker_pool.h"

#include <system_error>

namespace qorv::encoder {

WorkerPool::WorkerPool(int threads) {
  try {
    for (int t = 1; t < threads; ++t) workers_.emplace_back([this] { Loop(); });
  } catch (const std::system_error&) {
    // Fewer threads than asked: the jobs share their work among those that started.
  }
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void WorkerPool::Run(const std::function<void()>& job) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Only the address is kept; the wait below keeps the job alive until the last worker is done.
    job_ = &job;
    running_ = static_cast<int>(workers_.size());
    ++generation_;
  }
  start_.notify_all();
  job();
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return running_ == 0; });
  job_ = nullptr;
}

void WorkerPool::Loop() {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // The generation test catches a notify sent before this wait and stops a worker repeating a
    // job.
    start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    const std::function<void()>* job = job_;
    lock.unlock();
    (*job)();
    lock.lock();
    if (--running_ == 0) finished_.notify_one();
  }
}

}  // namespace qorv::encoder

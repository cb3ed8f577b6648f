// Threads kept for a whole run, so that a job run once per picture finds them started and
// spread over the processors (threads started per picture begin beside their parent).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qorv::encoder {

class WorkerPool {
 public:
  // Starts up to threads - 1 workers (fewer when the system refuses more); the caller is the
  // last thread of every job.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threads() const { return static_cast<int>(workers_.size()) + 1; }
  // Runs `job` on every thread of the pool at once and returns when all have returned.
  void Run(const std::function<void()>& job);

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable start_;
  std::condition_variable finished_;
  const std::function<void()>* job_ = nullptr;
  std::uint64_t generation_ = 0;
  int running_ = 0;
  bool stopping_ = false;

  std::vector<std::thread> workers_;
};

}  // namespace qorv::encoder

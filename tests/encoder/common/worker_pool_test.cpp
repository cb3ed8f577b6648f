// The worker pool: every job runs once on each of its threads, the caller among them, and
// Run returns only after all of them; the pool serves job after job.
#include "encoder/common/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace qorv::encoder {
namespace {

TEST(WorkerPool, RunsEachJobOnceOnEveryThreadAndWaitsForAll) {
  for (int threads : {1, 2, 5}) {
    WorkerPool pool(threads);
    ASSERT_EQ(pool.threads(), threads);
    for (int job = 0; job < 50; ++job) {
      std::mutex mutex;
      std::set<std::thread::id> ran_on;
      int runs = 0;
      std::vector<int> written(static_cast<std::size_t>(threads), 0);
      std::atomic<int> slot{0};
      pool.Run([&] {
        written[static_cast<std::size_t>(slot.fetch_add(1))] = job + 1;
        const std::lock_guard<std::mutex> lock(mutex);
        ran_on.insert(std::this_thread::get_id());
        ++runs;
      });
      EXPECT_EQ(runs, threads);
      EXPECT_EQ(static_cast<int>(ran_on.size()), threads);
      EXPECT_EQ(ran_on.count(std::this_thread::get_id()), 1u);
      for (int value : written) EXPECT_EQ(value, job + 1);  // every write seen after Run
    }
  }
}

}  // namespace
}  // namespace qorv::encoder

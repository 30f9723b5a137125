#include "imaging/parallel.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace fotelle {

namespace {

std::atomic<int> fixedWorkers{0};

}  // namespace

int WorkerCount() {
  if (const int fixed = fixedWorkers.load(); fixed > 0) return fixed;
  // Whoever runs many renders side by side gives each one thread.
  static const int named = qEnvironmentVariableIntValue("FOTELLE_THREADS");
  if (named > 0) return std::min(named, 64);
  // More threads than four buy little for a page of layers and cost a decode
  // buffer each.
  return std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
}

void SetWorkerCount(int count) {
  fixedWorkers.store(std::max(0, count));
}

void ParallelFor(int count, const std::function<void(int)>& task,
                 const std::function<void(int)>& progress) {
  if (count <= 0) return;
  std::atomic<int> next{0}, done{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex errorMutex;
  const auto work = [&](bool caller) {
    for (;;) {
      if (failed.load()) return;
      const int i = next.fetch_add(1);
      if (i >= count) return;
      try {
        task(i);
      } catch (...) {
        const std::lock_guard lock(errorMutex);
        if (!error) error = std::current_exception();
        failed.store(true);
      }
      const int ended = done.fetch_add(1) + 1;
      if (caller && progress && ended < count) progress(ended);
    }
  };
  // Told before any task starts: the helpers may end them all before the
  // calling thread takes its first.
  if (progress) progress(0);
  {
    std::vector<std::jthread> helpers;
    const int threads = std::min(WorkerCount(), count);
    for (int t = 1; t < threads; ++t) helpers.emplace_back([&] { work(false); });
    work(true);
  }  // the helpers are joined here
  if (error) std::rethrow_exception(error);
}

}  // namespace fotelle

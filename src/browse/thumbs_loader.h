#pragma once

#include "browse/thumb_item.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fotelle {

class ThumbsCache;

// The background loader of a browser: worker threads that produce the
// thumbnails of private copies of the items (the jobs) and hand the results
// back through a locked queue. It never touches the browser's lists; the
// browser applies the results on its own thread. Jobs are taken visible first:
// the lowest position at or after the first visible one, then the rest.
// Stopping is always: requestStop(), wait(), then destroy; the destructor does
// all three.
class TThumbsLoader {
 public:
  struct Job {
    TThumbEx item;     // inputs: the file facts; outputs: thumbnail and picture facts
    int position = 0;  // place in the browser's visible order
  };
  struct Result {
    size_t job = 0;
    TThumbEx item;
  };

  // `notify` is called from a worker thread after results arrive and when the
  // loader has finished; it must only signal (post an event, wake a waiter).
  TThumbsLoader(std::vector<Job> jobs, const TThumbsSettings& settings, ThumbsCache* cache,
                std::function<void()> notify);
  ~TThumbsLoader();
  TThumbsLoader(const TThumbsLoader&) = delete;
  TThumbsLoader& operator=(const TThumbsLoader&) = delete;

  void start(int threads);
  void requestStop();
  void wait();

  void setFirstVisible(int position);
  // The results produced since the last call, in the order they were finished.
  std::vector<Result> takeResults();
  // Blocks until results are waiting or the loader has finished (or the
  // timeout in milliseconds passes; negative waits without limit).
  void waitForResults(int timeoutMs);
  // All workers have ended (every job done, or stopped).
  bool finished() const { return finished_.load(); }
  // Every job was done (not stopped early).
  bool completed() const { return completed_.load(); }

 private:
  void run();
  bool takeJob(size_t& index);

  std::vector<Job> jobs_;
  std::vector<uint8_t> taken_;
  size_t jobsLeft_ = 0;
  TThumbsSettings settings_;
  ThumbsCache* cache_;
  std::function<void()> notify_;

  std::mutex mutex_;
  std::condition_variable resultsArrived_;
  std::vector<Result> results_;
  int firstVisible_ = 0;
  int running_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> completed_{false};
  std::vector<std::thread> workers_;
};

}  // namespace fotelle

/*
 * Produces thumbnails on a few worker threads. start() launches them; each takes jobs until none
 * is left or a stop is asked for, and puts the finished items in results_, from where
 * takeResults() collects them. mutex_ guards the job marks, the first visible position and the
 * results.
 */
#include "browse/thumbs_loader.h"

#include "browse/thumb_producer.h"

#include <algorithm>
#include <chrono>

namespace fotelle {

TThumbsLoader::TThumbsLoader(std::vector<Job> jobs, const TThumbsSettings& settings,
                             ThumbsCache* cache, std::function<void()> notify)
    : jobs_(std::move(jobs)),
      taken_(jobs_.size(), 0),
      jobsLeft_(jobs_.size()),
      settings_(settings),
      cache_(cache),
      notify_(std::move(notify)) {}

TThumbsLoader::~TThumbsLoader() {
  // Workers use this object's members, so they are joined before those go.
  requestStop();
  wait();
}

void TThumbsLoader::start(int threads) {
  threads = std::clamp(threads, 1, 8);
  {
    std::lock_guard lock(mutex_);
    // Set before any worker exists, or an early one could count down to zero and report the end
    // too soon.
    running_ = threads;
  }
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { run(); });
}

void TThumbsLoader::requestStop() {
  // A worker busy with a thumbnail still finishes and delivers it.
  stop_ = true;
}

void TThumbsLoader::wait() {
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  workers_.clear();
}

void TThumbsLoader::setFirstVisible(int position) {
  std::lock_guard lock(mutex_);
  firstVisible_ = position;
}

bool TThumbsLoader::takeJob(size_t& index) {
  std::lock_guard lock(mutex_);
  if (jobsLeft_ == 0) return false;
  // Jobs are in position order: the first free one at or after the first
  // visible position, else the first free one from the start.
  const auto from = std::lower_bound(jobs_.begin(), jobs_.end(), firstVisible_,
                                     [](const Job& job, int p) { return job.position < p; });
  // With positions 0 to 9 and first visible 6, jobs go 6 to 9, then 0 to 5.
  const size_t start = size_t(from - jobs_.begin());
  for (size_t pass = 0; pass < 2; ++pass) {
    const size_t begin = pass == 0 ? start : 0;
    const size_t end = pass == 0 ? jobs_.size() : start;
    for (size_t i = begin; i < end; ++i) {
      if (!taken_[i]) {
        taken_[i] = 1;
        --jobsLeft_;
        index = i;
        return true;
      }
    }
  }
  return false;
}

void TThumbsLoader::run() {
  size_t index = 0;
  while (!stop_ && takeJob(index)) {
    TThumbEx& work = jobs_[index].item;  // this worker's alone once taken
    ProduceThumb(work, settings_, cache_);
    {
      std::lock_guard lock(mutex_);
      results_.push_back({index, std::move(work)});
    }
    resultsArrived_.notify_all();
    // Runs on the worker thread with mutex_ released, so the callback may call takeResults().
    notify_();
  }
  bool last = false;
  {
    std::lock_guard lock(mutex_);
    last = --running_ == 0;
    if (last) {
      // A stop request counts as not completed even if no job was left.
      completed_ = jobsLeft_ == 0 && !stop_;
      finished_ = true;
    }
  }
  if (last) {
    resultsArrived_.notify_all();
    notify_();
  }
}

std::vector<TThumbsLoader::Result> TThumbsLoader::takeResults() {
  std::lock_guard lock(mutex_);
  return std::exchange(results_, {});
}

void TThumbsLoader::waitForResults(int timeoutMs) {
  std::unique_lock lock(mutex_);
  // The end counts as ready too, so nobody waits for results that cannot come.
  auto ready = [this] { return !results_.empty() || finished_.load(); };
  if (timeoutMs < 0) {
    resultsArrived_.wait(lock, ready);
  } else {
    resultsArrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
  }
}

}  // namespace fotelle

#pragma once

#include <functional>

namespace fotelle {

// How many threads one parallel step (decoding an open's pictures, refreshing
// the layers, flattening the page) uses: the processor's cores, at most four,
// the calling thread among them, or FOTELLE_THREADS when set. 1 runs
// everything on the calling thread.
int WorkerCount();
// Fixes the count for the whole process (tests compare one thread with
// several); 0 goes back to the cores.
void SetWorkerCount(int count);

// Runs task(i) for every i in [0, count), each index once, on up to
// WorkerCount() threads, the calling thread among them, and returns when all
// have ended. Indexes are handed out in order. `progress(done)`, when given,
// runs on the calling thread only: with 0 before any task starts, then after
// each task that thread ends, with the number of tasks ended so far while some
// remain (for a progress bar). The first exception a task throws
// is rethrown here once every thread has stopped; no new index starts after it.
void ParallelFor(int count, const std::function<void(int)>& task,
                 const std::function<void(int)>& progress = {});

}  // namespace fotelle

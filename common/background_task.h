// Work done on a thread of its own, one job at a time.
//
// A compiler reads a listing and writes a compiled listing in blocks of a
// megabyte or so, and building the records from a block takes about as long
// as the system takes to copy the blocks in and out. With the copies made on
// a second thread (the next block read, the last one written), a run takes
// about the longest of these instead of their sum.
//
// One job is in hand at a time: start() waits for the one before. A job and
// its caller share nothing while it runs but what the caller leaves alone
// until finish() (or the next start()) returns; errors are not raised on
// the thread: a job keeps its error number where its caller reads it after
// finish().
//
// The thread blocks every signal, so that a signal sent to the process
// reaches the thread that handles it (and a write past a file-size limit
// fails with EFBIG instead of raising SIGXFSZ).
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ruk {

class BackgroundTask {
 public:
  // Starts the thread, where the process may run on two processors or more
  // (on one, a thread would only add its switches). Without a thread, or
  // where the system cannot start one, start() runs each job itself, on the
  // caller's thread: the same in every way but the overlap.
  BackgroundTask();
  // Waits for the job in hand, then ends the thread.
  ~BackgroundTask();
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  // Waits for the job in hand, then hands `job` to the thread. A job does
  // not throw.
  void start(std::function<void()> job);
  // Waits for the job in hand, if any.
  void finish();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;  // the job in hand, while `busy_`
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: started once the members above are set; may not run
};

}  // namespace ruk

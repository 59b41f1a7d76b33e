#include "background_task.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <system_error>
#include <utility>

namespace ruk {

namespace {

// The processors this process may run on, as far as the system tells.
unsigned usable_processors() {
#ifdef CPU_COUNT
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  return std::thread::hardware_concurrency();
}

}  // namespace

BackgroundTask::BackgroundTask() {
  if (usable_processors() < 2) return;
  // The thread inherits the signal mask of the one that starts it: every
  // signal is blocked for the start, and the caller's mask put back.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No thread: start() runs each job itself (see the constructor's
    // contract); nothing is lost but the overlap.
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

BackgroundTask::~BackgroundTask() {
  if (!thread_.joinable()) return;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundTask::start(std::function<void()> job) {
  if (!thread_.joinable()) {
    job();
    return;
  }
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    job_ = std::move(job);
    busy_ = true;
  }
  changed_.notify_all();
}

void BackgroundTask::finish() {
  if (!thread_.joinable()) return;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
}

void BackgroundTask::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    if (!busy_) return;
    // The job runs unlocked, so that the caller can wait for it meanwhile.
    lock.unlock();
    job_();
    lock.lock();
    job_ = nullptr;
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace ruk

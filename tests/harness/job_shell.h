// Running a program in the pseudo-terminal under job control
// (job_shell.cpp), so that it can be suspended and brought back.
#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>

#include "pty_session.h"

namespace ruk::pty {

// The same program, as the foreground job of a job-control shell. The
// session's pid() is then the shell's: signal(SIGUSR1) brings a stopped job
// back (as `fg` does), signal(SIGUSR2) brings it back and suspends it at
// once, and job_pid() names the program itself.
inline Options under_job_control(Options o) {
  o.argv.insert(o.argv.begin(), RUK_JOB_SHELL_PATH);
  return o;
}

// The job the shell of `s` runs; 0 while it has none.
inline pid_t job_pid(const PtySession& s) {
  const std::string task = std::to_string(s.pid());
  std::ifstream children("/proc/" + task + "/task/" + task + "/children");
  pid_t pid = 0;
  children >> pid;
  return pid;
}

// The process state letter from /proc ('T' stopped, 'S' sleeping ...).
inline char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t paren = line.rfind(')');
  return paren == std::string::npos || paren + 2 >= line.size() ? '?' : line[paren + 2];
}

}  // namespace ruk::pty

// A shell's job control and nothing else, for the suspend tests:
//   job_shell PROGRAM [ARGS...]
// runs PROGRAM as a foreground job in a process group of its own on the
// terminal (standard input), as an interactive shell does, so that Ctrl-Z
// and SIGTSTP can stop it. When the job stops, the shell takes the terminal
// back (its modes untouched, so the test sees what the program left),
// writes "[stopped]" over the screen, and waits for SIGUSR1; then, like
// `fg`, it gives the job the terminal again and sends it SIGCONT. SIGUSR2
// does the same and then sends SIGTSTP at once, as Ctrl-Z straight after
// `fg` would (a stop signal sent to a stopped job is lost when it goes on,
// so this is how a test suspends a job it holds still). It ends as the job
// ends: with its exit status, or by its signal.
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

volatile sig_atomic_t g_go_on = 0;

void on_go_on(int sig) {
  g_go_on = sig == SIGUSR2 ? 2 : 1;
}

void give_terminal(pid_t pgrp) {
  // A shell hands the terminal over while it may be in the background.
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(STDIN_FILENO, pgrp);
  signal(SIGTTOU, SIG_DFL);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: job_shell PROGRAM [ARGS...]\n");
    return 2;
  }
  struct sigaction go_on {};
  go_on.sa_handler = on_go_on;
  sigaction(SIGUSR1, &go_on, nullptr);
  sigaction(SIGUSR2, &go_on, nullptr);
  sigset_t usr, before;
  sigemptyset(&usr);
  sigaddset(&usr, SIGUSR1);
  sigaddset(&usr, SIGUSR2);
  sigprocmask(SIG_BLOCK, &usr, &before);

  const pid_t job = fork();
  if (job < 0) return 2;
  if (job == 0) {
    setpgid(0, 0);
    give_terminal(getpid());
    sigprocmask(SIG_SETMASK, &before, nullptr);
    signal(SIGUSR1, SIG_DFL);
    signal(SIGUSR2, SIG_DFL);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  setpgid(job, job);
  give_terminal(job);
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) return 2;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
      signal(WTERMSIG(status), SIG_DFL);
      raise(WTERMSIG(status));
      return 128 + WTERMSIG(status);
    }
    if (WIFSTOPPED(status)) {
      give_terminal(getpgrp());
      const char note[] = "\r\n[stopped]\r\n";
      [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, note, sizeof note - 1);
      while (!g_go_on) sigsuspend(&before);
      const bool suspend_at_once = g_go_on == 2;
      g_go_on = 0;
      give_terminal(job);
      kill(-job, SIGCONT);
      if (suspend_at_once) kill(-job, SIGTSTP);
    }
  }
}

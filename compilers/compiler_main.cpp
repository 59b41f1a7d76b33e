#include "compiler_main.h"

#include <unistd.h>

#include <exception>
#include <new>

#include "compiler_options.h"
#include "failure.h"
#include "failure_words.h"
#include "fd_write.h"
#include "signal_end.h"
#include "standard_descriptors.h"
#include "terminal_console.h"

namespace ruk {

std::vector<std::string> arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void show_usage(Console& console, TextOutput& plain, const UsageText& usage,
                std::optional<int> error) {
  if (console.has_terminal()) {
    draw_usage(console.screen(), usage, error);
    console.present();
  } else {
    plain.write(usage_plain_text(usage, error));
  }
}

void report_failure(Console* console, const UsageText& usage, int number) {
  if (console != nullptr && console->has_terminal()) {
    draw_usage(console->screen(), usage, number);
  } else {
    (void)write_all(STDERR_FILENO, usage_plain_text(usage, number));
  }
}

int compiler_main(int argc, char** argv, const CompilerAbout& about, const UsageText& usage,
                  const CompilerRun& run) {
  if (!make_standard_descriptors_valid()) return 2;
  const std::vector<std::string> args = arguments(argc, argv);
  if (const std::optional<EarlyAnswer> answer = answer_before_run(about, args)) {
    // A help or version text that cannot be written is a failure too; a
    // complaint on standard error has nowhere else to go.
    const bool written = write_answer(about.name, answer->out);
    (void)write_all(STDERR_FILENO, answer->err);
    return written ? answer->status : 2;
  }
  std::optional<TerminalConsole> console;
  FdOutput out(STDOUT_FILENO);
  int status = 2;
  std::optional<std::string> words;  // the failure in words, once the terminal is back
  const auto failed = [&](int number, const std::string& subject) {
    report_failure(console ? &*console : nullptr, usage, number);
    words = failure_line(about.name, subject, number);
  };
  try {
    // --check only prints its report: the terminal is left as it is.
    CompilerOptions options;
    (void)take_compiler_options(args, options);
    TerminalConsole::Options console_options;
    console_options.use_terminal = !options.check;
    console.emplace(console_options);
    status = run(*console, args, out);
  } catch (const Failure& f) {
    failed(f.number(), f.subject());
  } catch (const std::bad_alloc&) {
    failed(failure::kOutOfMemory, "");
  } catch (const Interrupted& i) {
    if (console) console->restore();
    end_by_signal(i.signal_number());
  } catch (const std::exception&) {
    // A fault of the program itself, not of what it was given: still the
    // usage screen with a number, and the terminal restored.
    failed(failure::kInternalError, "");
  }
  if (console) console->restore();
  // Best effort, as for the usage text: status 2 tells a script of the
  // failure even when standard error cannot be written.
  if (words) (void)write_all(STDERR_FILENO, *words);
  return status;
}

}  // namespace ruk

// The viewer `ruk`: on an interactive terminal, or as a door of a BBS
// package (--door FILE). This is the program's single failure handler.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "command_line.h"
#include "dropfile.h"
#include "error_handler.h"
#include "failure.h"
#include "fd_write.h"
#include "printer.h"
#include "signal_end.h"
#include "terminal_console.h"
#include "viewer.h"

namespace {

constexpr int kFailureStatus = 2;

// Best effort: a diagnostic on standard error has nowhere else to go when
// the write fails.
void report(std::string_view text) {
  (void)ruk::write_all(STDERR_FILENO, text);
}

// The error handler's message on the screen, left visible after the
// terminal is restored; without a console, on standard error.
int end_with_error(std::optional<ruk::TerminalConsole>& console, int number) {
  const std::string line = number == ruk::failure::kDeviceFault
                               ? "Error: Printer Not Ready"
                               : "Error " + std::to_string(number) + " Please notify author";
  if (!console) {
    report("ruk: " + line + "\n");
    return kFailureStatus;
  }
  try {
    ruk::viewer::show_error(console->screen(), number);
    console->restore();
  } catch (const std::exception& e) {
    console->restore();
    report("ruk: " + line + " (the terminal failed too: " + e.what() + ")\n");
  }
  return kFailureStatus;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = ruk::viewer::parse_command_line(argc, argv);
  if (const auto* end = std::get_if<ruk::viewer::CommandLineEnd>(&parsed)) {
    if (end->status == 0) {
      if (!ruk::write_all(STDOUT_FILENO, end->text)) return kFailureStatus;
    } else {
      report(end->text);
    }
    return end->status;
  }
  // A printer pipe whose reader went away is a printer failure (EPIPE), not
  // the end of the program with the terminal left raw; in door mode a
  // caller gone away is seen as EPIPE too.
  std::signal(SIGPIPE, SIG_IGN);
  const auto& line = std::get<ruk::viewer::CommandLine>(parsed);
  std::optional<ruk::TerminalConsole> console;
  try {
    if (line.door()) {
      // Read where the BBS started the door, before --dir moves away.
      (void)ruk::viewer::read_dropfile(*line.door_file);
      report("ruk: door mode is not available in this build\n");
      return kFailureStatus;
    }
    if (line.directory && ::chdir(line.directory->c_str()) != 0) {
      report("ruk: " + *line.directory + ": cannot change to it: " + std::strerror(errno) + "\n");
      return kFailureStatus;
    }
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
      report("ruk: needs an interactive terminal on standard input and output\n");
      return kFailureStatus;
    }
    console.emplace(
        ruk::TerminalConsole::Options{.require_full_size = true, .charset = line.charset});
    ruk::Printer printer;
    const int status = ruk::viewer::run_viewer(*console, printer);
    console->restore();
    // Below the message the restored terminal keeps: how to get past it.
    if (status == ruk::viewer::kNoAreasStatus)
      report("ruk: name the areas with rukarea, for example: rukarea set 1 Games\n");
    return status;
  } catch (const ruk::viewer::DropfileError& e) {
    report("ruk: " + std::string(e.what()) + "\n");
    return kFailureStatus;
  } catch (const ruk::Failure& f) {
    return end_with_error(console, f.number());
  } catch (const ruk::LeaveRequested&) {
    // Esc on the enlarge notice: the end that Esc in the picker makes.
    console->screen().color(ruk::colour::kBrightWhite, ruk::colour::kBlack);
    console->screen().cls();
    console->restore();
    return 0;
  } catch (const ruk::Interrupted& i) {
    if (console) console->restore();
    ruk::end_by_signal(i.signal_number());
  } catch (const std::bad_alloc&) {
    return end_with_error(console, ruk::failure::kOutOfMemory);
  } catch (const std::exception&) {
    return end_with_error(console, ruk::failure::kInternalError);
  }
}

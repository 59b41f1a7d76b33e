// The viewer `ruk`: on an interactive terminal, or as a door of a BBS
// package (--door FILE). This is the program's single failure handler.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "caller_session.h"
#include "command_line.h"
#include "door_console.h"
#include "door_session.h"
#include "download.h"
#include "dropfile.h"
#include "error_handler.h"
#include "failure.h"
#include "failure_words.h"
#include "fd_write.h"
#include "printer.h"
#include "session_end.h"
#include "signal_end.h"
#include "standard_descriptors.h"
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
// terminal (or the caller's terminal) is restored, then the failure in words
// on standard error (on a terminal below the message, where the cursor was
// left); without a console, only the words.
int end_with_error(std::optional<ruk::TerminalConsole>& console,
                   std::optional<ruk::viewer::DoorConsole>& door, int number,
                   const std::string& subject = {}) {
  const std::string words = ruk::failure_line("ruk", subject, number);
  if (!console && !door) {
    report(words);
    return kFailureStatus;
  }
  const auto restore = [&] {
    if (console) console->restore();
    if (door) door->restore();
  };
  try {
    ruk::viewer::show_error(console ? console->screen() : door->screen(), number);
    restore();
    report(words);
  } catch (const std::exception& e) {
    restore();
    report(words);
    report(std::string("ruk: the terminal failed too: ") + e.what() + "\n");
  }
  return kFailureStatus;
}

}  // namespace

int main(int argc, char** argv) {
  if (!ruk::make_standard_descriptors_valid()) return kFailureStatus;
  const auto parsed = ruk::viewer::parse_command_line(argc, argv);
  if (const auto* end = std::get_if<ruk::viewer::CommandLineEnd>(&parsed)) {
    if (end->status == 0) {
      if (!ruk::write_answer("ruk", end->text)) return kFailureStatus;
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
  std::optional<ruk::viewer::DoorConsole> door;
  // The caller's stored state; ended on every way out of a door session.
  std::optional<ruk::viewer::CallerSession> session;
  const auto end_session = [&] {
    if (session) session->end();
  };
  try {
    // The dropfile is read where the BBS started the door, before --dir
    // moves away.
    std::optional<ruk::viewer::Dropfile> dropfile;
    if (line.door()) dropfile = ruk::viewer::read_dropfile(*line.door_file);
    if (line.directory && ::chdir(line.directory->c_str()) != 0) {
      report("ruk: " + *line.directory + ": cannot change to it: " + std::strerror(errno) + "\n");
      return kFailureStatus;
    }
    if (dropfile) {
      const auto options = ruk::viewer::door_console_options(line, *dropfile);
      if (!dropfile->ansi) {
        ruk::viewer::tell_ansi_needed(options);
        return 0;
      }
      door.emplace(options);
      if (dropfile->minutes_left == 0) {
        throw ruk::viewer::SessionEnd(ruk::viewer::SessionEnd::Cause::kTimeUp);
      }
      session.emplace(*dropfile, ruk::viewer::session_config(), std::time(nullptr));
      ruk::Printer printer = ruk::Printer::named_by_setting();
      const ruk::viewer::DoorCaller caller{&*door, dropfile->user_name, &*session};
      const int status = ruk::viewer::run_viewer(*door, printer, &caller,
                                                 dropfile->baud > 0 ? dropfile->baud : 19200);
      end_session();
      door->restore();
      return status;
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
  } catch (const ruk::viewer::SessionEnd& e) {
    // The caller went away (quietly), or the time or idle limit ran out.
    end_session();
    if (door) {
      if (e.cause() == ruk::viewer::SessionEnd::Cause::kCarrierLost) {
        door->abandon();
      } else {
        door->restore(ruk::viewer::goodbye_line(e.cause()));
      }
    }
    return 0;
  } catch (const ruk::Failure& f) {
    end_session();
    return end_with_error(console, door, f.number(), f.subject());
  } catch (const ruk::LeaveRequested&) {
    // Esc on the enlarge notice: the end that Esc in the picker makes.
    console->screen().color(ruk::colour::kBrightWhite, ruk::colour::kBlack);
    console->screen().cls();
    console->restore();
    return 0;
  } catch (const ruk::Interrupted& i) {
    end_session();
    if (console) console->restore();
    if (door) {
      // A hang-up in a wait outside the console (the printer's) is carrier
      // loss all the same.
      if (i.signal_number() == SIGHUP) {
        door->abandon();
        return 0;
      }
      door->restore();
    }
    ruk::end_by_signal(i.signal_number());
  } catch (const std::bad_alloc&) {
    return end_with_error(console, door, ruk::failure::kOutOfMemory);
  } catch (const std::exception&) {
    return end_with_error(console, door, ruk::failure::kInternalError);
  }
}

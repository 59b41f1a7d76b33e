// rukarea: names the areas of a board's area list and sets their header
// lines. This is the program's single failure handler.
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <variant>

#include "command_line.h"
#include "commands.h"
#include "failure.h"
#include "fd_write.h"
#include "standard_descriptors.h"

namespace {

constexpr int kFailureStatus = 2;

// Best effort: a diagnostic on standard error has nowhere else to go when
// the write fails.
void report(std::string_view text) {
  (void)ruk::write_all(STDERR_FILENO, text);
}

int run(const ruk::area::Command& command) {
  if (!command.directory.empty() && ::chdir(command.directory.c_str()) != 0)
    ruk::fail_errno(errno, "work in " + command.directory);
  // A change is said before the list is replaced: an answer that cannot be
  // written leaves the list as it was, so the status tells whether it
  // changed.
  const auto say = [](std::string_view answer) {
    if (!ruk::write_all(STDOUT_FILENO, answer))
      ruk::fail_errno(errno, "write the answer (nothing was changed)");
  };
  const ruk::area::CommandOutput output =
      ruk::area::run_command(command, ruk::area::terminal_charset(), say);
  say(output.out);
  report(output.notes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!ruk::make_standard_descriptors_valid()) return kFailureStatus;
  std::setlocale(LC_ALL, "");
  try {
    const auto parsed = ruk::area::read_command_line(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    return run(std::get<ruk::area::Command>(parsed));
  } catch (const ruk::Failure& f) {
    report(std::string("rukarea: ") + f.what() + "\n");
  } catch (const std::bad_alloc&) {
    report("rukarea: out of memory\n");
  } catch (const std::exception& e) {
    report(std::string("rukarea: internal error: ") + e.what() + "\n");
  }
  return kFailureStatus;
}

#include "tool_main.h"

#include <unistd.h>

#include <clocale>
#include <exception>
#include <new>
#include <string>

#include "failure.h"
#include "failure_words.h"
#include "fd_write.h"
#include "standard_descriptors.h"

namespace ruk {

namespace {

// Best effort: a diagnostic on standard error has nowhere else to go when
// the write fails.
void report(std::string_view text) {
  (void)write_all(STDERR_FILENO, text);
}

}  // namespace

int tool_main(std::string_view program, const std::function<int()>& body) {
  if (!make_standard_descriptors_valid()) return kToolFailureStatus;
  std::setlocale(LC_ALL, "");
  const std::string name(program);
  try {
    return body();
  } catch (const Failure& f) {
    report(failure_line(name, f.subject(), f.number()));
  } catch (const std::bad_alloc&) {
    report(name + ": out of memory\n");
  } catch (const std::exception& e) {
    report(name + ": internal error: " + e.what() + "\n");
  }
  return kToolFailureStatus;
}

}  // namespace ruk

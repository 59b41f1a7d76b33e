/*
 * Builds the line a user reads from a failure number. failure_line joins the program and the
 * subject and asks failure_words for the wording, which comes from a fixed table searched from the
 * top.
 */
#include "failure_words.h"

#include <array>

#include "failure.h"

namespace ruk {

namespace {

struct Words {
  int number;
  std::string_view words;
};

// The array's length is deduced from its entries, so a new failure number needs only a new line
// here. The words are string literals, which is why failure_words can return a view that nobody
// has to own.
constexpr std::array kTable{
    Words{failure::kIllegalFunctionCall, "illegal function call"},
    Words{failure::kOverflow, "number too large"},
    Words{failure::kOutOfMemory, "out of memory"},
    Words{failure::kDeviceTimeout, "printer timed out"},
    Words{failure::kDeviceFault, "printer not ready"},
    Words{failure::kOutOfPaper, "printer out of paper"},
    Words{failure::kInternalError, "internal error"},
    Words{failure::kBadFileNameOrNumber, "bad file name or number"},
    Words{failure::kFileNotFound, "file not found"},
    Words{failure::kDeviceIoError, "device I/O error"},
    Words{failure::kDiskFull, "disk full"},
    Words{failure::kBadRecordNumber, "bad record number"},
    Words{failure::kBadFileName, "bad file name"},
    Words{failure::kTooManyFiles, "too many open files"},
    Words{failure::kDeviceUnavailable, "device unavailable"},
    Words{failure::kPermissionDenied, "permission denied"},
    Words{failure::kDiskNotReady, "disk not ready"},
    Words{failure::kDiskMediaError, "disk media error"},
    Words{failure::kPathFileAccessError, "path/file access error"},
    Words{failure::kPathNotFound, "path not found"},
};

}  // namespace

std::string_view failure_words(int number) {
  for (const Words& w : kTable)
    if (w.number == number) return w.words;
  return "unexpected failure";
}

std::string failure_line(std::string_view program, std::string_view subject, int number) {
  std::string line(program);
  line += ": ";
  if (!subject.empty()) line.append(subject).append(": ");
  line.append(failure_words(number));
  // The number is printed even when the table lacks it: "rukms" with no subject and number 99
  // gives "rukms: unexpected failure (error 99)".
  line += " (error " + std::to_string(number) + ")\n";
  return line;
}

}  // namespace ruk

// Run-time failures, identified by number.
//
// Every program has exactly one handler (in main) that catches `Failure`,
// restores the terminal and reports the number in the program's own way, and
// then one line in words on standard error (failure_words.h). Nothing below
// main catches a Failure to carry on; nothing below main exits.
#pragma once

#include <stdexcept>
#include <string>

namespace ruk {

// Failure numbers the programs can meet.
namespace failure {
inline constexpr int kIllegalFunctionCall = 5;  // a console call out of range
inline constexpr int kOverflow = 6;             // a number too large for its use
inline constexpr int kOutOfMemory = 7;
inline constexpr int kDeviceTimeout = 24;  // printer
inline constexpr int kDeviceFault = 25;    // printer not ready
inline constexpr int kOutOfPaper = 27;     // printer
inline constexpr int kInternalError = 51;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace failure

// `what` tells the operation for a developer ("open Dir1a: Permission
// denied"); `subject` is what the user named or sees: the file concerned
// ("Dir1a") or the value ("area number 99999"), empty when there is none.
class Failure : public std::runtime_error {
 public:
  Failure(int number, const std::string& what, std::string subject = {});
  int number() const { return number_; }
  const std::string& subject() const { return subject_; }

 private:
  int number_;
  std::string subject_;
};

// Thrown by the console when a termination signal (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) has arrived; main restores the terminal and ends by that signal.
class Interrupted : public std::exception {
 public:
  explicit Interrupted(int signal_number) : signal_(signal_number) {}
  int signal_number() const { return signal_; }
  const char* what() const noexcept override { return "interrupted by a signal"; }

 private:
  int signal_;
};

// Thrown by the console when the user pressed Esc on the notice that asks
// for a larger terminal, which promises that Esc leaves: main restores the
// terminal and ends the program as a normal leaving does.
class LeaveRequested : public std::exception {
 public:
  const char* what() const noexcept override { return "left at the enlarge notice"; }
};

// The one place where operating-system errors become failure numbers.
int failure_number_for_errno(int err);

[[noreturn]] void fail(int number, const std::string& what, const std::string& subject = {});
// Raises the failure for `err` (an errno value); `what` names the operation,
// `subject` the file or value concerned.
[[noreturn]] void fail_errno(int err, const std::string& what, const std::string& subject = {});

}  // namespace ruk

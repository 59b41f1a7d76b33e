// The sysop's check of an uploaded file ([uploads] check in rukanda.ini):
// a virus scanner or a script, run on the file before it enters the area.
//
// Its words are the argument list, the placeholders put in: {file} the
// file's path, {name} its name, {size} its bytes, {area} the area's
// number, {caller} the caller's name. Each value becomes part of one
// argument, whatever it holds: no shell ever reads it. The program gets
// /dev/null as its input, output and error (nothing of it reaches the
// caller) and no other descriptor of the door's.
//
// Its answer: exit status 0 takes the file, 1 refuses it into the
// quarantine; any other status, an end by a signal, no answer within the
// time limit (the program is then ended: SIGTERM, then SIGKILL, reaped)
// or a program that cannot be started holds the file in the quarantine
// too, and the reason goes to the log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ruk::upload {

/// What the placeholders stand for.
struct CheckSubject {
  std::string file;  // the path the program reads the file by
  std::string name;  // the name it gets in the area
  std::int64_t bytes = 0;
  long area = 0;
  std::string caller;
};

enum class CheckAnswer {
  kTaken,    // exit status 0
  kRefused,  // exit status 1
  kHeld,     // anything else: the sysop looks at it
};

struct CheckResult {
  CheckAnswer answer = CheckAnswer::kHeld;
  /// For the log: "exit status 0", "exit status 3", "ended by signal 11",
  /// "no answer within 60 s", "could not be started: ...".
  std::string detail;
};

/// `words` with every placeholder replaced by its value from `subject`.
std::vector<std::string> check_arguments(const std::vector<std::string>& words,
                                         const CheckSubject& subject);

/// Runs the check `words` (UploadSettings::check, not empty) on `subject`,
/// waiting at most `seconds` for its answer. Never throws for anything
/// the program does.
CheckResult run_check(const std::vector<std::string>& words, const CheckSubject& subject,
                      double seconds);

}  // namespace ruk::upload

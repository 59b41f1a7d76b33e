/*
 * Fills the subject's values into the check program's words, runs the program as a child process
 * and turns the way it ended into an answer. run_check() drives this: check_arguments() builds the
 * argument list, ChildProcess waits up to the limit, and answer_of() reads the status. A Failure
 * thrown on the way becomes a held answer as well, so exit status 0 is the one outcome that lets a
 * file through.
 */
#include "upload_check.h"

#include "child_process.h"
#include "failure.h"

namespace ruk::upload {

namespace {

CheckResult answer_of(const ChildProcess::Status& status) {
  if (status.exited && status.code == 0) return {CheckAnswer::kTaken, "exit status 0"};
  if (status.exited && status.code == 1) return {CheckAnswer::kRefused, "exit status 1"};
  if (status.exited) return {CheckAnswer::kHeld, "exit status " + std::to_string(status.code)};
  return {CheckAnswer::kHeld, "ended by signal " + std::to_string(status.signal)};
}

// Whole seconds are told in seconds and fractions in milliseconds: 60.0 gives "60 s", 0.25 gives
// "250 ms".
std::string seconds_text(double seconds) {
  const long whole = static_cast<long>(seconds);
  if (whole == seconds) return std::to_string(whole) + " s";
  return std::to_string(static_cast<long>(seconds * 1000)) + " ms";
}

}  // namespace

std::vector<std::string> check_arguments(const std::vector<std::string>& words,
                                         const CheckSubject& subject) {
  const struct {
    std::string_view placeholder;
    std::string value;
  } values[] = {{"{file}", subject.file},
                {"{name}", subject.name},
                {"{size}", std::to_string(subject.bytes)},
                {"{area}", std::to_string(subject.area)},
                {"{caller}", subject.caller}};
  // One pass from left to right: a value that itself reads "{name}" (a
  // caller's name can) is put in as it is, never replaced again.
  std::vector<std::string> out;
  for (const std::string& word : words) {
    std::string w;
    for (std::size_t at = 0; at < word.size();) {
      bool replaced = false;
      // compare() clips its count at the word's end, so a cut-off "{fil" matches nothing. It is
      // copied character by character, as is an unknown placeholder.
      for (const auto& v : values)
        if (word.compare(at, v.placeholder.size(), v.placeholder) == 0) {
          w += v.value;
          at += v.placeholder.size();
          replaced = true;
          break;
        }
      if (!replaced) w += word[at++];
    }
    out.push_back(std::move(w));
  }
  return out;
}

CheckResult run_check(const std::vector<std::string>& words, const CheckSubject& subject,
                      double seconds) {
  try {
    ChildProcess check(check_arguments(words, subject), kNullDevice, kNullDevice, kNullDevice,
                       "the upload check");
    // The status is read only when wait_for() returns true; otherwise the program is ended before
    // the held answer goes back.
    if (check.wait_for(seconds)) return answer_of(check.status());
    check.end();
    return {CheckAnswer::kHeld, "no answer within " + seconds_text(seconds)};
  } catch (const Failure& e) {
    // The file waits in the quarantine for the sysop, who reads why here.
    return {CheckAnswer::kHeld, std::string("could not be started: ") + e.what()};
  }
}

}  // namespace ruk::upload

// Failures in words: the one table from failure numbers to the words a user
// reads, and the line every program writes on standard error once its
// terminal is restored (or straight away without one), such as
//
//   rukms: Dir1a: permission denied (error 70)
#pragma once

#include <string>
#include <string_view>

namespace ruk {

// The words for a failure number, lower case: "permission denied". A number
// missing from the table reads "unexpected failure".
std::string_view failure_words(int number);

// "<program>: <subject>: <words> (error <number>)" and a line feed; without a
// subject "<program>: <words> (error <number>)".
std::string failure_line(std::string_view program, std::string_view subject, int number);

}  // namespace ruk

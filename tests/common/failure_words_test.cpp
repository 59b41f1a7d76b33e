// The line every program writes on standard error for a failure.
#include "failure_words.h"

#include <gtest/gtest.h>

#include "failure.h"

namespace {

TEST(FailureWords, TheLineNamesProgramSubjectWordsAndNumber) {
  struct Case {
    const char* program;
    const char* subject;
    int number;
    const char* line;
  };
  // An empty subject takes its own colon and space away with it, so "ruk" with "" gives "ruk: out
  // of memory (error 7)". A number with no words of its own, such as 999, reads "unexpected
  // failure" but still shows the number.
  const Case cases[] = {
      {"rukms", "Dir1a", ruk::failure::kPermissionDenied,
       "rukms: Dir1a: permission denied (error 70)\n"},
      {"rukdor", "GAMES.TXT", ruk::failure::kFileNotFound,
       "rukdor: GAMES.TXT: file not found (error 53)\n"},
      {"ruk", "", ruk::failure::kOutOfMemory, "ruk: out of memory (error 7)\n"},
      {"ruk", "x", 999, "ruk: x: unexpected failure (error 999)\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ruk::failure_line(c.program, c.subject, c.number), c.line) << c.line;
}

}  // namespace

// Command-tail splitting and the numbers read from words and size columns.
#include "command_line.h"

#include <gtest/gtest.h>

#include "failure.h"
#include "number_text.h"

namespace ruk {
namespace {

// `args` are the arguments as the program receives them, `words` what is left after joining and
// splitting them.
struct WordsCase {
  std::vector<std::string> args;
  std::vector<std::string> words;
};

TEST(CommandWords, FollowTheBlankRules) {
  const WordsCase cases[] = {
      {{}, {}},
      {{"   "}, {}},
      {{"", "  "}, {}},
      {{"MASTER.LST", "1", "/L", "/A"}, {"MASTER.LST", "1", "/L", "/A"}},
      {{"  master.lst", "1"}, {"master.lst", "1"}},
      // Two blanks in a row give an empty word: the 1 becomes word 3.
      {{"MASTER.LST  1 /L"}, {"MASTER.LST", "", "1", "/L"}},
      {{"MASTER.LST", "", "1"}, {"MASTER.LST", "", "1"}},
      {{"A "}, {"A", ""}},
      {{"1 2 3 4 5 6 7 8 9 10 11 12"}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
  };
  for (const WordsCase& c : cases) {
    // The arguments are first joined with blanks into one tail and then split again, so an empty
    // argument and a doubled blank give the same empty word. Leading blanks are dropped, a
    // trailing one leaves an empty last word, and words after the tenth are lost.
    const std::string tail = command_tail(c.args);
    EXPECT_EQ(command_words(tail), c.words) << "tail [" << tail << "]";
  }
}

TEST(CommandWords, WordPastTheLastIsEmptyAndCapitalsFoldOnlyAToZ) {
  const std::vector<std::string> words = command_words("a b");
  // word() counts from 0, so index 2 is the first one past the end.
  EXPECT_EQ(word(words, 1), "b");
  EXPECT_EQ(word(words, 2), "");
  EXPECT_EQ(upper_case("dir5.lst /a \xE4z{"), "DIR5.LST /A \xE4Z{");
}

TEST(NumberText, LeadingNumberSkipsLeadingBlanksAndStopsAtTheFirstOtherCharacter) {
  const std::pair<const char*, double> cases[] = {
      {" 219", 219},
      {"1307", 1307},
      {"", 0},
      {"    ", 0},
      {"k", 0},
      {"-5", -5},
      {"+7", 7},
      {"1.5", 1.5},
      {".5", 0.5},
      {"325,224", 325},
      {"1 2", 1},
      {"12a", 12},
      {" 3660705", 3660705},
      {"--1", 0},
  };
  // Text with no number at its start gives 0 and no failure, so a caller cannot tell "k" from a
  // real 0. A comma ends the number: "325,224" reads as 325.
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(leading_number(text), value) << text;
}

TEST(NumberText, DownloadFactorRoundsDownAndSaturates) {
  // Rounding goes towards minus infinity, so -1.5 becomes -2 and not -1. Values beyond the signed
  // 16-bit range stop at its ends: 99999 gives 32767.
  const std::pair<double, int> cases[] = {{219, 219},       {1.9, 1},         {-1.5, -2},
                                          {32767, 32767},   {32768, 32767},   {99999, 32767},
                                          {-32768, -32768}, {-40000, -32768}, {0, 0}};
  for (const auto& [kb, dl] : cases) EXPECT_EQ(download_factor(kb), dl) << kb;
}

TEST(NumberText, AreaNumberIsAPlainWholeNumberFromOneTo32767) {
  // Words that are not plain digits, or that amount to zero, raise 63; digits above 32767 raise 6.
  // The last case is too long for a 64-bit integer and must still give 6.
  const struct {
    const char* word;
    long number;  // the area, when taken
    int failure;  // else the failure raised
  } cases[] = {
      {"1", 1, 0},     {"32767", 32767, 0},  {"007", 7, 0},
      {"0", 0, 63},    {"00", 0, 63},        {"-1", 0, 63},
      {"", 0, 63},     {"abc", 0, 63},       {"9x", 0, 63},
      {"1e9", 0, 63},  {"2.5", 0, 63},       {"+3", 0, 63},
      {"32768", 0, 6}, {"2147483647", 0, 6}, {"99999999999999999999", 0, 6},
  };
  for (const auto& c : cases) {
    try {
      EXPECT_EQ(area_number(c.word), c.number) << c.word;
      // Reached only when nothing was thrown, so a word that should have been refused cannot pass
      // unnoticed.
      EXPECT_EQ(c.failure, 0) << c.word << " was taken";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number(), c.failure) << c.word;
    }
  }
}

}  // namespace
}  // namespace ruk

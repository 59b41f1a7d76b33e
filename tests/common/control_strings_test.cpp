// Terminal control strings are taken out whole: nothing of their insides is
// left to pass for text, and the text around them stays.
#include "control_strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// `text` with every control string removed, as a cleaner does it.
std::string without_control_strings(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ruk::kEscape) {
      i += ruk::control_string_length(text.substr(i));
    } else {
      out += text[i++];
    }
  }
  return out;
}

TEST(ControlStrings, EachKindGoesWholeAndTheTextAroundItStays) {
  struct Case {
    const char* what;
    std::string text;
    std::string left;
  };
  const Case cases[] = {
      {"OSC window title ended by BEL", "a\x1b]0;pwned\x07z", "az"},
      {"OSC ended by ESC \\", "a\x1b]2;title\x1b\\z", "az"},
      {"OSC 8 hyperlink", "a\x1b]8;;http://x/\x1b\\link\x1b]8;;\x1b\\z", "alinkz"},
      {"DCS query", "a\x1bP+q544e\x1b\\z", "az"},
      {"APC", "a\x1b_payload\x1b\\z", "az"},
      {"PM", "a\x1b^private\x07\x1b\\z", "az"},  // PM takes BEL as its end too
      {"SOS carries a BEL, ends at ESC \\", "a\x1bXs\x07s\x1b\\z", "az"},
      {"charset G0 designation", "a\x1b(0z", "az"},
      {"charset G1 designation", "a\x1b)Bz", "az"},
      {"multibyte designation", "a\x1b$)Cz", "az"},
      {"96-set designation", "a\x1b-Az", "az"},
      {"colour sequence", "a\x1b[1;33;44mz", "az"},
      {"private mode sequence", "a\x1b[?1049hz", "az"},
      {"ESC and one character",
       "a\x1b"
       "cz",
       "az"},
      {"ESC ESC", "a\x1b\x1b[0mz", "az"},
      {"string cut by a line end keeps the next line", "a\x1b]0;t\r\nz", "a\r\nz"},
      {"string cut by CAN", "a\x1bPq\x18z", "a\x18z"},
      {"sequence cut by a line end", "a\x1b[1;3\nz", "a\nz"},
      {"designation cut by a line end", "a\x1b(\nz", "a\nz"},
      {"unterminated string runs to the end", "a\x1b]0;pwned", "a"},
      {"lone ESC at the end", "a\x1b", "a"},
      {"8-bit bytes are text",
       "\x9b"
       "1m\x9d"
       "0",
       "\x9b"
       "1m\x9d"
       "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(without_control_strings(c.text), c.left) << c.what;
}

}  // namespace

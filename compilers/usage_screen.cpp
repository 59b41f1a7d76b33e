/*
 * Renders one UsageText in two forms, in colour on a Screen and as plain text. Both take the error
 * line from error_line() but lay out the lines separately, so a change of order has to be made in
 * both.
 */
#include "usage_screen.h"

namespace ruk {

std::string error_line(int number) {
  return "*** Error " + std::to_string(number) + " ***";
}

void draw_usage(Screen& s, const UsageText& usage, std::optional<int> error) {
  s.view_print();
  s.color(colour::kLightBlue, colour::kBlack);
  s.cls();
  s.println(usage.title);
  s.println(kRightsNotice);
  s.println(kMakerBoard);
  s.line_break();
  if (error) {
    s.color(colour::kLightRed, colour::kBlack);
    s.print(error_line(*error));
  }
  // Ends the error line, or gives the second empty line.
  s.line_break();
  for (const UsageLine& line : usage.lines) {
    s.color(line.colour, colour::kBlack);
    s.println(line.text);
  }
}

std::string usage_plain_text(const UsageText& usage, std::optional<int> error) {
  std::string out = usage.title + "\n";
  out += kRightsNotice;
  out += "\n";
  out += kMakerBoard;
  out += "\n\n";
  if (error) out += error_line(*error);
  // Ends "*** Error 53 ***" or makes a second empty line, so the program's lines start equally far
  // down either way.
  out += "\n";
  for (const UsageLine& line : usage.lines) {
    out += line.text;
    out += "\n";
  }
  return out;
}

}  // namespace ruk

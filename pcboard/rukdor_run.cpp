/*
 * Supplies what sets the PCBoard compiler apart, its usage text and its rules, and leaves the
 * whole run to the shared driver. Both tables are built on first use and then shared by later
 * calls. The two entry points pass the rules with the caller's console, arguments and outputs to
 * run_compiler and return its status unchanged.
 */
#include "rukdor_run.h"

#include "compiler_driver.h"
#include "listing_layouts.h"

namespace ruk {

namespace {

// Goes into both the usage title and the progress screen's title, whose wordings differ, so one
// edit here keeps the two versions equal.
constexpr std::string_view kVersion = "1.15";

}  // namespace

const UsageText& rukdor_usage() {
  // The lines hold string views, so each text must outlive this object: literals do, while a
  // string built on the spot would leave a dangling view.
  static const UsageText usage{
      std::string("RUKDOR Rukanda Data Maker (for PCBoard) v").append(kVersion),
      {
          {colour::kYellow, "Syntax: RUKDOR [Filename] [Directory #]"},
          {colour::kBrightWhite, "[Filename]    = Filename of file listing to be processed."},
          {colour::kBrightWhite, "[Directory #] = Directory number to store compiled list."},
          {colour::kBrightWhite, ""},
          {colour::kLightMagenta,
           "All file lists MUST be straight ASCII text, in the following format:"},
          {colour::kMagenta, "Filename.Ext 9999999  MM/DD/YY  DESCRIPTION (Up to 45 characters)"},
          {colour::kMagenta, "                              | DESCRIPTION (Any number of lines)"},
          {colour::kMagenta, ""},
          {colour::kBrightWhite, "Example:"},
          {colour::kLightGreen,
           "  RUKDOR GAMES.TXT 5      --- Will create the file DIR5A from GAMES."},
          {colour::kLightGreen,
           "  RUKDOR DIR10. 10        --- Will create the file DIR10A from DIR10."},
          {colour::kLightGreen,
           "  RUKDOR PRIVUPLD.LST 99  --- Will create the file DIR99A from PRIVUPLD."},
          {colour::kLightGreen,
           "  RUKDOR DIR2. 2          --- Will create the file DIR2A from DIR2."},
      }};
  return usage;
}

namespace {

// Calling rukdor_usage() while the rules are being built completes the usage text first, and so
// destroys it last. With a minimum of 8, a listing of 3 records gets 5 fillers, and one of 8 or
// more gets none.
const CompilerRules& rukdor_rules() {
  // Every line a record (a continuation line one with a blank name), no
  // area markers; a compiled listing that reaches its end is padded to 8
  // records.
  static const CompilerRules rules{
      .usage = rukdor_usage(),
      .screen_title = std::string("RUKDOR Rukanda Data Maker (PCBoard) v").append(kVersion),
      .program = "rukdor",
      .minimum_records = 8,
      .own_layout = &pcboard_layout(),
      .every_line_a_record = true,
  };
  return rules;
}

}  // namespace

int run_rukdor(Console& console, const std::vector<std::string>& arguments, TextOutput& out) {
  return run_compiler(rukdor_rules(), console, arguments, out);
}

int run_rukdor_with_errors(Console& console, const std::vector<std::string>& arguments,
                           TextOutput& out, TextOutput& errors) {
  return run_compiler(rukdor_rules(), console, arguments, out, errors);
}

}  // namespace ruk

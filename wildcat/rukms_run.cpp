/*
 * Supplies what sets the Wildcat! compiler apart from the shared driver: its usage text, titles,
 * line layout and marker recognition. run_rukms gathers these into one set of rules and leaves the
 * run itself to run_compiler. The usage text and the rules are each built at first use and then
 * kept until the program ends.
 */
#include "rukms_run.h"

#include "compiler_driver.h"
#include "listing_layouts.h"
#include "wildcat_line.h"

namespace ruk {

namespace {

// Appended to both the usage title and the progress screen's title, each ending in "v", which
// gives "v1.05" in both.
constexpr std::string_view kVersion = "1.05";

}  // namespace

// Returns a reference to a function-local static, so it stays valid after the call and later calls
// give the same object.
const UsageText& rukms_usage() {
  static const UsageText usage{
      std::string("RUKMS Rukanda Data Maker (for Wildcat!) v").append(kVersion),
      {
          {colour::kYellow, "Syntax: RUKMS [Filename] [Directory #] [/L] [/A]"},
          {colour::kBrightWhite, "[Filename]    = Filename of file listing to be processed."},
          {colour::kBrightWhite,
           "[Directory #] = Directory number to store compiled list. If using the /L option,"},
          {colour::kBrightWhite, "                enter the first directory to be compiled."},
          {colour::kBrightWhite,
           "[/L]           = Use this option if you wish to have RUKMS go to the next file"},
          {colour::kBrightWhite,
           "                list when a '****' is encountered in a MASTER file list. This"},
          {colour::kBrightWhite,
           "                is what is used in some Wildcat! master file list utilities."},
          {colour::kBrightWhite,
           "[/A]          = Create AREALIST.DAT using text after '****' for the file area."},
          {colour::kBrightWhite, ""},
          {colour::kLightMagenta,
           "All file lists MUST be straight ASCII text, in the following format:"},
          {colour::kMagenta, "Filename.Ext 9999k MM/DD/YY DESCRIPTION (Up to 45 characters)"},
          {colour::kLightMagenta,
           "Most Wildcat! master file list utilities can export in this format.  If another"},
          {colour::kLightMagenta, "format is required, contact the author."},
          {colour::kLightMagenta, ""},
          {colour::kBrightWhite, "Example:"},
          {colour::kLightGreen,
           "  RKM MASTER.LST 1 /L   --- Will create the files DIR1A, DIR2A, (etc.) from"},
          {colour::kLightGreen,
           "                            MASTER.LST without creating arealist (AREALIST.DAT)"},
      }};
  return usage;
}

int run_rukms(Console& console, const std::vector<std::string>& arguments, TextOutput& out) {
  // Static, so later runs reuse the rules of the first. own_layout keeps only an address, so the
  // layout behind wildcat_layout() has to outlive these rules. marker_title is the function
  // itself: for "**** Games" it returns "Games".
  static const CompilerRules rules{
      .usage = rukms_usage(),
      .screen_title = std::string("RUKMS Rukanda Data Maker (Wildcat!) v").append(kVersion),
      .program = "rukms",
      .blank_message_rows = true,
      .own_layout = &wildcat_layout(),
      .marker_title = wildcat_marker_title,
  };
  // Nothing is caught here, so a Failure raised in the driver passes straight on to the caller.
  return run_compiler(rules, console, arguments, out);
}

}  // namespace ruk

// The usage screen of a compiler: shown for an empty command line and, with
// its error line, for every run-time failure.
//
// Layout: the program title with its version, the maker's rights notice and
// bulletin board, in light blue on black on a cleared screen; an empty line;
// then "*** Error N ***" in light red after a failure, or a second empty line;
// then the program's own lines, each in its colour on black.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen.h"
#include "text_output.h"

namespace ruk {

struct UsageLine {
  int colour;  // foreground; the background is black
  std::string_view text;
};

struct UsageText {
  std::string title;  // e.g. "RUKMS Rukanda Data Maker (for Wildcat!) v1.05"
  std::vector<UsageLine> lines;
};

// The maker's two lines under the title, shared by both compilers.
inline constexpr std::string_view kRightsNotice =
    "Copyright (C) 1993 Rukanda Software.  All rights reserved.";
inline constexpr std::string_view kMakerBoard = "Rukanda BBS  (555) 555-0142  14,400 bps V.32bis";

// "*** Error 53 ***".
std::string error_line(int number);

void draw_usage(Screen& screen, const UsageText& usage, std::optional<int> error);

// The same lines as plain text, each ended by a line feed.
std::string usage_plain_text(const UsageText& usage, std::optional<int> error);

}  // namespace ruk

// Helpers for the compilers' pseudo-terminal tests: a program started in a
// scratch directory, and a screen checked row by row with the colours of
// each row's first character.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler_test_support.h"
#include "pty_session.h"

namespace ruk::testing {

inline pty::Options program_in(const char* path, const TempDir& dir,
                               const std::vector<std::string>& args) {
  pty::Options o;
  o.argv = {path};
  o.argv.insert(o.argv.end(), args.begin(), args.end());
  o.working_directory = dir.path().string();
  return o;
}

struct Row {
  int fg;  // of the row's first character; -1 for an empty row
  std::string text;
  int bg = 0;
};

inline void expect_rows(const pty::PtySession& s, const std::vector<Row>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    EXPECT_EQ(s.row_text(row), pad(rows[i].text, 80)) << "row " << row;
    if (rows[i].fg < 0) continue;
    // The colour of the first character shown (a blank's colour cannot be
    // seen, so a terminal need not be told it).
    const int col = static_cast<int>(rows[i].text.find_first_not_of(' ')) + 1;
    const pty::CellView c = s.cell(row, col);
    EXPECT_EQ(c.fg, rows[i].fg) << "row " << row;
    EXPECT_EQ(c.bg, rows[i].bg) << "row " << row;
  }
}

// Rows 1-18 of the progress screen, frame and labels, with the values given
// for rows 4-7 and 11-17 (each the field's text from column 16 up to, not
// including, its closing bracket).
inline std::vector<Row> progress_rows(const std::string& title,
                                      const std::vector<std::string>& values) {
  const std::string h(78, '\xCD');
  constexpr int kFrame = 8;  // dark grey on the light grey
  auto boxed = [](const std::string& inside) { return "\xB3 " + pad(inside, 77) + "\xB3"; };
  const char* labels[] = {"Area #    : [", "Area Name : [", "Filenames : [", "Size      : [",
                          "Filename  : [", "Percent   : [", "Date      : [", "Size      : [",
                          "Desc #1   : [", "DL Factor : [", "Time Left : ["};
  std::vector<Row> rows = {
      {kFrame, "\xD5" + h + "\xB8", 7},
      {kFrame, "\xB3" + std::string(19, ' ') + title + std::string(18, ' ') + "\xB3", 7},
      {kFrame, "\xC6" + h + "\xB5", 7}};
  for (int i = 0; i < 11; ++i) {
    if (i == 4) {
      rows.push_back({kFrame, "\xD4" + h + "\xBE", 7});
      rows.push_back({-1, ""});
      rows.push_back({kFrame, "\xD5" + h + "\xB8", 7});
    }
    rows.push_back({kFrame, boxed(labels[i] + values[i]), 7});
  }
  rows.push_back({kFrame, "\xD4" + h + "\xBE", 7});
  return rows;
}

}  // namespace ruk::testing

// The browser end to end: listings compiled by the real compilers, the real
// viewer in a pseudo-terminal read back through libvterm, and the bytes
// each key costs on the line.
#ifdef RUK_HAVE_PTY_HARNESS

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "browser_test_support.h"
#include "child_guard.h"
#include "pty_session.h"
#include "record_printer.h"

namespace ruk::testing {
namespace {

using pty::ExitStatus;
using pty::PtySession;
namespace keys = pty::keys;
using std::chrono::milliseconds;

std::string right(const std::string& s, std::size_t width) {
  return std::string(width - s.size(), ' ') + s;
}

// A Wildcat! line: name (12), blank, size in K (4), "k ", MM/DD/YY, blank,
// description.
std::string wildcat(const std::string& name, int kb, const std::string& date,
                    const std::string& description) {
  return pad(name, 12) + " " + right(std::to_string(kb), 4) + "k " + date + " " + description +
         "\r\n";
}

// A PCBoard line: name (12), blank, size in bytes (7), three blanks, date
// (8), two blanks, description; a continuation line has "| " over the two
// blanks and nothing before them.
std::string pcboard(const std::string& name, long bytes, const std::string& date,
                    const std::string& description) {
  return pad(name, 12) + " " + right(std::to_string(bytes), 7) + "   " + date + "  " + description +
         "\r\n";
}
std::string pcboard_more(const std::string& description) {
  return std::string(31, ' ') + "| " + description + "\r\n";
}

std::string cols(const PtySession& s, int row, int from, int to) {
  return s.row_text(row).substr(from - 1, to - from + 1);
}

int highlighted_row(const PtySession& s) {
  for (int row = 15; row <= 21; ++row)
    if (s.cell(row, 3).bg == 1) return row;
  return 0;
}

// Runs a compiler in the directory to its end.
void compile(const std::filesystem::path& dir, const std::vector<std::string>& argv) {
  pty::Options o;
  o.argv = argv;
  o.working_directory = dir.string();
  PtySession s(o);
  const auto status = s.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << s.screen_dump();
  ASSERT_NE(s.screen_dump().find("All done!"), std::string::npos) << s.screen_dump();
}

class BrowserEndToEnd : public ::testing::Test {
 protected:
  // Areas 1 "Games" (12 entries), 2 "Utilities" (3), 3 "PCBoard Files"
  // (2), compiled from one master listing with /L /A.
  void SetUp() override {
    std::string master = "**** Games\r\n------------------------------\r\n";
    master += wildcat("GAMES.ZIP", 5, "03/15/93", "Arcade game");
    // Names and descriptions that differ all along, as in a real area, so
    // that the byte counts are not flattered.
    const char* const games[][2] = {
        {"CHESS.ZIP", "Chess against the computer, 12 levels"},
        {"DOOMSDAY.ARJ", "Strategy: nuclear winter simulation"},
        {"QBERT.ZIP", "Hop the pyramid, EGA version"},
        {"TREK73.LZH", "Star Trek space battles for one player"},
        {"WORDPUZ.ZIP", "Crossword maker with a 20000-word list"},
        {"SOLITARE.ZIP", "Klondike, Canfield and Golf card games"},
        {"XMASLITE.EXE", "VGA holiday lights demo with music"},
        {"PINBALL.ZIP", "Pinball construction kit, shareware"},
        {"MAZE3D.ZIP", "First-person maze explorer (286+)"},
        {"BJACK21.ZIP", "Blackjack tutor that counts cards"},
    };
    for (int k = 0; k < 10; ++k)
      master += wildcat(games[k][0], 10 * (k + 2), "04/01/93", games[k][1]);
    master += wildcat("LAST.ZIP", 245, "05/20/93", "Another ARCADE classic");
    master += "**** Utilities\r\n------------------------------\r\n";
    master += wildcat("PKZIP.EXE", 40, "02/02/93", "Archiver");
    master += wildcat("LIST.COM", 12, "02/03/93", "Text viewer");
    master += wildcat("TIMER.COM", 3, "02/04/93", "Clock utility");
    master += "**** PCBoard Files\r\n------------------------------\r\n";
    master += wildcat("OLD.ZIP", 1, "01/01/93", "replaced by rukdor");
    write_file("MASTER.LST", master);
    compile(dir.path(), {RUK_RUKMS_PATH, "MASTER.LST", "1", "/L", "/A"});
  }

  pty::Options viewer(const std::filesystem::path& printer) const {
    pty::Options o;
    o.argv = {RUK_VIEWER_PATH};
    o.working_directory = dir.path().string();
    o.env["RUK_PRINTER"] = printer.string();
    return o;
  }

  // From the picker on area 1 into area `area`; returns the bytes that
  // entering the area sent.
  std::size_t open_area(PtySession& s, int area, const std::string& title) {
    EXPECT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
    EXPECT_TRUE(s.wait_for_quiet(milliseconds(200)));
    for (int i = 1; i < area; ++i) s.send(keys::kDown);
    EXPECT_TRUE(s.wait_for_text(12, title)) << s.screen_dump();
    EXPECT_TRUE(s.wait_for_quiet(milliseconds(200)));
    s.mark_bytes();
    s.send(keys::kEnter);
    EXPECT_TRUE(s.wait_for_text(8, "Viewing Area: " + title)) << s.screen_dump();
    EXPECT_TRUE(s.wait_until([&] { return highlighted_row(s) == 15; })) << s.screen_dump();
    EXPECT_TRUE(s.wait_for_quiet(milliseconds(200)));
    return s.bytes_received();
  }

  // Sends a key, waits for `done` and for quiet; returns the bytes it cost.
  std::size_t key_bytes(PtySession& s, std::string_view key, const std::function<bool()>& done) {
    s.mark_bytes();
    s.send(key);
    EXPECT_TRUE(s.wait_until(done)) << s.screen_dump();
    EXPECT_TRUE(s.wait_for_quiet(milliseconds(200)));
    return s.bytes_received();
  }

  TempDir dir;
};

TEST_F(BrowserEndToEnd, PageSearchPrintToggleAndBack) {
  const auto lpt1 = dir.path() / "lpt1";
  PtySession s(viewer(lpt1));
  const std::size_t entering = open_area(s, 1, "Games");
  EXPECT_LE(entering, 8000U);
  std::printf("[ bytes    ] entering an area: %zu\n", entering);

  EXPECT_EQ(cols(s, 15, 3, 32), " GAMES.ZIP    \xB3   5K \xB3 Mar 93 ") << s.screen_dump();
  EXPECT_EQ(cols(s, 5, 9, 29), "File [   1] of [  12]");
  EXPECT_EQ(cols(s, 6, 22, 28), "   900K");  // 5 + 10 x (2 + ... + 11) + 245
  EXPECT_EQ(cols(s, 11, 22, 22), "1");
  EXPECT_EQ(s.cell(15, 40).bg, 1);

  const std::size_t down = key_bytes(s, keys::kDown, [&] { return highlighted_row(s) == 16; });
  EXPECT_LE(down, 400U);
  std::printf("[ bytes    ] Down within the page: %zu\n", down);
  EXPECT_EQ(cols(s, 5, 15, 18), "   2");

  const std::size_t pgdn =
      key_bytes(s, keys::kPgDn, [&] { return cols(s, 15, 4, 15) == "WORDPUZ.ZIP "; });
  EXPECT_LE(pgdn, 2000U);
  std::printf("[ bytes    ] PgDn: %zu\n", pgdn);
  EXPECT_EQ(cols(s, 5, 15, 18), "   9");  // records 6 to 12, record 9 highlighted
  EXPECT_EQ(highlighted_row(s), 18);

  const std::size_t scroll = key_bytes(s, keys::kUp, [&] { return highlighted_row(s) == 17; });
  std::printf("[ bytes    ] Up within the page: %zu\n", scroll);
  s.send(keys::kHome);
  ASSERT_TRUE(s.wait_until([&] { return cols(s, 5, 15, 18) == "   1"; })) << s.screen_dump();
  std::size_t page_move = 0;
  for (int i = 0; i < 7; ++i)
    page_move = key_bytes(s, keys::kDown,
                          [&, i] { return cols(s, 5, 15, 18) == right(std::to_string(i + 2), 4); });
  EXPECT_LE(page_move, 400U);
  std::printf("[ bytes    ] Down moving the page by one record: %zu\n", page_move);

  // F1 "arcade": the hit after the current record (8) is the last record;
  // F3 wraps round to record 1.
  s.send(keys::kF1);
  s.send("arcade");
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_until([&] { return cols(s, 5, 15, 18) == "  12"; })) << s.screen_dump();
  EXPECT_EQ(cols(s, 10, 22, 31), "arcade    ");
  EXPECT_EQ(cols(s, 21, 4, 11), "LAST.ZIP");
  EXPECT_EQ(highlighted_row(s), 21);
  EXPECT_EQ(cols(s, 5, 45, 49), " 34.9");  // 245 K at 1200 bps, ten bits a byte
  s.send(keys::kF3);
  ASSERT_TRUE(s.wait_until([&] { return cols(s, 5, 15, 18) == "   1"; })) << s.screen_dump();
  EXPECT_EQ(cols(s, 10, 22, 31), "ARCADE    ");
  EXPECT_EQ(cols(s, 12, 22, 25), "    ");

  s.send(keys::kF5);
  ASSERT_TRUE(s.wait_until([&] { return std::filesystem::exists(lpt1); }));
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(100)));
  EXPECT_EQ(read_file(lpt1),
            "GAMES.ZIP       5K Mar 93   Arcade game" + std::string(42, ' ') + "\r\n");

  s.send(keys::kF7);
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(14)[32] == '\xCD'; })) << s.screen_dump();
  EXPECT_EQ(cols(s, 15, 25, 37), " Arcade game ");
  EXPECT_EQ(s.cell(15, 33).bg, 1);
  s.send(keys::kF7);
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(14)[32] == '\xD1'; })) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(100)));
  EXPECT_EQ(cols(s, 15, 25, 33), " Mar 93 \xB3");
  for (int row = 15; row <= 21; ++row) EXPECT_EQ(s.row_text(row)[32], '\xB3') << row;
  EXPECT_EQ(s.cell(15, 34).bg, 1);

  // Esc: back to the picker on the same area; Esc again ends the viewer.
  s.send(keys::kF7);
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text(24, "[Use Arrow Keys to Scroll and press Enter]")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  EXPECT_EQ(s.cell(12, 40).bg, 1);
  // Entering again shows dates and record 1.
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(200)));
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text(8, "Viewing Area: Games")) << s.screen_dump();
  ASSERT_TRUE(s.wait_until([&] { return cols(s, 15, 25, 32) == " Mar 93 "; })) << s.screen_dump();
  EXPECT_EQ(highlighted_row(s), 15);
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(200)));
  s.send(keys::kEsc);
  const auto status = s.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << s.screen_dump();
  EXPECT_EQ(*status, pty::ExitStatus::Code(0)) << pty::describe(*status);
}

TEST_F(BrowserEndToEnd, PcboardListingWithContinuationAndFillerRecords) {
#ifndef RUK_RUKDOR_PATH
  GTEST_SKIP() << "rukdor is not built";
#else
  write_file("PCB.LST", pcboard("MODEM.ZIP", 52224, "03-15-93", "Modem setup guide") +
                            pcboard_more("with init strings") +
                            pcboard("TERM.ZIP", 1536, "04-02-93", "Terminal program") +
                            pcboard("ANSIPACK.ZIP", 386, "01-03-27", "A small file"));
  compile(dir.path(), {RUK_RUKDOR_PATH, "PCB.LST", "3"});
  ASSERT_EQ(std::filesystem::file_size(dir.path() / "Dir3a"), 8U * 80);  // with fillers

  PtySession s(viewer(dir.path() / "lpt1"));
  open_area(s, 3, "PCBoard Files");
  // Two files: the continuation line is part of the first.
  EXPECT_EQ(cols(s, 5, 9, 29), "File [   1] of [   3]") << s.screen_dump();
  EXPECT_EQ(s.cell(16, 35).bg, 1) << "the continuation highlighted with its entry";
  EXPECT_EQ(cols(s, 15, 4, 12), "MODEM.ZIP");
  EXPECT_EQ(cols(s, 16, 3, 32),
            std::string(14, ' ') + "\xB3" + std::string(6, ' ') + "\xB3" + std::string(8, ' '));
  EXPECT_EQ(cols(s, 16, 35, 51), "with init strings");
  EXPECT_EQ(cols(s, 17, 4, 11), "TERM.ZIP");
  // A file of a few hundred bytes shows its date, whatever its size shows.
  EXPECT_EQ(cols(s, 18, 4, 15), "ANSIPACK.ZIP");
  EXPECT_EQ(cols(s, 18, 25, 32), " Jan 27 ");
  EXPECT_EQ(cols(s, 19, 3, 16), std::string(14, ' '));  // no filler is shown
  s.send(keys::kEnd);
  s.send(keys::kUp);
  ASSERT_TRUE(s.wait_until([&] { return highlighted_row(s) == 17; })) << s.screen_dump();
  EXPECT_EQ(cols(s, 5, 15, 18), "   2");
  EXPECT_EQ(s.cell(16, 35).bg, 7);
  s.send(keys::kUp);  // back to the first entry, both of its lines
  ASSERT_TRUE(s.wait_until([&] { return cols(s, 5, 15, 18) == "   1"; })) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(100)));
  EXPECT_EQ(s.cell(15, 35).bg, 1);
  EXPECT_EQ(s.cell(16, 35).bg, 1);
  EXPECT_EQ(s.cell(17, 35).bg, 7);
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text(12, "PCBoard Files")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(200)));
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_exit().has_value());
#endif
}

// An entry of ten lines (a description as rukscan keeps it from a long
// FILE_ID.DIZ), longer than the list window: PgDn goes through it and on
// to the last file, PgUp from the end back to the first.
TEST_F(BrowserEndToEnd, PageKeysGoPastAnEntryLongerThanTheWindow) {
#ifndef RUK_RUKDOR_PATH
  GTEST_SKIP() << "rukdor is not built";
#else
  std::string listing;
  for (int k = 1; k <= 28; ++k) {
    listing += pcboard("FILE" + std::to_string(k) + ".ZIP", 2048L * k, "01-03-27",
                       "File number " + std::to_string(k));
    if (k == 12)
      for (int line = 2; line <= 10; ++line)
        listing += pcboard_more("line " + std::to_string(line) + " of a long description");
  }
  write_file("LONG.LST", listing);
  compile(dir.path(), {RUK_RUKDOR_PATH, "LONG.LST", "3"});

  PtySession s(viewer(dir.path() / "lpt1"));
  open_area(s, 3, "PCBoard Files");
  const auto file_number = [&] { return std::stoi(cols(s, 5, 15, 18)); };
  const auto page_top = [&] { return cols(s, 15, 35, 60); };
  for (const bool down : {true, false}) {
    SCOPED_TRACE(down ? "PgDn" : "PgUp");
    if (!down) {
      s.send(keys::kEnd);
      ASSERT_TRUE(s.wait_until([&] { return file_number() == 28; })) << s.screen_dump();
    }
    for (int presses = 0; file_number() != (down ? 28 : 1); ++presses) {
      ASSERT_LT(presses, 8) << "held at file " << file_number() << "\n" << s.screen_dump();
      const std::string top = page_top();
      const int number = file_number();
      s.send(down ? keys::kPgDn : keys::kPgUp);
      ASSERT_TRUE(s.wait_until([&] { return page_top() != top || file_number() != number; }))
          << s.screen_dump();
      ASSERT_TRUE(s.wait_for_quiet(milliseconds(100)));
    }
  }
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text(12, "PCBoard Files")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(200)));
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_exit().has_value());
#endif
}

// A search without a hit says so in the panel, with the bell, until the
// next key; Esc in the search field and an empty Enter search nothing.
TEST_F(BrowserEndToEnd, SearchFeedbackEscAndEmptyEnter) {
  PtySession s(viewer(dir.path() / "lpt1"));
  open_area(s, 1, "Games");
  s.send(keys::kDown);
  ASSERT_TRUE(s.wait_until([&] { return highlighted_row(s) == 16; })) << s.screen_dump();
  const int bells = s.bells();
  s.send(keys::kF1);
  s.send("zzz");
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text(12, "Not found")) << s.screen_dump();
  ASSERT_TRUE(s.wait_until([&] { return s.bells() >= bells + 1; }));
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(300)));
  // Apart from the Complete field and the labels: "[    ]", blanks, the note.
  EXPECT_EQ(cols(s, 12, 21, 46), "[    ]          Not found ");
  EXPECT_EQ(highlighted_row(s), 16);
  s.send("q");  // a key that does nothing else
  ASSERT_TRUE(s.wait_until([&] {
    return cols(s, 12, 37, 69) == "F5 - Print current record to LPT1";
  })) << s.screen_dump();
  for (const std::string_view end : {keys::kEsc, keys::kEnter}) {
    s.send(keys::kF1);
    ASSERT_TRUE(s.wait_until([&] { return cols(s, 10, 23, 25) == "   "; })) << s.screen_dump();
    if (end == keys::kEsc) s.send("arc");
    s.send(end);
    ASSERT_TRUE(s.wait_until([&] { return cols(s, 10, 22, 31) == "ZZZ       "; }))
        << s.screen_dump();
    ASSERT_TRUE(s.wait_for_quiet(milliseconds(300)));
    EXPECT_EQ(highlighted_row(s), 16);
    EXPECT_EQ(cols(s, 5, 15, 18), "   2");
    EXPECT_EQ(cols(s, 12, 37, 69), "F5 - Print current record to LPT1");
  }
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(200)));
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_exit().has_value());
}

// Large sizes and times show in a larger unit within their fields (the
// total of 101 x 9999 K in M, 6000 K at 1200 bps in hours), and a smaller
// value after them leaves nothing of theirs behind.
TEST_F(BrowserEndToEnd, LargeSizesAndTimesKeepToTheirFields) {
  std::vector<FileRecord> records(101, entry("DVD.ISO", "9999 ", "Mar 93", "A disc image", 300));
  records[0].dl_factor = 6000;
  write_area_list({"Games", "Utilities", "PCBoard Files", "Images"});
  write_listing(4, records);
  PtySession s(viewer(dir.path() / "lpt1"));
  open_area(s, 4, "Images");
  EXPECT_EQ(cols(s, 5, 9, 29), "File [   1] of [ 101]") << s.screen_dump();
  EXPECT_EQ(cols(s, 6, 9, 29), "Total Size: [   987M]");  // 101 x 9999 K
  EXPECT_EQ(cols(s, 5, 36, 74), "1200 Bps: 14.3 hr    9600 Bps: 1.8 hr  ");
  EXPECT_EQ(cols(s, 6, 36, 74), "2400 Bps:  7.2 hr   19200 Bps:53.4 min ");
  s.send(keys::kDown);
  ASSERT_TRUE(s.wait_until([&] { return cols(s, 5, 15, 18) == "   2"; })) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(100)));
  EXPECT_EQ(cols(s, 5, 36, 74), "1200 Bps: 42.7 min   9600 Bps: 5.4 min ") << s.screen_dump();
  EXPECT_EQ(cols(s, 6, 36, 74), "2400 Bps: 21.4 min  19200 Bps: 2.7 min ");
  EXPECT_EQ(s.cell(5, 51).fg, 15);
  EXPECT_EQ(s.cell(5, 51).bg, 4);
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text(12, "Images")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(200)));
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_exit().has_value());
}

// A printer that cannot be written is told over the F5 line with the bell
// until the next key, and the viewer goes on; once the printer is there,
// F5 prints.
TEST_F(BrowserEndToEnd, PrinterNotReadyIsToldAndTheViewerGoesOn) {
  // A directory cannot be opened for appending a line.
  std::filesystem::create_directory(dir.path() / "lpt1");
  PtySession s(viewer("lpt1"));  // relative to the viewer's directory
  open_area(s, 1, "Games");
  const int bells = s.bells();
  s.send(keys::kF5);
  ASSERT_TRUE(s.wait_for_text(12, "F5 - Printer not ready")) << s.screen_dump();
  ASSERT_TRUE(s.wait_until([&] { return s.bells() > bells; }));
  s.send(keys::kDown);
  ASSERT_TRUE(s.wait_for_text(12, "F5 - Print current record to LPT1")) << s.screen_dump();
  ASSERT_TRUE(s.wait_until([&] { return cols(s, 5, 15, 18) == "   2"; })) << s.screen_dump();
  std::filesystem::remove(dir.path() / "lpt1");
  s.send(keys::kF5);
  ASSERT_TRUE(s.wait_until([&] { return std::filesystem::exists(dir.path() / "lpt1"); }));
  EXPECT_EQ(read_file(dir.path() / "lpt1").substr(0, 9), "CHESS.ZIP");
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(200)));
  s.send(keys::kEsc);
  const auto status = s.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << s.screen_dump();
  EXPECT_EQ(*status, ExitStatus::Code(0)) << pty::describe(*status);
}

// The spooler example of the README, with `cat >>printed` in place of
// `lpr`: one reader holding the pipe open (both ways, so that it never
// reads an end of file) for the whole session, one job per printed line.
// Prints in quick succession all arrive, each its own job, in order.
TEST_F(BrowserEndToEnd, ASpoolerHoldingThePipeServesEveryPrint) {
  const std::filesystem::path fifo = dir.path() / "lpt1";
  const std::filesystem::path printed = dir.path() / "printed";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setpgid(0, 0);
    ::execl("/bin/sh", "sh", "-c",
            "while IFS= read -r line; do printf '%s\\n' \"$line\" | cat >>\"$1\"; done <>\"$0\"",
            fifo.c_str(), printed.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  const ChildGuard spooler(pid, ChildGuard::Scope::kProcessGroup);
  PtySession s(viewer(fifo));
  open_area(s, 1, "Games");
  const auto lines = [&] {
    const std::string text = read_file(printed);
    return std::count(text.begin(), text.end(), '\n');
  };
  // No wait for a job between the prints: the next one follows at once.
  for (int k = 1; k <= 3; ++k) {
    s.send(keys::kF5);
    s.send(keys::kDown);
  }
  ASSERT_TRUE(s.wait_until([&] { return lines() == 3; })) << "printed:\n"
                                                          << read_file(printed) << s.screen_dump();
  EXPECT_TRUE(s.running());
  // The first three entries, each its own job, in order.
  const std::string listing = read_file(dir.path() / "Dir1a");
  std::string expected;
  for (int k = 0; k < 3; ++k) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(listing.data()) + k * 80;
    expected += viewer::printed_line(decode_file_record(bytes)) + "\r\n";
  }
  EXPECT_EQ(read_file(printed), expected);
}

// True while process `pid` holds `path` open.
bool holds_open(pid_t pid, const std::filesystem::path& path) {
  std::error_code ec;
  for (const auto& fd :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    if (std::filesystem::read_symlink(fd.path(), ec) == path) return true;
  }
  return false;
}

// A printer pipe whose reader takes nothing: the print waits, and what
// happens then ends it without a hang and with the terminal restored.
TEST_F(BrowserEndToEnd, APrintThatCannotGoOnEndsCleanly) {
  const struct {
    const char* name;
    bool reader_leaves;  // else a SIGTERM comes
    ExitStatus status;
  } cases[] = {
      {"the reader goes away: a broken pipe", true, ExitStatus::Code(0)},
      {"a termination signal", false, ExitStatus::Signal(SIGTERM)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path fifo = dir.path() / "lpt1";
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Close-on-exec: the viewer must not hold a read end itself.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    {
      const int filler = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      const std::string block(4096, 'f');
      while (::write(filler, block.data(), block.size()) > 0) {
      }
      ::close(filler);
    }
    PtySession s(viewer(fifo));
    open_area(s, 1, "Games");
    s.send(keys::kF5);
    ASSERT_TRUE(s.wait_until([&] { return holds_open(s.pid(), fifo); }));
    if (c.reader_leaves) {
      ::close(reader);
      reader = -1;
      // Not ready: told in the panel, and the viewer goes on.
      ASSERT_TRUE(s.wait_for_text(12, "F5 - Printer not ready")) << s.screen_dump();
      s.send(keys::kEsc);
      ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
      ASSERT_TRUE(s.wait_for_quiet(milliseconds(200)));
      s.send(keys::kEsc);
    } else {
      s.signal(SIGTERM);
    }
    const auto status = s.wait_for_exit();
    ASSERT_TRUE(status.has_value()) << s.screen_dump();
    EXPECT_EQ(*status, c.status) << pty::describe(*status);
    EXPECT_TRUE(s.terminal_modes().c_lflag & ICANON);
    EXPECT_TRUE(s.cursor().visible);
    if (reader >= 0) ::close(reader);
  }
}

}  // namespace
}  // namespace ruk::testing

#endif  // RUK_HAVE_PTY_HARNESS

// The dropfile reader on real files: good layouts by name and by content,
// and every way a dropfile can be missing, short or malformed.
#include "dropfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "test_files.h"

namespace {

using ruk::testing::TempDir;
using ruk::viewer::Dropfile;
using ruk::viewer::DropfileError;
using ruk::viewer::DropfileKind;
using ruk::viewer::read_dropfile;

// Lines joined by CR LF, as DOS-era BBS packages write them.
std::string crlf(const std::vector<std::string>& lines) {
  // The last line gets its CR LF too, so the number of strings given is the number of lines in the
  // file.
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

std::string door32(const std::string& comm, const std::string& handle, const std::string& minutes,
                   const std::string& emulation) {
  return crlf({comm, handle, "38400", "Mystic 1.12", "7", "Ann Caller", "annc", "20", minutes,
               emulation, "1"});
}

// DOOR.SYS, all 52 lines; lines 19 and 20 given.
std::string door_sys(const std::string& minutes, const std::string& graphics, int lines = 52) {
  std::vector<std::string> l = {"COM0:",       "38400",    "8",        "1",      "38400",
                                "Y",           "N",        "Y",        "Y",      "Bob Sysop-Caller",
                                "Springfield", "555-1234", "555-9876", "SECRET", "20",
                                "12",          "12/24/26", "1800",     minutes,  graphics,
                                "23"};
  while (static_cast<int>(l.size()) < 52) l.push_back("0");
  // Cutting comes after the padding, so a short file is a true prefix of the full one: 20 still
  // holds the graphics line, 19 ends just before it.
  l.resize(static_cast<std::size_t>(lines));
  return crlf(l);
}

std::string dorinfo(const std::string& graphics, const std::string& minutes) {
  return crlf({"The Board", "Sam", "Sysop", "COM0", "0 BAUD,N,8,1", "0", "CAROL", "CALLER",
               "Shelbyville", graphics, "20", minutes, "-1"});
}

// The cases vary the letter case of the names, the digit in DORINFO and the blanks around numbers,
// none of which may change the result. Zero minutes is a valid value, not an error.
TEST(Dropfile, GoodLayoutsByNameAndByContent) {
  struct Case {
    const char* name;
    std::string text;
    DropfileKind kind;
    bool socket;
    int handle;
    int minutes;
    // DOOR32.SYS and DORINFO give false for 0 and true for the other values tried here (1 and 4, 1
    // and 3). In DOOR.SYS only GR gives true; NG and 7E give false.
    bool ansi;
    const char* user;
  };
  const Case cases[] = {
      {"DOOR32.SYS", door32("2", "5", "45", "1"), DropfileKind::kDoor32, true, 5, 45, true,
       "Ann Caller"},
      {"door32.sys", door32("0", "0", "10", "1"), DropfileKind::kDoor32, false, -1, 10, true,
       "Ann Caller"},
      {"DOOR32.SYS", door32(" 2 ", " 7", " 0 ", "4"), DropfileKind::kDoor32, true, 7, 0, true,
       "Ann Caller"},
      {"DOOR32.SYS", door32("1", "3", "60", "0"), DropfileKind::kDoor32, false, -1, 60, false,
       "Ann Caller"},
      {"DOOR.SYS", door_sys("30", "GR"), DropfileKind::kDoorSys, false, -1, 30, true,
       "Bob Sysop-Caller"},
      {"Door.Sys", door_sys("5", "NG"), DropfileKind::kDoorSys, false, -1, 5, false,
       "Bob Sysop-Caller"},
      {"DOOR.SYS", door_sys("5", "7E", 20), DropfileKind::kDoorSys, false, -1, 5, false,
       "Bob Sysop-Caller"},
      {"DORINFO1.DEF", dorinfo("1", "25"), DropfileKind::kDorinfo, false, -1, 25, true,
       "CAROL CALLER"},
      {"dorinfo3.def", dorinfo("0", "25"), DropfileKind::kDorinfo, false, -1, 25, false,
       "CAROL CALLER"},
      // Under other names the content tells.
      {"node1.drop", door32("2", "9", "15", "1"), DropfileKind::kDoor32, true, 9, 15, true,
       "Ann Caller"},
      {"caller.txt", door_sys("12", "GR"), DropfileKind::kDoorSys, false, -1, 12, true,
       "Bob Sysop-Caller"},
      {"info", dorinfo("3", "8"), DropfileKind::kDorinfo, false, -1, 8, true, "CAROL CALLER"},
      // LF line ends, and the DOS end-of-file mark after the last line.
      {"DOOR32.SYS", "2\n4\n0\nBBS\n1\nLF User\nlf\n10\n20\n1\n1\n\x1a", DropfileKind::kDoor32,
       true, 4, 20, true, "LF User"},
  };
  for (const Case& c : cases) {
    // Several cases share a file name, so the trace adds the first 30 characters of the content to
    // tell them apart.
    SCOPED_TRACE(c.name + std::string(" / ") + c.text.substr(0, 30));
    TempDir dir;
    ruk::testing::write_file(c.name, c.text);
    const Dropfile d = read_dropfile(c.name);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.socket, c.socket);
    EXPECT_EQ(d.handle, c.handle);
    EXPECT_EQ(d.minutes_left, c.minutes);
    EXPECT_EQ(d.ansi, c.ansi);
    EXPECT_EQ(d.user_name, c.user);
  }
}

// DOOR.SYS with the lines a new-files scan and the daily limits read.
std::string door_sys_with(const std::map<int, std::string>& set, int lines = 52) {
  // Unlike door_sys, the lines after the 20th are padded with blanks instead of "0", so a field
  // the test does not set counts as not given.
  std::vector<std::string> l;
  for (const char* each :
       {"COM0:",       "38400", "8",   "1",      "38400", "Y",  "N",        "Y",    "Y",  "Bob",
        "Springfield", "555",   "555", "SECRET", "20",    "12", "12/24/26", "1800", "30", "GR"})
    l.push_back(each);
  while (static_cast<int>(l.size()) < 52) l.push_back("");
  // Keys are line numbers counted from 1, as in the reader's messages, and must lie in 1 to 52,
  // since the index is not checked. They are set before the cut, so a key beyond `lines` has no
  // effect.
  for (const auto& [n, text] : set) l[static_cast<std::size_t>(n - 1)] = text;
  l.resize(static_cast<std::size_t>(lines));
  return crlf(l);
}

TEST(Dropfile, TheCallersRecordDatesAndDailyLimits) {
  TempDir dir;
  using ruk::viewer::CalendarDate;
  ruk::testing::write_file("DOOR.SYS", door_sys_with({{17, "12/24/26"},
                                                      {26, " 42 "},
                                                      {30, "300"},
                                                      {31, "1000"},
                                                      {43, "01-02-2027"},
                                                      {46, "5"},
                                                      {47, "2"}}));
  Dropfile d = read_dropfile("DOOR.SYS");
  EXPECT_EQ(d.user_record, 42);
  EXPECT_EQ(d.last_call_date, (CalendarDate{2026, 12, 24}));
  EXPECT_EQ(d.last_scan_date, (CalendarDate{2027, 1, 2}));
  EXPECT_EQ(d.day_kilobytes_used, 300);
  EXPECT_EQ(d.day_kilobytes_limit, 1000);
  EXPECT_EQ(d.day_files_limit, 5);
  EXPECT_EQ(d.day_files_used, 2);
  // The older 31-line form, blank lines and "never" dates give nothing.
  ruk::testing::write_file("DOOR.SYS", door_sys_with({{17, "00/00/00"}, {30, " "}}, 31));
  d = read_dropfile("DOOR.SYS");
  EXPECT_EQ(d.user_record, 0);
  EXPECT_FALSE(d.last_call_date || d.last_scan_date || d.day_kilobytes_used ||
               d.day_kilobytes_limit || d.day_files_limit || d.day_files_used);
  ruk::testing::write_file("DOOR32.SYS", door32("0", "0", "10", "1"));
  EXPECT_EQ(read_dropfile("DOOR32.SYS").user_record, 7);
  // A limit that is no number is not passed over.
  ruk::testing::write_file("DOOR.SYS", door_sys_with({{31, "lots"}}));
  // ADD_FAILURE is reached only when the reader returns normally. An exception of another type is
  // not caught here and fails the test through GoogleTest.
  try {
    read_dropfile("DOOR.SYS");
    ADD_FAILURE() << "accepted";
  } catch (const DropfileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "DOOR.SYS: line 31 (daily download K limit): \"lots\" is not a whole number");
  }
}

// Two-digit years turn over at 80: 80 is 1980 and 79 is 2079. Month and day need two digits, both
// separators must be the same, and the day must exist, so 02/29 passes for 2024 and not for 2023.
TEST(Dropfile, DatesInTheFormsTheyComeIn) {
  using ruk::viewer::CalendarDate;
  using ruk::viewer::parse_calendar_date;
  const struct {
    const char* text;
    std::optional<CalendarDate> date;
  } cases[] = {
      {"12/25/26", CalendarDate{2026, 12, 25}},
      {"12-25-93", CalendarDate{1993, 12, 25}},
      {" 03/01/80 ", CalendarDate{1980, 3, 1}},
      {"03/01/79", CalendarDate{2079, 3, 1}},
      {"02/29/2024", CalendarDate{2024, 2, 29}},
      {"2026-12-25", CalendarDate{2026, 12, 25}},
      {"02/29/2023", std::nullopt},
      {"00/00/00", std::nullopt},
      {"13/01/26", std::nullopt},
      {"12/25-26", std::nullopt},
      {"1/2/26", std::nullopt},
      {"all", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_calendar_date(c.text), c.date) << c.text;
  // The text form pads month and day to two digits and keeps the last two of the year, a form
  // parse_calendar_date reads.
  EXPECT_EQ(ruk::viewer::date_text({2027, 1, 3}), "01/03/27");
}

TEST(Dropfile, BadOnesNameTheFileAndTheLine) {
  struct Case {
    const char* name;
    std::string text;
    // Only the beginning of the expected message, so some entries stop partway through a sentence.
    const char* message;
  };
  const Case cases[] = {
      {"DOOR32.SYS", crlf({"2", "5", "38400", "BBS", "1"}),
       "DOOR32.SYS: line 6 (real name): missing (the file has 5 lines)"},
      {"DOOR32.SYS", door32("2", "5", "lots", "1"),
       "DOOR32.SYS: line 9 (minutes left): \"lots\" is not a whole number"},
      {"DOOR32.SYS", door32("2", "5", "-3", "1"),
       "DOOR32.SYS: line 9 (minutes left): -3 is out of range"},
      {"DOOR32.SYS", door32("3", "5", "10", "1"),
       "DOOR32.SYS: line 1 (comm type): 3 is out of range"},
      {"DOOR32.SYS", door32("2", "five", "10", "1"),
       "DOOR32.SYS: line 2 (comm or socket handle): \"five\" is not a whole number"},
      {"DOOR32.SYS", door32("2", "5", "10", "9"),
       "DOOR32.SYS: line 10 (emulation): 9 is out of range"},
      {"DOOR32.SYS", "", "DOOR32.SYS: line 1 (comm type): missing (the file has 0 lines)"},
      {"DOOR.SYS", door_sys("30", "GR", 19),
       "DOOR.SYS: line 20 (graphics mode): missing (the file has 19 lines)"},
      {"DOOR.SYS", door_sys("30", "XX"), "DOOR.SYS: line 20 (graphics mode): \"XX\" is none of"},
      {"DOOR.SYS", door_sys("3O", "GR"), "DOOR.SYS: line 19 (minutes left): \"3O\" is not a whole"},
      {"DOOR.SYS", "2\r\n", "DOOR.SYS: line 1 (COM port): \"2\" is not a COM port"},
      {"DORINFO1.DEF", crlf({"Board", "Sam", "Sysop", "COM0", "0 BAUD,N,8,1", "0", "A", "B", "X"}),
       "DORINFO1.DEF: line 10 (graphics): missing (the file has 9 lines)"},
      {"DORINFO1.DEF", dorinfo("1", "ten"), "DORINFO1.DEF: line 12 (minutes left): \"ten\""},
      {"caller.txt", "hello\r\nworld\r\n", "caller.txt: line 1: not a DOOR32.SYS, DOOR.SYS or"},
      {"caller.txt", "", "caller.txt: line 1: not a DOOR32.SYS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir dir;
    ruk::testing::write_file(c.name, c.text);
    try {
      read_dropfile(c.name);
      ADD_FAILURE() << "accepted";
    } catch (const DropfileError& e) {
      // Searching backwards from position 0 can match only at the start, so a result of 0 means
      // the message begins with the expected text.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

// Each path must end in a DropfileError: a file in a directory that does not exist, a FIFO and a
// directory. A reader that waited on the FIFO would hang this test, as nothing ever opens it for
// writing.
TEST(Dropfile, MissingOrNotARegularFile) {
  TempDir dir;
  ::mkfifo("DOOR32.SYS", 0600);  // a FIFO must not block the door
  std::filesystem::create_directory("dir.sys");
  for (const char* path : {"missing/DOOR32.SYS", "DOOR32.SYS", "dir.sys"}) {
    SCOPED_TRACE(path);
    try {
      read_dropfile(path);
      ADD_FAILURE() << "accepted";
    } catch (const DropfileError& e) {
      // The message must open with the path just as it was passed, directory part included. The
      // reason after the colon is left unchecked.
      EXPECT_EQ(std::string(e.what()).rfind(std::string(path) + ": ", 0), 0u) << e.what();
    }
  }
}

}  // namespace

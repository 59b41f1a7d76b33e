// What each compile keeps beside its records (full_data.h): per layout,
// what the listing's line gives; with the area's directory named in
// rukanda.ini, what the file on disk gives; and a viewer reading while the
// area is compiled again and again never joins one compile's records with
// another's data.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "compiled_listing.h"
#include "file_records.h"
#include "fixed_text.h"
#include "full_data.h"
#include "full_data_file.h"
#include "run_program.h"
#include "short_name.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk {
namespace {

using testing::pad;
using testing::read_file;
using testing::run_program;
using testing::TempDir;
using testing::write_file;
namespace fs = std::filesystem;

std::string text_of(const std::optional<CalendarDate>& d) {
  if (!d) return "-";
  return std::to_string(d->year) + "-" + std::to_string(d->month) + "-" + std::to_string(d->day);
}

// One record's full data in a line, for the expectations and the failures.
std::string text_of(const FullData& d) {
  std::string s = "bytes " + (d.bytes ? std::to_string(*d.bytes) : "-");
  s += " listed " + text_of(d.listed) + " added " + text_of(d.added);
  s += " mtime " + (d.added_time ? std::to_string(*d.added_time) : "-");
  if (!d.name.empty())
    s += std::string(d.name_source == NameSource::disk ? " disk " : " listed ") + d.name;
  return s;
}

// Every record of area `area` as "NAME: full data", fillers left out.
std::vector<std::string> full_data_of(long area) {
  CompiledListing listing = CompiledListing::open_read_only(area);
  FullDataReader full = FullDataReader::open_beside(listing);
  std::vector<std::string> out;
  if (!full.present()) return {"no full data"};
  for (long k = 1; k <= listing.count(); ++k) {
    const FileRecord r = listing.read(k);
    if (is_filler(r)) continue;
    out.push_back(std::string(trim_right(view(r.filename))) + ": " + text_of(full.read(k, r)));
  }
  return out;
}

const std::string kNothing = "bytes - listed - added - mtime -";

TEST(FullDataCompile, EachLayoutKeepsWhatItsLinesGive) {
  const struct {
    const char* layout;
    const char* program;
    std::string listing;
    std::vector<std::string> expected;
  } cases[] = {
      {"rukms's own",
       RUKMS_PATH,
       pad("GAMES.ZIP", 13) + "  12k 03/15/93 Games\r\n" + pad("OLD.ARC", 13) +
           "  99k 01/02/85 Old\r\n",
       {"GAMES.ZIP: bytes - listed 1993-3-15 added 1993-3-15 mtime -",
        "OLD.ARC: bytes - listed 1985-1-2 added 1985-1-2 mtime -"}},
      {"rukdor's own",
       RUKDOR_PATH,
       "GAMES.ZIP      123456  03-15-93  Games\r\n"
       "                               | more about games\r\n"
       "NEW.ZIP       9876543  01-02-27  New\r\n",
       {"GAMES.ZIP: bytes 123456 listed 1993-3-15 added 1993-3-15 mtime -", ": " + kNothing,
        "NEW.ZIP: bytes 9876543 listed 2027-1-2 added 2027-1-2 mtime -"}},
      {"pcboard-2dates",
       RUKDOR_PATH,
       "GAMES.ZIP   325,224  03-15-93  04-01-93  Games\r\n",
       {"GAMES.ZIP: bytes 325224 listed 1993-3-15 added 1993-3-15 mtime -"}},
      {"numbered",
       RUKMS_PATH,
       "  1  GAMES.ZIP   173K  Apr 04, 1992  Games\r\n",
       {"GAMES.ZIP: bytes - listed 1992-4-4 added 1992-4-4 mtime -"}},
      {"colon-k", RUKMS_PATH, "GAMES   .ZIP:  12k :Games\r\n", {"GAMES.ZIP: " + kNothing}},
      {"wildcat-nodate", RUKMS_PATH, "GAMES.ZIP       12k Games\r\n", {"GAMES.ZIP: " + kNothing}},
      {"files-bbs", RUKMS_PATH, "GAMES.ZIP  Games\r\n", {"GAMES.ZIP: " + kNothing}},
      {"auto",
       RUKDOR_PATH,
       "IRLINK.ZIP      73490 04/13/92 Infrared link\r\n"
       "ABCDEFGHIJKL.ZIP 139264 07/04/91 Cut at twelve\r\n"
       "SMALL.ZIP         32k 12/07/91 A size in K\r\n",
       {"IRLINK.ZIP: bytes 73490 listed 1992-4-13 added 1992-4-13 mtime -",
        "ABCDEFGHIJKL: bytes 139264 listed 1991-7-4 added 1991-7-4 mtime - listed "
        "ABCDEFGHIJKL.ZIP",
        "SMALL.ZIP: bytes - listed 1991-12-7 added 1991-12-7 mtime -"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_file("L.LST", c.listing);
    std::vector<std::string> args = {c.program, "L.LST", "1"};
    const std::string layout = c.layout;
    if (layout.find("own") == std::string::npos) args.push_back("--layout=" + layout);
    const auto r = run_program(args);
    ASSERT_EQ(r.status, 0) << c.layout << "\n" << r.err;
    EXPECT_EQ(full_data_of(1), c.expected) << c.layout;
  }
}

// `name` in `dir`, `bytes` long, modified at `when`.
void put_file(const fs::path& dir, const std::string& name, std::size_t bytes, std::time_t when) {
  write_file(dir / name, std::string(bytes, 'x'));
  const timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / name).c_str(), times, 0), 0);
}

// The local day of `when`, as the compile takes the day a file came.
std::string local_day(std::time_t when) {
  std::tm t{};
  ::localtime_r(&when, &t);
  return std::to_string(t.tm_year + 1900) + "-" + std::to_string(t.tm_mon + 1) + "-" +
         std::to_string(t.tm_mday);
}

TEST(FullDataCompile, TheFilesOnDiskGiveSizeTimeAndWholeName) {
  TempDir dir;
  fs::create_directory("files");
  const std::time_t when = 1767225600;  // 2026-01-01 00:00 UTC
  put_file("files", "GAMES.ZIP", 5000, when);
  put_file("files", "Quarterly Report 2026.pdf", 7000, when + 86400 * 3);
  put_file("files", "real.txt", 10, when);
  fs::create_symlink("real.txt", "files/LINK.TXT");
  const std::string quarterly = short_entry_name("Quarterly Report 2026.pdf");
  write_file("rukanda.ini", "[area 1]\nfiles = files\n");
  write_file("L.LST", pad("GAMES.ZIP", 13) + "   12345  03-15-93  Listed bigger\r\n" +
                          pad(quarterly, 13) +
                          "    6999  03-16-93  Listed under its short form\r\n" +
                          pad("LINK.TXT", 13) + "      10  03-17-93  A link is never followed\r\n" +
                          pad("GONE.ZIP", 13) + "     100  03-18-93  Not on disk\r\n");
  const auto r = run_program({RUKDOR_PATH, "L.LST", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string t = std::to_string(when);
  EXPECT_EQ(
      full_data_of(1),
      (std::vector<std::string>{
          "GAMES.ZIP: bytes 5000 listed 1993-3-15 added " + local_day(when) + " mtime " + t,
          quarterly + ": bytes 7000 listed 1993-3-16 added " + local_day(when + 86400 * 3) +
              " mtime " + std::to_string(when + 86400 * 3) + " disk Quarterly Report 2026.pdf",
          "LINK.TXT: bytes 10 listed 1993-3-17 added 1993-3-17 mtime -",
          "GONE.ZIP: bytes 100 listed 1993-3-18 added 1993-3-18 mtime -"}));
}

TEST(FullDataCompile, SettingsThatCannotBeUsedAreSaidAndTheCompileGoesOn) {
  const struct {
    const char* ini;
    const char* said;
  } cases[] = {
      {"[area 1]\nfiles = nowhere\n",
       "area 1: files = nowhere: the area's download directory is "
       "missing; the sizes and dates of its files on disk are not "
       "kept"},
      {"[area 1\nfiles = x\n", "rukanda.ini: line 1"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_file("rukanda.ini", c.ini);
    write_file("L.LST", pad("GAMES.ZIP", 13) + "   12345  03-15-93  Games\r\n");
    const auto r = run_program({RUKDOR_PATH, "L.LST", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(full_data_of(1), (std::vector<std::string>{"GAMES.ZIP: bytes 12345 listed "
                                                         "1993-3-15 added 1993-3-15 mtime -"}));
  }
}

TEST(FullDataCompile, CheckWritesNoFullData) {
  TempDir dir;
  write_file("L.LST", pad("GAMES.ZIP", 13) + "   12345  03-15-93  Games\r\n");
  ASSERT_EQ(run_program({RUKDOR_PATH, "--check", "L.LST", "1"}).status, 0);
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"L.LST"}));
}

// Two listings of area 1 whose names tell their sizes apart: "A<i>.ZIP" of
// 1000 + i bytes, "B<i>.ZIP" of 50000 + i.
std::string race_listing(char letter, int count, int base) {
  std::string s;
  for (int i = 1; i <= count; ++i) {
    const std::string size = std::to_string(base + i);
    s += pad(std::string(1, letter) + std::to_string(i) + ".ZIP", 13) +
         std::string(8 - size.size(), ' ') + size + "  03-15-93  file\r\n";
  }
  return s;
}

TEST(FullDataCompile, AViewerReadingDuringCompilesNeverMixesTwoCompiles) {
  TempDir dir;
  // The same length, so that a reused inode can carry the same size, and
  // compiled one after the other as fast as the machine goes.
  write_file("A.LST", race_listing('A', 300, 1000));
  write_file("B.LST", race_listing('B', 300, 50000));
  ASSERT_EQ(run_program({RUKDOR_PATH, "A.LST", "1"}).status, 0);
  constexpr int kCompiles = 60;
  std::atomic<bool> done{false};
  std::thread compiles([&] {
    for (int i = 0; i < kCompiles; ++i)
      run_program({RUKDOR_PATH, i % 2 == 0 ? "B.LST" : "A.LST", "1"});
    done = true;
  });
  long mixed = 0, with_data = 0, reads = 0, absent = 0;
  std::string first_mixed;
  while (!done) {
    CompiledListing listing = CompiledListing::open_read_only(1);
    FullDataReader full = FullDataReader::open_beside(listing);
    ++reads;
    // Between a compile's two renames: the listing of one compile, the
    // full data of the next, which names another listing.
    if (!full.present()) ++absent;
    // A few records a time, so that the opens come often and fall between
    // the two renames of a compile as often as the timing allows.
    for (long k = 1; k <= listing.count(); k += 97) {
      const FileRecord r = listing.read(k);
      if (is_filler(r)) continue;
      const FullData d = full.read(k, r);
      if (!d.bytes) continue;
      ++with_data;
      const std::string name(trim_right(view(r.filename)));
      const long i = std::stol(name.substr(1));
      const std::uint64_t right = (name[0] == 'A' ? 1000 : 50000) + i;
      if (*d.bytes != right) {
        if (mixed++ == 0) first_mixed = name + " read " + std::to_string(*d.bytes);
      }
    }
  }
  compiles.join();
  EXPECT_EQ(mixed, 0) << first_mixed << " (" << reads << " reads)";
  // Whatever the timing, the last compile's pair is whole at the end.
  EXPECT_EQ(full_data_of(1).front(), "A1.ZIP: bytes 1001 listed 1993-3-15 added 1993-3-15 mtime -");
  std::cout << reads << " reads of " << kCompiles << " compiles, " << with_data
            << " records read with full data, " << absent
            << " reads found full data of another compile\n";
}

}  // namespace
}  // namespace ruk

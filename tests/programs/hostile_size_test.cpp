// Every program given a sparse file of 2 GB where a data file, a listing or
// a dropfile belongs: its peak memory (getrusage of the child) stays far
// below the file's size. The figures are printed for the record; the
// check is only that they stay under 64 MB.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "file_records.h"
#include "program_table.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

using ruk::testing::kPeaksAreTheProgramsOwn;
using ruk::testing::ProgramOptions;
using ruk::testing::run_program;
using ruk::testing::write_file;

constexpr off_t kHuge = off_t{2} << 30;
constexpr long kPeakLimitKb = 64 * 1024;

const char* path_of(std::string_view name) {
  for (const ProgramEntry& p : kPrograms)
    if (p.name == name) return p.path;
  return "";
}

void make_huge(const std::string& name) {
  write_file(name, "");
  ASSERT_EQ(::truncate(name.c_str(), kHuge), 0);
}

// A DOOR32.SYS for a caller on standard input and output.
const std::string kDropfile = "0\r\n0\r\n38400\r\nBBS\r\n1\r\nJoe\r\nJoe\r\n1\r\n30\r\n1\r\n1\r\n";

TEST(HostileSizes, EveryProgramsPeakMemoryStaysBoundedOnA2GbSparseFile) {
  const struct {
    const char* what;
    const char* huge;  // the file made 2 GB
    std::vector<std::string> argv;
    const char* keys;  // standard input, or nullptr for none
  } cases[] = {
      {"rukms, a listing", "BIG.LST", {path_of("rukms"), "BIG.LST", "1"}, nullptr},
      {"rukms /L /A, the area list",
       "Arealist.Dat",
       {path_of("rukms"), "M.LST", "1", "/L", "/A"},
       nullptr},
      {"rukdor, a listing", "BIG.LST", {path_of("rukdor"), "BIG.LST", "1"}, nullptr},
      {"rukdor, the area list", "Arealist.Dat", {path_of("rukdor"), "M.LST", "1"}, nullptr},
      {"rukarea list, a compiled listing", "Dir1a", {path_of("rukarea"), "list"}, nullptr},
      {"rukarea --json, the area list",
       "Arealist.Dat",
       {path_of("rukarea"), "list", "--json"},
       nullptr},
      {"rukarea set, the area list",
       "Arealist.Dat",
       {path_of("rukarea"), "set", "1", "A"},
       nullptr},
      {"rukarea header, a listing", "BIG.LST", {path_of("rukarea"), "header", "BIG.LST"}, nullptr},
      {"ruk door, the area list", "Arealist.Dat", {path_of("ruk"), "--door", "DOOR32.SYS"}, ""},
      {"ruk door, a compiled listing opened",
       "Dir1a",
       {path_of("ruk"), "--door", "DOOR32.SYS"},
       "\r"},
      {"ruk door, the dropfile", "DOOR32.SYS", {path_of("ruk"), "--door", "DOOR32.SYS"}, ""},
      {"rukscan, a FILES.BBS", "files/FILES.BBS", {path_of("rukscan"), "files"}, nullptr},
      {"rukscan, a DESCRIPT.ION", "files/DESCRIPT.ION", {path_of("rukscan"), "files"}, nullptr},
      {"rukscan, an archive", "files/BIG.ZIP", {path_of("rukscan"), "files"}, nullptr},
      {"rukscan --update, the listing",
       "BIG.LST",
       {path_of("rukscan"), "--update", "BIG.LST", "files"},
       nullptr},
      // F2, a text and Enter: every listing searched; the keys' pipe stays
      // open meanwhile (its end would end the door first).
      {"ruk door, F2 over a compiled listing",
       "Dir1a",
       {"/bin/sh", "-c",
        "(printf '\\033OQFILE\\r'; sleep 3) | " + std::string(path_of("ruk")) +
            " --door DOOR32.SYS"},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ruk::testing::TempDir dir;
    write_file("M.LST", "**** Games\r\n\r\nA.ZIP           1k 03/15/93 one\r\n");
    ruk::testing::write_area_list({"Games"});
    write_file("DOOR32.SYS", kDropfile);
    std::filesystem::create_directory("files");
    make_huge(c.huge);
    ProgramOptions o;
    if (c.keys) {
      write_file("keys", c.keys);
      o.stdin_from = "keys";
    }
    const auto r = run_program(c.argv, o);
    EXPECT_GE(r.status, 0) << r.err;  // ended, not killed
    if (kPeaksAreTheProgramsOwn) {
      EXPECT_LT(r.peak_kb, kPeakLimitKb);
    }
    if (c.keys && *c.keys == '\r') {
      EXPECT_NE(r.out.find("Viewing Area: Games"), std::string::npos) << "the area was not opened";
    }
    std::printf("%-40s peak %6ld KB, status %d\n", c.what, r.peak_kb, r.status);
  }
}

}  // namespace

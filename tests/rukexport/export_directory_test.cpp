// rukexport -o DIR as cron runs it: a file per area, each replaced whole;
// a run again rewrites only the areas whose compiled listing or name
// changed, index.html when any did, and removes the files of areas gone
// from the board. A failed write leaves the old file and says which.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <future>
#include <map>
#include <string>

#include "export_board.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace ruk::testing;

// The inode of every file in `dir`: a file replaced gets a new one.
std::map<std::string, ino_t> inodes(const fs::path& dir) {
  std::map<std::string, ino_t> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    struct stat st {};
    ::stat(e.path().c_str(), &st);
    out[e.path().filename().string()] = st.st_ino;
  }
  return out;
}

std::string report(const char* format, const std::string& dir, int written, int unchanged,
                   int removed) {
  return std::string(format) + " into " + dir + ": areas written " + std::to_string(written) +
         ", unchanged " + std::to_string(unchanged) + ", removed " + std::to_string(removed) + "\n";
}

TEST(DirectoryExport, ASecondRunRewritesOnlyWhatChanged) {
  TempDir dir;
  write_board();
  const std::string web = (dir.path() / "web").string();
  auto r = export_board({"--format", "html", "-o", "web"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, report("html", web, 3, 0, 0));
  EXPECT_EQ(dir.entries(),
            (std::set<std::string>{"Arealist.Dat", "Dir1a", "Dir2a", "Dir3a", "web"}));
  const auto first = inodes(web);
  EXPECT_EQ(first.size(), 5u);  // three pages, index.html, the state

  r = export_board({"--format", "html", "-o", "web"});
  EXPECT_EQ(r.out, report("html", web, 0, 3, 0));
  EXPECT_EQ(inodes(web), first);

  // Area 2 compiled again (a new file renamed in place); area 1 renamed.
  // Name 1-12, size 14-20, date 24-31, description from 34.
  write_file("NEW.TXT", "NEWFILE.ZIP    12345   01-02-27  Came in today\r\n");
  ASSERT_EQ(run_program({RUKDOR_PATH, "NEW.TXT", "2"}).status, 0);
  write_area_list({"Games and more", kBoxName, kHostileName});
  r = export_board({"--format", "html", "-o", "web"});
  EXPECT_EQ(r.out, report("html", web, 2, 1, 0));
  auto now = inodes(web);
  EXPECT_NE(now["area1.html"], first.at("area1.html"));
  EXPECT_NE(now["area2.html"], first.at("area2.html"));
  EXPECT_EQ(now["area3.html"], first.at("area3.html"));
  EXPECT_NE(now["index.html"], first.at("index.html"));
  const std::string index = read_file(fs::path(web) / "index.html");
  EXPECT_NE(index.find(">Games and more</a>"), std::string::npos) << index;
  // Compiled now, area 2 has its full data: the date with its day.
  EXPECT_NE(index.find("<td class=\"date\">2027-01-02</td>"), std::string::npos) << index;

  // A page deleted by hand is written again; another base URL rewrites all.
  fs::remove(fs::path(web) / "area3.html");
  EXPECT_EQ(export_board({"--format", "html", "-o", "web"}).out, report("html", web, 1, 2, 0));
  EXPECT_EQ(export_board({"--format", "html", "-o", "web", "--base-url", "/f/"}).out,
            report("html", web, 3, 0, 0));
}

TEST(DirectoryExport, AreasGoneFromTheBoardLoseTheirFilesOnAWholeBoardRun) {
  TempDir dir;
  write_board();
  const std::string out = (dir.path() / "out").string();
  ASSERT_EQ(export_board({"--format", "json", "-o", "out"}).status, 0);
  ASSERT_EQ(export_board({"--format", "csv", "-o", "out"}).status, 0);
  write_area_list({"Games", kBoxName});
  // A run of one area leaves the others alone.
  EXPECT_EQ(export_board({"--format", "json", "-o", "out", "--area", "1"}).out,
            report("json", out, 0, 1, 0));
  EXPECT_TRUE(fs::exists(fs::path(out) / "area3.json"));
  EXPECT_EQ(export_board({"--format", "json", "-o", "out"}).out, report("json", out, 0, 2, 1));
  EXPECT_FALSE(fs::exists(fs::path(out) / "area3.json"));
  EXPECT_TRUE(fs::exists(fs::path(out) / "area3.csv")) << "another format's files stay";
}

// Runs at once into one directory each keep what the others wrote: the
// state ends with every area, so a run after them writes nothing.
TEST(DirectoryExport, RunsAtOnceKeepEachOthersAreas) {
  TempDir dir;
  write_board();
  const std::string out = (dir.path() / "out").string();
  for (int round = 0; round < 5; ++round) {
    std::filesystem::remove_all(out);
    std::vector<std::future<ProgramResult>> runs;
    for (const char* area : {"1", "2", "3"})
      runs.push_back(std::async(std::launch::async, [area] {
        return export_board({"--format", "csv", "-o", "out", "--area", area});
      }));
    for (auto& run : runs) EXPECT_EQ(run.get().status, 0);
    EXPECT_EQ(export_board({"--format", "csv", "-o", "out"}).out, report("csv", out, 0, 3, 0));
  }
}

TEST(DirectoryExport, AFailedWriteLeavesTheOldFileAndNamesTheNewOne) {
  TempDir dir;
  write_board();
  ASSERT_EQ(export_board({"--format", "csv", "-o", "out"}).status, 0);
  const std::string before = read_file("out/area3.csv");
  // Area 3 grows past what the disk takes.
  std::vector<ruk::FileRecord> many;
  for (int i = 0; i < 2000; ++i) many.push_back(numbered(i + 1));
  write_listing(3, many);
  ProgramOptions full_disk;
  full_disk.file_size_limit = 16 * 1024;
  const auto r = run_program({RUKEXPORT_PATH, "--format", "csv", "-o", "out"}, full_disk);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "rukexport: " + (dir.path() / "out" / "area3.csv").string() +
                       ": disk full (error 61)\n");
  EXPECT_EQ(read_file("out/area3.csv"), before);
  for (const auto& e : fs::directory_iterator("out"))
    EXPECT_EQ(e.path().filename().string().find(".ruk-tmp"), std::string::npos) << e.path();
}

TEST(DirectoryExport, FailuresAreOneLineNamingTheFileOrValue) {
  TempDir dir;
  write_board();
  write_file("plain", "");
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const Case cases[] = {
      {{"-o", "plain"},
       "rukexport: " + (dir.path() / "plain").string() +
           " (not a directory): path/file access error (error 75)\n"},
      {{"--area", "9"},
       "rukexport: area 9 (not in Arealist.Dat, no compiled listing): file not found (error "
       "53)\n"},
      {{"-C", "missing"}, "rukexport: missing: path not found (error 76)\n"},
  };
  for (const Case& c : cases) {
    const auto r = export_board(c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
  }
  ProgramOptions full;
  full.stdout_to = "/dev/full";
  const auto r = run_program({RUKEXPORT_PATH}, full);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "rukexport: standard output: disk full (error 61)\n");
}

}  // namespace

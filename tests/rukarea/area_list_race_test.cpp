// The real programs changing one area list at the same time: rukarea and
// rukarea, rukarea and a master compile with /A, two master compiles. Each
// round starts them together and checks that every change each made is in
// the list afterwards, and that the list never became shorter; and two
// rukarea commands changing the board's settings.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "file_records.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk::testing {
namespace {

constexpr int kRounds = 50;

// The programs of `runs` started at once, each on its own thread; their
// results in the same order.
std::vector<ProgramResult> run_together(const std::vector<std::vector<std::string>>& runs) {
  std::vector<ProgramResult> results(runs.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < runs.size(); ++i)
    threads.emplace_back([&, i] { results[i] = run_program(runs[i], in_locale("C.UTF-8")); });
  for (std::thread& t : threads) t.join();
  return results;
}

// A master listing of areas `first` to `last`, each titled "Dir<n>" with a
// few entries, for `rukms MASTER 1 /L /A` to take a moment.
std::string master_listing(int first, int last) {
  std::string text;
  for (int n = first; n <= last; ++n) {
    text += "**** Dir" + std::to_string(n) + "a\r\n\r\n";
    for (int k = 0; k < 20; ++k)
      text += "F" + std::to_string(k) + ".ZIP         1k 03/15/93 entry\r\n";
  }
  return text;
}

std::string record_of(const std::string& list, int n) {
  return list.substr(static_cast<std::size_t>(n - 1) * 44, 44);
}

void expect_all_ok(const std::vector<ProgramResult>& results, int round) {
  for (const ProgramResult& r : results) EXPECT_EQ(r.status, 0) << "round " << round << r.err;
}

TEST(AreaListRaces, TwoRukareaSetsOnDifferentAreasBothStay) {
  TempDir dir;
  for (int round = 0; round < kRounds; ++round) {
    write_area_list({"One", "Two", "Three", "Four"});
    const std::string a = "A" + std::to_string(round), b = "B" + std::to_string(round);
    expect_all_ok(run_together({{RUKAREA_PATH, "set", "2", a}, {RUKAREA_PATH, "set", "3", b}}),
                  round);
    const std::string list = read_file("Arealist.Dat");
    ASSERT_EQ(list, area_record("One", 0) + area_record(a, 0) + area_record(b, 0) +
                        area_record("Four", 0))
        << "round " << round;
  }
}

TEST(AreaListRaces, ARukareaChangeDuringAMasterCompileStays) {
  TempDir dir;
  write_file("MASTER.LST", master_listing(1, 30));
  for (int round = 0; round < kRounds; ++round) {
    write_area_list({});
    const std::string name = "Sysop " + std::to_string(round);
    expect_all_ok(run_together({{RUKMS_PATH, "MASTER.LST", "1", "/L", "/A"},
                                {RUKAREA_PATH, "set", "40", name},
                                {RUKAREA_PATH, "skip", "5", std::to_string(round % 10)}}),
                  round);
    const std::string list = read_file("Arealist.Dat");
    ASSERT_EQ(list.size(), 40u * 44) << "round " << round;
    // Area 40 the compile never touched; area 5 it named while rukarea set
    // its header lines (fewer than its entries: the areas stay as they are
    // whichever value the compile meets).
    EXPECT_EQ(record_of(list, 40), area_record(name, 0)) << "round " << round;
    EXPECT_EQ(record_of(list, 5), area_record("Dir5a", round % 10)) << "round " << round;
    for (int n = 1; n <= 30; ++n)
      ASSERT_EQ(record_of(list, n).substr(0, 42),
                area_record("Dir" + std::to_string(n) + "a", 0).substr(0, 42))
          << "round " << round << ", area " << n;
  }
}

TEST(AreaListRaces, TwoMasterCompilesOfDifferentAreasKeepEveryName) {
  TempDir dir;
  write_file("LOW.LST", master_listing(1, 50));
  write_file("HIGH.LST", master_listing(51, 100));
  for (int round = 0; round < kRounds; ++round) {
    write_area_list({});
    expect_all_ok(run_together({{RUKMS_PATH, "LOW.LST", "1", "/L", "/A"},
                                {RUKMS_PATH, "HIGH.LST", "51", "/L", "/A"}}),
                  round);
    std::string expected;
    for (int n = 1; n <= 100; ++n) expected += area_record("Dir" + std::to_string(n) + "a", 0);
    ASSERT_EQ(read_file("Arealist.Dat"), expected) << "round " << round;
  }
}

TEST(AreaListRaces, TwoRukareaFilesOnDifferentAreasBothStay) {
  TempDir dir;
  for (int round = 0; round < kRounds; ++round) {
    write_file("rukanda.ini", "[door]\nlog = dl.log\n");
    const std::string a = "/srv/a" + std::to_string(round), b = "/srv/b" + std::to_string(round);
    expect_all_ok(run_together({{RUKAREA_PATH, "files", "1", a}, {RUKAREA_PATH, "files", "2", b}}),
                  round);
    const std::string ini = read_file("rukanda.ini");
    EXPECT_NE(ini.find("[area 1]\nfiles = " + a + "\n"), std::string::npos) << "round " << round;
    EXPECT_NE(ini.find("[area 2]\nfiles = " + b + "\n"), std::string::npos) << "round " << round;
    ASSERT_EQ(ini.rfind("[door]\nlog = dl.log\n", 0), 0u) << "round " << round;
  }
}

}  // namespace
}  // namespace ruk::testing

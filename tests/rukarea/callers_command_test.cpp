// `rukarea callers` on real callers' databases in scratch directories: the
// table and its JSON, a caller forgotten, and what it refuses.
#include <gtest/gtest.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "caller_db.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk::testing {
namespace {

// Puts the program's path before `args`, so that a test names only the subcommand and its
// arguments.
ProgramResult rukarea(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {RUKAREA_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, {});
}

TEST(RukareaCallers, ListsAndForgetsCallers) {
  TempDir dir;
  ProgramResult r = rukarea({"callers"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "No caller is kept in rukanda.db yet: the door adds each at the first call.\n");
  EXPECT_FALSE(std::filesystem::exists("rukanda.db")) << "listing creates no database";
  // The database named in rukanda.ini.
  write_file("rukanda.ini", "[door]\ndatabase = board.db\n");
  // One time serves both the records and the later JSON check, so last_scan can be compared
  // exactly.
  const std::int64_t now = std::time(nullptr);
  {
    // The inner block destroys this object before rukarea opens the same file. Bob gets a session
    // but no scan, so his last_scan must come out as null.
    CallerDatabase db("board.db");
    db.begin_session({7, "Ann Caller"}, now);
    db.add_downloads({7, "Ann Caller"}, 2, 300000, now);
    db.set_last_scan({7, "Ann Caller"}, now);
    db.begin_session({9, "Bob Caller"}, now);
  }
  r = rukarea({"callers"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("    1       7  Ann Caller                     1  "), std::string::npos)
      << r.out;
  // 300000 / 1024 is 292.97, shown as 293K.
  EXPECT_NE(r.out.find("2 / 293K       2 / 293K\n"), std::string::npos) << r.out;
  r = rukarea({"callers", "--json"});
  const auto json = nlohmann::json::parse(r.out);
  ASSERT_EQ(json.size(), 2U);
  EXPECT_EQ(json[0]["last_scan"], now);
  EXPECT_EQ(json[0]["total_bytes"], 300000);
  EXPECT_TRUE(json[1]["last_scan"].is_null());
  // The 1 is the row number from the table's first column, not the 7 Ann was entered with.
  r = rukarea({"callers", "--reset", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Caller 1 forgotten"), std::string::npos);
  // The first case needs the reset above: row 1 is gone, and Bob's row does not move up into it.
  const struct {
    std::vector<std::string> args;
    const char* why;
  } refused[] = {
      {{"callers", "--reset", "1"}, "rukarea: caller ID 1: no such caller in board.db\n"},
      {{"callers", "--reset", "x"}, "rukarea: caller ID x: not a row number"},
  };
  for (const auto& c : refused) {
    r = rukarea(c.args);
    EXPECT_EQ(r.status, 2);
    // Only the start of the message is compared, so `why` may stop before its end.
    EXPECT_EQ(r.err.rfind(c.why, 0), 0U) << r.err;
  }
  // rukanda.ini still names board.db, so this replaces the database in use with bytes that are no
  // database.
  write_file("board.db", std::string(4096, 'x'));
  r = rukarea({"callers"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "rukarea: board.db: cannot read: file is not a database\n");
}

}  // namespace
}  // namespace ruk::testing

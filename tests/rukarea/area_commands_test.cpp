// The real rukarea on real area lists in scratch directories: each command
// with the bytes of the list it leaves, then the inputs it refuses and the
// failures it meets, each leaving the list as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "file_records.h"
#include "full_data.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_files.h"
#include "unprivileged.h"

namespace ruk::testing {
namespace {

// The name under which rukarea creates a list when the directory has none. A list already there in
// other capitals is found and keeps its own spelling.
const std::string kList = "Arealist.Dat";

// Runs the program in the current directory, which the tests make a scratch one. A caller's LC_ALL
// wins; otherwise C.UTF-8 is set, so that the names typed and shown do not hang on the locale the
// tests are run in.
ProgramResult rukarea(const std::vector<std::string>& args, const ProgramOptions& options = {}) {
  std::vector<std::string> argv = {RUKAREA_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  ProgramOptions o = options;
  if (!o.env.contains("LC_ALL")) o.env["LC_ALL"] = "C.UTF-8";
  return run_program(argv, o);
}

// Zero bytes for expected lists. A record is 44 bytes, 42 of name and 2 of skip count, so
// zeros(44) is one empty record and zeros(88) two.
std::string zeros(std::size_t n) {
  return std::string(n, '\0');
}

// A record no compiler would write: NUL bytes inside the name, an odd
// skip_lines. It must come through every command untouched.
const std::string kOddRecord = std::string("Old\0\0name", 9) + std::string(33, '\xFA') + "\x34\x12";

struct CommandCase {
  const char* what;
  std::optional<std::string> before;  // nullopt: no area list
  std::vector<std::string> args;
  std::string after;
};

TEST(RukareaCommands, EachCommandLeavesTheseBytes) {
  // Setting area 3 with no list puts two empty records of 44 bytes first, hence zeros(88). In
  // kOddRecord the last bytes, 34 12, are the count 0x1234, low byte first, which a new name must
  // keep. The accented name is split into two literals because \x82 followed by c would be read as
  // one longer hex escape.
  const std::vector<CommandCase> cases = {
      {"set on a missing list", std::nullopt, {"set", "1", "Games"}, area_record("Games", 0)},
      {"set past the end",
       std::nullopt,
       {"set", "3", "Games"},
       zeros(88) + area_record("Games", 0)},
      {"words joined by single blanks",
       std::nullopt,
       {"set", "1", "Sound", "and", "Music"},
       area_record("Sound and Music", 0)},
      {"name and skip together",
       std::nullopt,
       {"set", "1", "Games", "--skip", "5"},
       area_record("Games", 5)},
      {"UTF-8 typed, code page 437 stored",
       std::nullopt,
       {"set", "1", "Téléchargements"},
       area_record("T\x82l\x82"
                   "chargements",
                   0)},
      {"a name of 42 characters",
       std::nullopt,
       {"set", "1", std::string(42, 'x')},
       area_record(std::string(42, 'x'), 0)},
      {"--cut keeps 42",
       std::nullopt,
       {"set", "1", std::string(50, 'y'), "--cut"},
       area_record(std::string(42, 'y'), 0)},
      {"set --skip alone keeps the name",
       area_record("Games", 0) + kOddRecord,
       {"set", "1", "--skip", "3"},
       area_record("Games", 3) + kOddRecord},
      {"set a name keeps the skip bytes",
       kOddRecord,
       {"set", "1", "New"},
       area_record("New", 0x1234)},
      {"skip changes only the count",
       kOddRecord + area_record("Utils", 0),
       {"skip", "2", "32767"},
       kOddRecord + area_record("Utils", 32767)},
      {"skip past the end", std::nullopt, {"skip", "2", "4"}, zeros(44) + zeros(42) + le16(4)},
      {"clear empties one record",
       area_record("A", 1) + kOddRecord + area_record("C", 3),
       {"clear", "2"},
       area_record("A", 1) + zeros(44) + area_record("C", 3)},
      {"remove the last",
       area_record("A", 1) + kOddRecord + area_record("C", 3),
       {"remove", "3"},
       area_record("A", 1) + kOddRecord},
      {"remove the only area", area_record("A", 1), {"remove", "1"}, ""},
      {"a cut record at the end stays",
       kOddRecord + "tail",
       {"set", "1", "X"},
       area_record("X", 0x1234) + "tail"},
      {"a list spelt in capitals is the one changed",
       std::nullopt,
       {"set", "1", "Games"},
       area_record("Games", 2)},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string list = kList;
    // This case is picked out by the word "capitals" in its description, so rewording that breaks
    // it. Its list is written here under the other spelling with a count of 2, which the expected
    // record shows was kept.
    if (std::string(c.what).find("capitals") != std::string::npos) {
      list = "AREALIST.DAT";
      write_file(list, area_record("Old", 2));
    }
    if (c.before) write_file(list, *c.before);
    const ProgramResult r = rukarea(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(list), c.after);
    // One list, under the name it had; no temporary file left beside it.
    EXPECT_EQ(dir.entries(), std::set<std::string>{list});
  }
}

// Covers four kinds of row: an area with name and listing, an empty record, a named area with no
// listing, and a listing numbered past the list's end. Area 7 has no record, so its skip column
// holds a dash rather than 0.
TEST(RukareaCommands, ListShowsNamesSkipsAndWhatTheViewerCounts) {
  TempDir dir;
  write_file(kList, area_record("Games", 5) + zeros(44) + area_record("T\x82l\x82", 0));
  // Area 1: two entries, the first with a continuation record (2 files as
  // the viewer counts them, 219 + 12 K), padded with filler records as the
  // PCBoard compiler leaves it.
  write_listing(1, {entry("A.ZIP", " 219 ", "Mar 93", "a"), entry("", "", "Mar 93", "more"),
                    entry("B.ZIP", "  12 ", "Mar 93", "b")});
  // The listing is moved to the name DIR1A with five filler records at its end. The program must
  // find it in those capitals, report it as Dir1a, and count none of the fillers among the 2
  // files.
  std::string dir1 = read_file("Dir1a");
  for (int i = 0; i < 5; ++i) dir1 += filler();
  write_file("DIR1A", dir1);
  std::filesystem::remove("Dir1a");
  write_listing(7, {entry("C.ZIP", "   1 ", "Mar 93", "c")});

  const ProgramResult r = rukarea({});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            " Area  Skip  Listing     Files   Size K  Name\n"
            "    1     5  Dir1a           2      231  Games\n"
            "    2     0  -               0        0  (empty record)\n"
            "    3     0  -               0        0  Télé\n"
            "    7     -  Dir7a           1        1  (past the end of the area list: not in the "
            "picker)\n");
  EXPECT_EQ(rukarea({"list"}).out, r.out);

  const ProgramResult json = rukarea({"list", "--json"});
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(json.out.find("\"area\": 3,\n      \"in_list\": true,\n      \"empty\": false,\n"
                          "      \"name\": \"Télé\""),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"listing\": \"Dir1a\",\n      \"files\": 2,\n      \"size_k\": 231"),
            std::string::npos)
      << json.out;
  // Listing creates nothing, not even the compiled listings it looked for.
  EXPECT_EQ(dir.entries(), (std::set<std::string>{kList, "DIR1A", "Dir7a"}));
}

// A listing that cannot be read (no permission for the user listing; a
// directory in its place, which root meets too) is shown as such, and the
// other areas are listed.
TEST(RukareaCommands, ListShowsAnUnreadableListingAndGoesOn) {
  TempDir dir;
  write_file(kList, area_record("Games", 0) + area_record("Locked", 0) + area_record("Odd", 0));
  write_listing(1, {entry("A.ZIP", "  12 ", "Mar 93", "a")});
  write_listing(2, {entry("B.ZIP", "  40 ", "Mar 93", "b")});
  std::filesystem::permissions("Dir2a", std::filesystem::perms::none);
  std::filesystem::create_directory("Dir3a");
  open_to_everyone(dir.path());
  // Called directly because unprivileged() has to wrap the whole command line, so the locale is
  // given by hand. Root would read Dir2a whatever its mode, and the expected error would not come.
  const ProgramResult r = run_program(unprivileged({RUKAREA_PATH, "list"}), in_locale("C.UTF-8"));
  EXPECT_EQ(r.status, 0) << r.err;
  // Dashes mark counts that could not be taken, while an area with no listing at all shows 0 and 0
  // in the test above. The JSON form below uses null for them. The run still ends with status 0.
  EXPECT_EQ(r.out,
            " Area  Skip  Listing     Files   Size K  Name\n"
            "    1     0  Dir1a           1       12  Games\n"
            "    2     0  Dir2a           -        -  (listing unreadable: Permission denied) "
            "Locked\n"
            "    3     0  Dir3a           -        -  (listing unreadable: a directory, not a "
            "regular file) Odd\n");
  const ProgramResult json =
      run_program(unprivileged({RUKAREA_PATH, "list", "--json"}), in_locale("C.UTF-8"));
  EXPECT_NE(json.out.find("\"files\": null,\n      \"size_k\": null,\n      \"listing_error\": "
                          "\"Permission denied\""),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"size_k\": 12,\n      \"listing_error\": null"), std::string::npos)
      << json.out;
}

// Where the area's full data gives each file's bytes, the total is theirs,
// as the viewer shows it: 386 + 900,000 bytes are 880 K, where the records
// say 1 + 900.
TEST(RukareaCommands, ListTotalsTheBytesOfTheFullData) {
  TempDir dir;
  write_file(kList, area_record("Games", 0));
  // The records' own sizes are in K, 1 and 900, adding up to 901. The full data gives 900,386
  // bytes, which is 879.3 K and shown as 880, so the expected row tells which of the two was added
  // up.
  auto out = CompiledListingWriter::replace(1, FullDataFile::written);
  for (const auto& [name, k, bytes] :
       {std::tuple{"SMALL.ZIP", 1, 386ULL}, std::tuple{"GAME.ZIP", 900, 900000ULL}}) {
    FullData full;
    full.bytes = bytes;
    out.append(entry(name, std::to_string(k), "Jan 27", "a", static_cast<std::int16_t>(k)), full);
  }
  out.close();
  const ProgramResult r = rukarea({"list"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("    1     0  Dir1a           2      880  Games\n"), std::string::npos)
      << r.out;
}

// Under the C locale the name is stored and shown byte for byte: 0x82, é in code page 437, goes in
// and comes out as it is. Read as UTF-8, that byte on its own would be invalid.
TEST(RukareaCommands, ANonUtf8TerminalTypesAndSeesCodePage437Bytes) {
  TempDir dir;
  const ProgramResult r = rukarea({"set", "1", "T\x82l\x82"}, in_locale("C"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(kList), area_record("T\x82l\x82", 0));
  EXPECT_NE(rukarea({"list"}, in_locale("C")).out.find("  T\x82l\x82\n"), std::string::npos);
}

struct RefusalCase {
  std::vector<std::string> args;
  std::string message;  // a part of what standard error says
};

// Each refusal must come before the list is touched. Two limits are tried one step past what is
// accepted: 32768 where 32767 header lines pass, and 43 characters where 42 pass. A number such as
// -1 must reach the range check and not be taken for an unknown option.
TEST(RukareaCommands, BadInputsAreRefusedWithExit2AndNothingChanged) {
  const std::string area_range = "area number must be a whole number from 1 to 32767";
  const std::string skip_range = "header lines must be a whole number from 0 to 32767";
  const std::vector<RefusalCase> cases = {
      {{"set", "0", "X"}, area_range},
      {{"set", "-1", "X"}, area_range},
      {{"set", "1.5", "X"}, area_range},
      {{"set", "99999", "X"}, area_range},
      {{"set", "32768", "X"}, area_range},
      {{"set", "abc", "X"}, area_range},
      {{"set", "", "X"}, area_range},
      {{"skip", "0", "1"}, area_range},
      {{"skip", "1", "-1"}, skip_range},
      {{"skip", "1", "1.5"}, skip_range},
      {{"skip", "1", "99999"}, skip_range},
      {{"skip", "1", "abc"}, skip_range},
      {{"set", "1", "--skip", "32768"}, skip_range},
      {{"clear", "abc"}, area_range},
      {{"remove", "-1"}, area_range},
      {{"set", "1", "Price in €"}, "the character \"€\" (U+20AC) has no code page 437 form"},
      {{"set", "1", "tab\there"}, "no control characters (U+0009)"},
      {{"set", "1", "\xE9t\xE9"}, "not valid UTF-8 (byte 0xE9)"},
      {{"set", "1", std::string(43, 'x')}, "43 characters long; an area name holds at most 42"},
      {{"set", "1"}, "nothing to set"},
      {{"clear", "4"}, "area 4 is not in the list, which holds 3 areas"},
      {{"remove", "2"}, "only the last area (3) can be removed; 'rukarea clear 2'"},
      {{"remove", "4"}, "area 4 is not in the list"},
      {{"set", "1", "--skip-from", "MISSING.TXT"}, "MISSING.TXT: no such file"},
      {{"set", "1", "--skip-from", "NOTES.TXT"}, "no line of NOTES.TXT is a PCBoard file entry"},
      {{"set", "1", "--skip", "1", "--skip-from", "NOTES.TXT"}, "excludes"},
      {{"header", "NOTES.TXT", "--wildcat"}, "no line of NOTES.TXT is a Wildcat! file entry"},
      {{"import", "BAD.TXT"}, "line 2: the number of header lines must be"},
      {{"import", "TWICE.TXT"}, "line 2: area 1 is given twice"},
      {{"import", "MISSING.TXT"}, "MISSING.TXT: no such file"},
      {{"frobnicate"}, "frobnicate"},
  };
  // Three areas, so that clear 4 is past the end and remove 2 is not the last. The odd record in
  // the middle would betray a program that rewrote the list in tidied form.
  const std::string list = area_record("A", 1) + kOddRecord + area_record("C", 3);
  for (const RefusalCase& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += "[" + a + "] ";
    SCOPED_TRACE(shown);
    TempDir dir;
    write_file(kList, list);
    write_file("NOTES.TXT", "Just some notes\r\nwith no file entries\r\n");
    write_file("BAD.TXT", "1\t0\tA\n2\t-\tB\n");
    write_file("TWICE.TXT", "1\t0\tA\n1\t0\tB\n");
    const auto before = dir.entries();
    const ProgramResult r = rukarea(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(kList), list);
    EXPECT_EQ(dir.entries(), before);
  }
}

TEST(RukareaCommands, FailuresLeaveTheOldListAndSayWhatFailed) {
  {
    SCOPED_TRACE("a directory named like the list");
    TempDir dir;
    // The lookup ignores case, so this directory stands where the list is expected. The program
    // must name it as spelt and must not create an Arealist.Dat beside it.
    std::filesystem::create_directory("AREALIST.DAT");
    const ProgramResult r = rukarea({"set", "1", "Games"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("AREALIST.DAT is a directory"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory("AREALIST.DAT"));
    EXPECT_EQ(dir.entries(), std::set<std::string>{"AREALIST.DAT"});
  }
  {
    SCOPED_TRACE("a full disk");
    TempDir dir;
    std::string list;
    for (int i = 0; i < 20; ++i) list += area_record("Area " + std::to_string(i), i);
    write_file(kList, list);
    ProgramOptions full_disk;
    // The list is 20 records of 44 bytes, 880 in all, so a limit of 400 stops the new copy in its
    // tenth record. The old list must survive whole, which rules out writing over it in place, and
    // the half-written copy must be removed.
    full_disk.file_size_limit = 400;  // room for 9 records
    const ProgramResult r = rukarea({"set", "2", "New"}, full_disk);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("rukarea: write "), std::string::npos) << r.err;
    EXPECT_EQ(read_file(kList), list);
    EXPECT_EQ(dir.entries(), std::set<std::string>{kList});
  }
}

TEST(RukareaCommands, AChangeRemovesWhatAKilledRunLeftBehind) {
  TempDir dir;
  write_file(kList, area_record("A", 1));
  // The name starts with a dot and the list's name and ends in .ruk-tmp, with only a number
  // between. killed_runs_test.cpp plants names with "-1" after the number; both forms must be
  // recognised.
  write_file(".Arealist.Dat.4242.ruk-tmp", "half a list");
  ASSERT_EQ(rukarea({"set", "1", "B"}).status, 0);
  EXPECT_EQ(read_file(kList), area_record("B", 1));
  EXPECT_EQ(dir.entries(), std::set<std::string>{kList});
}

TEST(RukareaCommands, AReadOnlyDirectoryLeavesTheOldList) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only directory";
  TempDir dir;
  write_file(kList, area_record("A", 1));
  ::chmod(".", 0555);
  // Without write permission on the directory no new file can be made in it, though the list
  // itself could be opened. Nothing between the two chmod calls may leave the test early, or the
  // directory stays read-only and its contents cannot be deleted.
  const ProgramResult r = rukarea({"set", "1", "B"});
  ::chmod(".", 0755);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("create a temporary file beside Arealist.Dat"), std::string::npos) << r.err;
  EXPECT_EQ(read_file(kList), area_record("A", 1));
}

TEST(RukareaCommands, SaysWhatThePickerWillShow) {
  TempDir dir;
  // The steps build on each other: setting area 2 with no list creates an empty area 1 as well, so
  // clearing area 1 changes nothing but still answers, and removing area 2 leaves that empty
  // record as the one row.
  EXPECT_EQ(rukarea({"set", "2", "Games"}).out,
            "Area 2: \"Games\", 0 header lines to skip.\nThe picker shows areas 1 to 2.\n");
  EXPECT_EQ(rukarea({"clear", "1"}).out,
            "Area 1 is now an empty record: the picker shows it as an empty row.\n"
            "The picker shows areas 1 to 2.\n");
  EXPECT_EQ(rukarea({"remove", "2"}).out, "Area 2 removed. The picker shows area 1.\n");
  EXPECT_EQ(rukarea({"remove", "1"}).out,
            "Area 1 removed. The area list is empty: the viewer says \"Area list missing or no "
            "areas created.\"\n");
  // A new header-line count needs the area compiled again.
  write_listing(1, {entry("A.ZIP", "   1 ", "Mar 93", "a")});
  // The list is empty by now, so this creates area 1 again. The advice comes because Dir1a is
  // already there, and it goes to standard error, apart from the answer.
  const ProgramResult r = rukarea({"skip", "1", "2"});
  EXPECT_NE(r.err.find("Dir1a was compiled before; compile the area again"), std::string::npos)
      << r.err;
}

TEST(RukareaCommands, WorksInTheDirectoryGivenWithC) {
  TempDir dir;
  std::filesystem::create_directory("board");
  write_file("board/L.TXT", "Title\r\nGAMES.ZIP      219000  03-02-92  Cards\r\n");
  // L.TXT is looked up in board as well, where one title line stands before the first entry; that
  // makes the count 1. No list may appear in the directory the program was started from.
  const ProgramResult r = rukarea({"-C", "board", "set", "1", "Games", "--skip-from", "L.TXT"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file("board/Arealist.Dat"), area_record("Games", 1));
  EXPECT_FALSE(exists(kList));
  EXPECT_EQ(rukarea({"-C", "nowhere", "list"}).status, 2);
}

TEST(RukareaCommands, HelpForTheProgramAndEachCommandAndTheVersion) {
  TempDir dir;
  const ProgramResult top = rukarea({"--help"});
  EXPECT_EQ(top.status, 0);
  for (const char* command :
       {"list", "set", "skip", "clear", "remove", "header", "export", "import"}) {
    SCOPED_TRACE(command);
    EXPECT_NE(top.out.find(command), std::string::npos);
    const ProgramResult r = rukarea({command, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(std::string("Usage: rukarea ") + command), std::string::npos) << r.out;
  }
  const ProgramResult v = rukarea({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out.rfind("rukarea ", 0), 0u) << v.out;
  EXPECT_EQ(dir.entries(), std::set<std::string>{});
}

}  // namespace
}  // namespace ruk::testing

namespace ruk::testing {
namespace {

// A change must be reported first and made only once the report is out, so that a full output
// device leaves the old list. The files command works on rukanda.ini rather than the list;
// comparing the directory's entries shows that none was created.
TEST(RukareaHonesty, AnAnswerThatCannotBeWrittenChangesNothing) {
  const std::string list = area_record("A", 1) + area_record("B", 2) + area_record("C", 3);
  const std::vector<std::vector<std::string>> changes = {
      {"set", "3", "New"}, {"skip", "1", "7"},  {"clear", "2"},
      {"remove", "3"},     {"import", "I.TXT"}, {"files", "1", "/srv/files"}};
  for (const auto& args : changes) {
    SCOPED_TRACE(args[0]);
    TempDir dir;
    write_file(kList, list);
    write_file("I.TXT", "1\t0\tOnly\n");
    const auto before = dir.entries();
    ProgramOptions full;
    full.stdout_to = "/dev/full";
    const ProgramResult r = rukarea(args, full);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("rukarea: write the answer (nothing was changed): "), std::string::npos)
        << r.err;
    EXPECT_EQ(read_file(kList), list);
    EXPECT_EQ(dir.entries(), before);
  }
}

TEST(RukareaLinks, AListThatIsALinkIsChangedOnlyWithinItsDirectory) {
  const struct {
    const char* what;
    const char* target;
    const char* refusal;  // nullptr: changed
  } cases[] = {
      {"a file beside it", "areas.dat", nullptr},
      {"a file elsewhere", "elsewhere/areas.dat",
       "Arealist.Dat is a symbolic link to elsewhere/areas.dat, outside its directory: not "
       "replaced"},
      {"nothing", "gone.dat",
       "Arealist.Dat is a symbolic link to gone.dat, which does not exist: not replaced"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directory("elsewhere");
    write_file("areas.dat", area_record("Old", 1));
    write_file("elsewhere/areas.dat", area_record("Old", 1));
    std::filesystem::create_symlink(c.target, kList);
    const ProgramResult r = rukarea({"set", "1", "New"});
    // A rename onto the link's own name would put a plain file in its place. The link must survive
    // in each case, with the new bytes going to its target where that is allowed.
    EXPECT_TRUE(std::filesystem::is_symlink(kList));
    if (!c.refusal) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(read_file(c.target), area_record("New", 1));
    } else {
      EXPECT_EQ(r.status, 2);
      EXPECT_NE(r.err.find(c.refusal), std::string::npos) << r.err;
      EXPECT_EQ(read_file("areas.dat"), area_record("Old", 1));
      EXPECT_EQ(read_file("elsewhere/areas.dat"), area_record("Old", 1));
      EXPECT_FALSE(std::filesystem::exists("gone.dat"));
    }
  }
}

// A sparse file of 2 GB: what a hostile or broken board leaves.
constexpr off_t kHugeLength = off_t{2} << 30;

// truncate lengthens the file past start without writing: the rest is a hole that reads as zeros.
// A failed ASSERT returns from this helper only, not from the test that called it.
void make_sparse(const std::string& name, const std::string& start) {
  write_file(name, start);
  ASSERT_EQ(::truncate(name.c_str(), kHugeLength), 0);
}

// 65,536 KB, or 64 MB, a thirty-second of the 2 GB files: a program that held such a file in
// memory would be far over it.
constexpr long kPeakLimitKb = 64 * 1024;

// 32767 areas of 44 bytes are 1,441,748 bytes, while the file has 2,147,483,648. The reading
// commands stop at the last possible area with a warning; a change must still keep the file's full
// length.
TEST(RukareaBounds, AHugeListIsReadToItsLastAreaAndKeptPastItInBoundedMemory) {
  TempDir dir;
  make_sparse(kList, area_record("First", 2));
  const std::string warning = "longer than the 32767 areas a list can hold";
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"list"}, {"list", "--json"}, {"export"}}) {
    const ProgramResult r = rukarea(args);
    SCOPED_TRACE(args.back());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
    if (kPeaksAreTheProgramsOwn) {
      EXPECT_LT(r.peak_kb, kPeakLimitKb);
    }
    std::printf("rukarea %s on a 2 GB sparse area list: peak %ld KB\n", args.back().c_str(),
                r.peak_kb);
  }
  const ProgramResult r = rukarea({"set", "2", "Second"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
  if (kPeaksAreTheProgramsOwn) {
    EXPECT_LT(r.peak_kb, kPeakLimitKb);
  }
  std::printf("rukarea set on a 2 GB sparse area list: peak %ld KB\n", r.peak_kb);
  EXPECT_EQ(std::filesystem::file_size(kList), static_cast<std::uintmax_t>(kHugeLength));
  // st_blocks counts units of 512 bytes. The areas' own 1.4 MB fit well within the 16 MB allowed,
  // but copying the zeros of the hole as data would fill 2 GB.
  struct stat st;
  ASSERT_EQ(::stat(kList.c_str(), &st), 0);
  EXPECT_LT(st.st_blocks * 512, 16 << 20);  // still sparse
  std::string start(88, '\0');
  std::ifstream(kList, std::ios::binary).read(start.data(), 88);
  EXPECT_EQ(start, area_record("First", 2) + area_record("Second", 0));
  // Areas past 32767 have no number a command accepts, so remove, which takes only the last one,
  // has nothing it may remove here.
  EXPECT_NE(rukarea({"remove", "2"}).err.find("holds more than the 32767 areas"),
            std::string::npos);
}

TEST(RukareaBounds, HeaderAndImportReadHugeFilesInBoundedMemory) {
  TempDir dir;
  // Nothing but zeros: there is no line end in 2 GB, so the search for an entry must not gather a
  // whole line before judging it.
  make_sparse("HUGE.TXT", "");
  const ProgramResult header = rukarea({"header", "HUGE.TXT"});
  EXPECT_EQ(header.status, 2);
  EXPECT_NE(header.err.find("no line of HUGE.TXT is a PCBoard file entry"), std::string::npos)
      << header.err;
  if (kPeaksAreTheProgramsOwn) {
    EXPECT_LT(header.peak_kb, kPeakLimitKb);
  }
  std::printf("rukarea header on a 2 GB sparse listing: peak %ld KB\n", header.peak_kb);

  std::string lines;
  for (int i = 0; i < 40000; ++i) lines += "heading\r\n";
  write_file("LINES.TXT", lines + "GAMES.ZIP      219000  03-02-92  Cards\r\n");
  EXPECT_NE(rukarea({"header", "LINES.TXT"}).err.find("no line among the first 32768 of LINES.TXT"),
            std::string::npos);

  // 8388608 bytes are 8 MB. The limit spares import from holding the 2 GB, and no list may be
  // begun before the file is accepted.
  const ProgramResult import = rukarea({"import", "HUGE.TXT"});
  EXPECT_EQ(import.status, 2);
  EXPECT_NE(import.err.find("HUGE.TXT is longer than 8388608 bytes"), std::string::npos)
      << import.err;
  if (kPeaksAreTheProgramsOwn) {
    EXPECT_LT(import.peak_kb, kPeakLimitKb);
  }
  EXPECT_FALSE(std::filesystem::exists(kList));
}

}  // namespace
}  // namespace ruk::testing

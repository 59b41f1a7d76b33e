// The real rukscan over directories of real archives, made here with
// Debian's zip, 7z, tar and jlha, and its listings compiled by the real
// rukdor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "compiled_listing.h"
#include "run_program.h"
#include "short_name.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using ruk::testing::read_file;
using ruk::testing::run_program;
using ruk::testing::write_file;

// A FILE_ID.DIZ as boards' uploaders make them: CR LF line ends, ANSI
// colours, code page 437 letters and box characters, blank edge lines.
const std::string kDiz =
    "\r\n\x1b[1;33mSTAR RACER \x1b[0;36mv2.0\x1b[0m  \r\n"
    "Race the galaxy: 3D tracks, \x82lan, \xc9\xcd\xbb\r\n"
    "\r\n";

// Noon of 03-15-93 in local time, the date every file of these tests gets.
std::time_t test_date(int day = 15) {
  std::tm t{};
  // tm counts years from 1900 and months from 0, so 93 and 2 are March 1993.
  t.tm_year = 93;
  t.tm_mon = 2;
  t.tm_mday = day;
  t.tm_hour = 12;
  // -1 lets mktime find out whether summer time holds on that day; a fixed 0 would move the hour
  // where it does.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// Sets access and modification time alike. AT_SYMLINK_NOFOLLOW dates a link itself and not the
// file it points to. A failed ASSERT leaves only this helper; the test that called it goes on,
// marked as failed.
void set_date(const fs::path& file, std::time_t when) {
  const timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
}

// For the tools that make the archives. It returns void because ASSERT_EQ needs that, and a
// failure here does not stop the calling test.
void run_tool(const std::vector<std::string>& argv) {
  const auto r = run_program(argv);
  ASSERT_EQ(r.status, 0) << argv[0] << ": " << r.out << r.err;
}

// Every file of `dir` dated test_date().
void date_all(const fs::path& dir) {
  // Has to run after the last file is written, since any write gives a file the present date and
  // entry_line expects 03-15-93. Directories keep their own dates.
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) set_date(e.path(), test_date());
}

// The byte count right-aligned in 8 columns. It must have at most 8 digits, or the count of blanks
// would wrap around.
std::string size_of(const fs::path& file) {
  std::string s = std::to_string(fs::file_size(file));
  return std::string(8 - s.size(), ' ') + s;
}

// The entry line rukscan writes for `file` listed as `name`.
std::string entry_line(const std::string& name, const fs::path& file, const std::string& text) {
  // The name fills columns 1 to 13, the size 14 to 21, the date 24 to 31, and the description
  // starts at column 34. The name may be no longer than 13. The size is read from the file itself,
  // because an archive's length depends on the tool that made it; without a description the line
  // ends right after the date.
  std::string line = name + std::string(13 - name.size(), ' ') + size_of(file) + "  03-15-93";
  return text.empty() ? line + "\r\n" : line + "  " + text + "\r\n";
}

std::string more_line(const std::string& text) {
  // 31 blanks, the bar and a blank bring the text to column 34, under the description of the entry
  // line.
  return std::string(31, ' ') + "| " + text + "\r\n";
}

// Takes args by value so that the program's path can be put in front of the caller's list.
ruk::testing::ProgramResult rukscan(std::vector<std::string> args) {
  args.insert(args.begin(), RUKSCAN_PATH);
  return run_program(args);
}

// The same FILE_ID.DIZ goes into a zip, a 7z and a compressed tar, and a DESC.SDI into a plain
// tar, so the three RACER entries must come out with the same text whatever the container.
TEST(RukscanArchives, TheDescriptionsInsideZip7zAndTarArchives) {
  ruk::testing::TempDir dir;
  write_file("FILE_ID.DIZ", kDiz);
  write_file("README.TXT", "Read me\n");
  write_file("DESC.SDI", "Described the other way\r\n");
  fs::create_directory("files");
  run_tool({ZIP_PATH, "-q", "files/RACER.ZIP", "README.TXT", "FILE_ID.DIZ"});
  run_tool({SEVEN_ZIP_PATH, "a", "-bd", "-bso0", "files/RACER7.7Z", "FILE_ID.DIZ"});
  // The description after another entry in a compressed stream.
  run_tool({TAR_PATH, "-czf", "files/RACER.TGZ", "README.TXT", "FILE_ID.DIZ"});
  run_tool({TAR_PATH, "-cf", "files/SDI.TAR", "DESC.SDI"});
  run_tool({ZIP_PATH, "-q", "files/NODIZ.ZIP", "README.TXT"});
  date_all("files");

  const auto r = rukscan({"files"});
  ASSERT_EQ(r.status, 0) << r.err;
  // In name order "RACER.ZIP" stands before "RACER7.7Z", as '.' sorts before '7'. The blank edge
  // lines of kDiz are gone with its colours, so its first line of text is on the entry line and
  // the second below it.
  const std::string expected = entry_line("NODIZ.ZIP", "files/NODIZ.ZIP", "") +
                               entry_line("RACER.TGZ", "files/RACER.TGZ", "STAR RACER v2.0") +
                               more_line("Race the galaxy: 3D tracks, \x82lan, \xc9\xcd\xbb") +
                               entry_line("RACER.ZIP", "files/RACER.ZIP", "STAR RACER v2.0") +
                               more_line("Race the galaxy: 3D tracks, \x82lan, \xc9\xcd\xbb") +
                               entry_line("RACER7.7Z", "files/RACER7.7Z", "STAR RACER v2.0") +
                               more_line("Race the galaxy: 3D tracks, \x82lan, \xc9\xcd\xbb") +
                               entry_line("SDI.TAR", "files/SDI.TAR", "Described the other way");
  EXPECT_EQ(r.out, expected);
  // The counts go to stderr because stdout is the listing itself. DESC.SDI is counted among the 4
  // FILE_ID.DIZ, NODIZ.ZIP is the blank one, and the 3 continuation lines are the second line of
  // kDiz, three times.
  EXPECT_EQ(r.err,
            "files: 5 files listed; descriptions: 4 FILE_ID.DIZ, 1 blank; 5 archives opened\n"
            "listing: 5 entries, 3 continuation lines\n");
}

TEST(RukscanArchives, TheDescriptionInsideAnLzhArchive) {
  // An empty LHA_PATH means that no archiver was there to make the test's input, so the test is
  // skipped and not failed.
  if (std::string(LHA_PATH).empty()) GTEST_SKIP() << "no lzh creator (jlha-utils) installed";
  ruk::testing::TempDir dir;
  write_file("FILE_ID.DIZ", kDiz);
  write_file("README.TXT", "Read me\n");
  fs::create_directory("files");
  run_tool({LHA_PATH, "a", "files/RACER.LZH", "README.TXT", "FILE_ID.DIZ"});
  date_all("files");
  const auto r = rukscan({"files"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, entry_line("RACER.LZH", "files/RACER.LZH", "STAR RACER v2.0") +
                       more_line("Race the galaxy: 3D tracks, \x82lan, \xc9\xcd\xbb"));
}

TEST(RukscanArchives, TerminalControlStringsLeaveNothingOfThemselves) {
  ruk::testing::TempDir dir;
  // Covers a title ended by BEL, strings ended by ESC and a backslash, character set switches, and
  // a link wrapped around nothing. Dropping only the ESC bytes would leave "0;pwned" and the like
  // in the listing.
  write_file("FILE_ID.DIZ",
             "\x1b]0;pwned\x07Title\x1bP+q\x1b\\ and \x1b(0text\x1b(B\r\n"
             "\x1b_hidden\x1b\\Second\x1b]8;;http://x/\x1b\\ line\r\n");
  fs::create_directory("files");
  run_tool({ZIP_PATH, "-q", "files/TITLE.ZIP", "FILE_ID.DIZ"});
  date_all("files");
  const auto r = rukscan({"files"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, entry_line("TITLE.ZIP", "files/TITLE.ZIP", "Title and text") +
                       more_line("Second line"));
}

TEST(RukscanArchives, BrokenArchivesAreWarnedOfAndListedWithTheNextDescription) {
  ruk::testing::TempDir dir;
  write_file("FILE_ID.DIZ", kDiz);
  fs::create_directory("files");
  run_tool({ZIP_PATH, "-q", "good.zip", "FILE_ID.DIZ"});
  const std::string good = read_file("good.zip");
  // A zip keeps its central directory at the end, so the first half has the entry's start but no
  // directory.
  write_file("files/TRUNC.ZIP", good.substr(0, good.size() / 2));
  // Starts with the signature of a zip entry, so the first four bytes alone would pass for an
  // archive.
  write_file("files/CORRUPT.ZIP", "PK\x03\x04 this is no archive at all");
  write_file("files/TEXT.ZIP", "plain text under an archive's name\n");
  run_tool({ZIP_PATH, "-q", "-P", "secret", "files/LOCKED.ZIP", "FILE_ID.DIZ"});
  // A description entry that unpacks to 1 MB: only 64 KB are ever read.
  write_file("FILE_ID.DIZ", std::string(1 << 20, 'A'));
  run_tool({ZIP_PATH, "-q", "files/BOMB.ZIP", "FILE_ID.DIZ"});
  // A description of nothing but a colour sequence and control codes: the archive is readable, yet
  // no text is left after cleaning.
  write_file("FILE_ID.DIZ", "\x1b[0m\r\n\x01\x02\r\n");
  run_tool({ZIP_PATH, "-q", "files/EMPTY.ZIP", "FILE_ID.DIZ"});
  // Every archive but TEXT.ZIP gets a line here. The five show that the next source of
  // descriptions is used when the archive gives none, and TEXT.ZIP shows the blank left when there
  // is no other source.
  write_file("files/DESCRIPT.ION",
             "TRUNC.ZIP Half an archive\r\nCORRUPT.ZIP Not one\r\nLOCKED.ZIP Locked\r\n"
             "BOMB.ZIP Big inside\r\nEMPTY.ZIP Empty inside\r\n");
  date_all("files");

  // --strict may change nothing but the exit status: the listing and the warnings are the same in
  // both rounds, and the warnings turn status 0 into 3.
  for (const bool strict : {false, true}) {
    std::vector<std::string> args = {"files"};
    if (strict) args.insert(args.begin(), "--strict");
    const auto r = rukscan(args);
    EXPECT_EQ(r.status, strict ? 3 : 0) << r.err;
    EXPECT_EQ(r.out, entry_line("BOMB.ZIP", "files/BOMB.ZIP", "Big inside") +
                         entry_line("CORRUPT.ZIP", "files/CORRUPT.ZIP", "Not one") +
                         entry_line("EMPTY.ZIP", "files/EMPTY.ZIP", "Empty inside") +
                         entry_line("LOCKED.ZIP", "files/LOCKED.ZIP", "Locked") +
                         entry_line("TEXT.ZIP", "files/TEXT.ZIP", "") +
                         entry_line("TRUNC.ZIP", "files/TRUNC.ZIP", "Half an archive"));
    // Looked for one by one, since the reason after "unreadable archive: NAME: " is left open for
    // all but BOMB.ZIP. The 6 warnings are the five unreadable archives and EMPTY.ZIP; the 1
    // passed over is DESCRIPT.ION.
    for (const char* warned :
         {"unreadable archive: files/BOMB.ZIP: its description is larger than 64 KB\n",
          "unreadable archive: files/CORRUPT.ZIP: ", "unreadable archive: files/LOCKED.ZIP: ",
          "unreadable archive: files/TEXT.ZIP: ", "unreadable archive: files/TRUNC.ZIP: ",
          "description with nothing printable: files/EMPTY.ZIP\n",
          "files: 6 files listed; descriptions: 5 DESCRIPT.ION, 1 blank; 6 archives opened; 1 "
          "passed over\n",
          "listing: 6 entries, 0 continuation lines, 6 warnings\n"})
      EXPECT_NE(r.err.find(warned), std::string::npos) << warned << "\n" << r.err;
  }
}

// Two names of one short form, found by trying names in turn.
std::pair<std::string, std::string> colliding_names() {
  // Maps a short form to the first name that gave it. emplace leaves an existing entry alone, so
  // on a clash it->second is still the earlier name.
  std::map<std::string, std::string> seen;
  // No upper bound: the loop ends only when two names share a short form. Searching at run time
  // keeps the test free of a fixed pair, which would go stale if short_entry_name changed.
  for (int i = 0;; ++i) {
    const std::string name = "Report number " + std::to_string(i) + ".txt";
    const auto [it, fresh] = seen.emplace(ruk::short_entry_name(name), name);
    if (!fresh) return {it->second, name};
  }
}

TEST(RukscanNames, LongNamesShortFormsCollisionsAndControlCodes) {
  ruk::testing::TempDir dir;
  fs::create_directory("files");
  const auto [first, second] = colliding_names();
  // Every file gets the same two bytes, so the expected lines below can take the size from
  // files/README for any of them. FILES.BBS is only a placeholder here and gets its real text
  // further down.
  for (const std::string& name :
       {first, second, std::string("Quarterly Report 2026.pdf"), std::string("README"),
        std::string("game.txt"), std::string("GAME.TXT"), std::string("bad\x01name.txt"),
        std::string(".hidden"), std::string("FILES.BBS")})
    write_file("files/" + name, "x\n");
  fs::create_directory("files/subdir");
  // The target is relative to the link's own directory, so this points to files/README.
  fs::create_symlink("README", "files/LINK.TXT");
  write_file("files/DESCRIPT.ION",
             "\"Quarterly Report 2026.pdf\" The numbers of the quarter, with every chart the "
             "board drew\r\nREADME Read me first\r\n");
  write_file("files/FILES.BBS", "GAME.TXT  An arcade game\r\n");
  date_all("files");

  const auto r = rukscan({"files"});
  ASSERT_EQ(r.status, 0) << r.err;
  // A name that is listed in a short form has its whole name put before the description, and the
  // two are wrapped together: the first line holds "Quarterly Report 2026.pdf The numbers of" and
  // the rest runs over two continuation lines.
  const std::string quarterly = ruk::short_entry_name("Quarterly Report 2026.pdf");
  const std::string first_form = ruk::short_entry_name(first);
  // In name order, letters in any case alike: "GAME.TXT" before "game.txt",
  // which is passed over.
  EXPECT_EQ(
      r.out,
      entry_line("GAME.TXT", "files/GAME.TXT", "An arcade game") +
          entry_line(quarterly, "files/README", "Quarterly Report 2026.pdf The numbers of") +
          more_line("the quarter, with every chart the board") + more_line("drew") +
          entry_line(ruk::short_entry_name("README"), "files/README", "README Read me first") +
          entry_line(first_form, "files/README", first));
  // Names that differ only in case clash just as two equal short forms do; the one that comes
  // first in the order is listed and the warning names both.
  EXPECT_NE(r.err.find("name already listed, file passed over: files/game.txt: listed as "
                       "game.txt, as is files/GAME.TXT\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("name already listed, file passed over: files/" + second + ": listed as " +
                       first_form + ", as is files/" + first + "\n"),
            std::string::npos)
      << r.err;
  // The control code is written as the four characters \x01, so that the warning cannot send it to
  // the terminal.
  EXPECT_NE(r.err.find("name with a control code, file passed over: files/bad\\x01name.txt\n"),
            std::string::npos);
  // .hidden, FILES.BBS, DESCRIPT.ION, the link, the subdirectory, the two passed over.
  EXPECT_NE(r.err.find("files: 4 files listed; descriptions: 2 DESCRIPT.ION, 1 FILES.BBS, 1 "
                       "blank; 0 archives opened; 7 passed over\n"),
            std::string::npos)
      << r.err;
  // --verbose names them under their directory.
  const auto verbose = rukscan({"--verbose", "files"});
  // --verbose adds lines to stderr only; the listing on stdout must stay byte for byte the same.
  EXPECT_EQ(verbose.out, r.out);
  // Seven files with a reason each. The name with the control code is not among them: it has its
  // warning but is not in the count of files passed over.
  EXPECT_NE(verbose.err.find("7 passed over\n"
                             "  passed over: .hidden (hidden)\n"
                             "  passed over: DESCRIPT.ION (a description file)\n"
                             "  passed over: FILES.BBS (a description file)\n"
                             "  passed over: LINK.TXT (a symbolic link)\n"
                             "  passed over: subdir (a directory, listed with --recursive)\n"
                             "  passed over: " +
                             second + " (listed as " + first_form + ", as is files/" + first +
                             ")\n"
                             "  passed over: game.txt (listed as game.txt, as is files/GAME.TXT)\n"
                             "listing: "),
            std::string::npos)
      << verbose.err;
}

TEST(RukscanNames, ANameOutsideAsciiGetsAnAsciiFormAndAnOldListingsFormIsKept) {
  ruk::testing::TempDir dir;
  fs::create_directory("files");
  // The literal is split after \xa9 because the c of "chargement" is a hex digit and would be read
  // as part of the escape.
  const std::string name =
      "T\xc3\xa9l\xc3\xa9"
      "chargement.zip";  // Téléchargement.zip in UTF-8
  write_file("files/" + name, "x\n");
  date_all("files");
  const auto r = rukscan({"files"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The bytes outside ASCII are left out before the name is cut to five characters, "Tlcha"; the
  // true name stands in the description.
  EXPECT_EQ(r.out, entry_line("Tlcha~4O.zip", "files/" + name, name));
  // A listing rukscan wrote before, with the UTF-8 bytes cut apart in the
  // name and a description typed by hand: the entry is kept, renamed.
  write_file("L.TXT", entry_line("T\xc3\xa9l\xc3~4O.zip", "files/" + name, "Typed by hand"));
  ASSERT_EQ(rukscan({"--update", "L.TXT", "files"}).status, 0);
  // The old form took five bytes, T, two for the first accented letter, l and half of the second.
  // The entry is still matched to its file, so the words typed by hand stay while the name changes
  // to the new form.
  EXPECT_EQ(read_file("L.TXT"), entry_line("Tlcha~4O.zip", "files/" + name, "Typed by hand"));
}

TEST(RukscanUpdate, AHandEditKeptANewFileAddedAGoneOneDropped) {
  ruk::testing::TempDir dir;
  fs::create_directory("files");
  // DELTA.TXT is described before it exists, so that its description is ready when the file turns
  // up for the update.
  write_file("files/DESCRIPT.ION",
             "ALPHA.TXT First file\r\nBETA.TXT Second file\r\nGAMMA.TXT Third file\r\n"
             "DELTA.TXT Fourth file, new\r\n");
  for (const char* name : {"ALPHA.TXT", "BETA.TXT", "GAMMA.TXT"})
    write_file(fs::path("files") / name, "x\n");
  date_all("files");
  // The first listing written into the directory itself: not one of its files.
  ruk::testing::ProgramOptions into_directory;
  // The shell's way of `rukscan files > files/GAMES.TXT`: the output file already exists in the
  // directory while it is being scanned.
  into_directory.stdout_to = "files/GAMES.TXT";
  const auto first = run_program({RUKSCAN_PATH, "files"}, into_directory);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(read_file("files/GAMES.TXT").find("GAMES.TXT"), std::string::npos);
  // The sysop puts a header on top, edits a description and adds a line.
  std::string listing = "  Files of the board\r\n" + read_file("files/GAMES.TXT");
  const std::string edited = "Second file, and the sysop's own words";
  // 11 is the length of "Second file", so exactly the old description is replaced.
  listing.replace(listing.find("Second file"), 11, edited);
  // Put in front of GAMMA.TXT's entry, the line becomes a continuation of BETA.TXT and must stay
  // with it.
  listing.insert(listing.find("GAMMA.TXT"), more_line("a line typed by hand"));
  write_file("files/GAMES.TXT", listing);  // the listing in its own directory
  fs::remove("files/ALPHA.TXT");
  write_file("files/DELTA.TXT", "new upload\n");
  // A mode unlike the usual default, to show below that the rewritten listing keeps it.
  fs::permissions("files/GAMES.TXT", fs::perms(0640));
  date_all("files");

  const auto r = rukscan({"--update", "files/GAMES.TXT", "files"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Entries already listed keep their places and DELTA.TXT goes to the end, although it would sort
  // before GAMMA.TXT. Its text comes from DESCRIPT.ION, while BETA.TXT's edited words win over the
  // line there.
  EXPECT_EQ(read_file("files/GAMES.TXT"),
            "  Files of the board\r\n" + entry_line("BETA.TXT", "files/BETA.TXT", edited) +
                more_line("a line typed by hand") +
                entry_line("GAMMA.TXT", "files/GAMMA.TXT", "Third file") +
                entry_line("DELTA.TXT", "files/DELTA.TXT", "Fourth file, new"));
  // With --update the listing goes to its file, so the report is on stdout. The 2 kept are
  // BETA.TXT and GAMMA.TXT, the 1 from DESCRIPT.ION is DELTA.TXT, and the 2 passed over are
  // DESCRIPT.ION and the listing itself.
  EXPECT_EQ(r.out,
            "files: 3 files listed, 1 new; descriptions: 1 DESCRIPT.ION, 2 kept; 0 archives "
            "opened; 2 passed over\n"
            "gone: ALPHA.TXT\n"
            "files/GAMES.TXT: 3 entries, 1 continuation line, 1 gone\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(fs::status("files/GAMES.TXT").permissions(), fs::perms(0640));
  // No temporary file may be left beside the listing once the update is done.
  for (const auto& e : fs::directory_iterator("files"))
    EXPECT_EQ(e.path().filename().string().find(".ruk-tmp"), std::string::npos);

  // Again with nothing changed: the same bytes.
  const std::string now = read_file("files/GAMES.TXT");
  // An update must settle: run on its own output it may not move, rewrap or add anything.
  ASSERT_EQ(rukscan({"--update", "files/GAMES.TXT", "files"}).status, 0);
  EXPECT_EQ(read_file("files/GAMES.TXT"), now);
  // --check writes nothing.
  write_file("files/EPSILON.TXT", "x\n");
  // The new EPSILON.TXT is counted in the report, which shows that the scan really ran, but the
  // listing keeps its old bytes.
  const auto check = rukscan({"--check", "--update", "files/GAMES.TXT", "files"});
  EXPECT_EQ(check.status, 0);
  EXPECT_NE(check.out.find("4 files listed, 1 new"), std::string::npos) << check.out;
  EXPECT_EQ(read_file("files/GAMES.TXT"), now);
  // A listing of a header only, without a line end: the entries start a line.
  write_file("files/GAMES.TXT", "  Files of the board");
  ASSERT_EQ(rukscan({"--update", "files/GAMES.TXT", "files"}).status, 0);
  // rfind from position 0 tests how the text starts. The missing CR LF is put after the header, or
  // the first entry would be joined to it.
  EXPECT_EQ(read_file("files/GAMES.TXT").rfind("  Files of the board\r\nBETA.TXT ", 0), 0u);
}

TEST(RukscanUpdate, AHeaderKeptCompilesToTheFilesAloneOnceItsCountIsSet) {
  ruk::testing::TempDir dir;
  fs::create_directory("files");
  write_file("files/A.TXT", "x\n");
  write_file("files/B.TXT", "x\n");
  date_all("files");
  // Written outside the scanned directory, so A.TXT and B.TXT are its only entries.
  write_file("GAMES.TXT", rukscan({"files"}).out);
  // The sysop writes a header above the entries; an update keeps it.
  const std::string header = "  Files of the Rukanda board\r\n  ==========================\r\n\r\n";
  write_file("GAMES.TXT", header + read_file("GAMES.TXT"));
  ASSERT_EQ(rukscan({"--update", "GAMES.TXT", "files"}).status, 0);
  ASSERT_EQ(read_file("GAMES.TXT").rfind(header, 0), 0u);
  // Compiled with no header count, the header's lines are told as files
  // with no size and no date, and the command that sets the count is named.
  auto compiled = run_program({RUKDOR_PATH, "GAMES.TXT", "1"});
  ASSERT_EQ(compiled.status, 0) << compiled.err;
  EXPECT_EQ(compiled.err,
            "line 1: stored as a file with no size and no date:   Files of the Rukanda board\n"
            "line 2: stored as a file with no size and no date:   ==========================\n"
            "area 1: lines 1 to 3 stand before its first file with a size or a date: if they "
            "are the listing's header, `rukarea skip 1 3` passes over them; compile again after "
            "it\n");
  // Tells area 1 to skip its first 3 lines. The setting acts on the next compile only, so rukdor
  // has to run again.
  ASSERT_EQ(run_program({RUKAREA_PATH, "skip", "1", "3"}).status, 0);
  compiled = run_program({RUKDOR_PATH, "GAMES.TXT", "1"});
  EXPECT_EQ(compiled.err, "");
  EXPECT_EQ(compiled.out,
            "Area 1:  -> Dir1a: 2 files, 0 continuation lines, 3 lines passed over\nAll done!\n");
  const auto records = ruk::testing::records_of("Dir1a");
  ASSERT_GE(records.size(), 2u);
  // A record starts with the name, padded with blanks to 12. With the header skipped, the files
  // are the first records.
  EXPECT_EQ(records[0].substr(0, 12), "A.TXT       ");
  EXPECT_EQ(records[1].substr(0, 12), "B.TXT       ");
}

TEST(RukscanUpdate, ADescriptionTypedAColumnEarlyKeepsEveryCharacter) {
  ruk::testing::TempDir dir;
  fs::create_directory("files");
  write_file("files/A.TXT", "x\n");
  write_file("files/B.TXT", "x\n");
  date_all("files");
  // After the date: one blank, none, and the usual two.
  write_file("LISTING.TXT",
             "A.TXT               2  03-15-93 My words\r\nB.TXT               2  03-15-93Joined\r\n"
             "C.TXT               2  03-15-93  Gone\r\n");
  const auto r = rukscan({"--update", "LISTING.TXT", "files"});
  ASSERT_EQ(r.status, 0) << r.err;
  // All three spacings come out as the usual two blanks, with no letter of "My words" or "Joined"
  // lost to a fixed column. C.TXT has no file in the directory, so its line is dropped.
  EXPECT_EQ(read_file("LISTING.TXT"), entry_line("A.TXT", "files/A.TXT", "My words") +
                                          entry_line("B.TXT", "files/B.TXT", "Joined"));
}

TEST(RukscanUpdate, AReportThatCannotBeWrittenLeavesTheListingAsItWas) {
  ruk::testing::TempDir dir;
  fs::create_directory("files");
  write_file("files/A.TXT", "x\n");
  const std::string listing = "  Files of the board\r\n";
  write_file("LISTING.TXT", listing);
  const auto before = dir.entries();
  ruk::testing::ProgramOptions full;
  // Every write to /dev/full fails for lack of space, so the report cannot go out although the
  // disk under the listing has room.
  full.stdout_to = "/dev/full";
  const auto r = run_program({RUKSCAN_PATH, "--update", "LISTING.TXT", "files"}, full);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "rukscan: disk full (error 61)\n");
  // The listing must not be replaced before the report is written, and the unchanged directory
  // shows that no temporary file stays behind either.
  EXPECT_EQ(read_file("LISTING.TXT"), listing);
  EXPECT_EQ(dir.entries(), before);
}

TEST(RukscanBadInput, RefusedInWordsWithStatusTwoAndNothingWritten) {
  ruk::testing::TempDir dir;
  fs::create_directory("files");
  write_file("files/A.TXT", "x\n");
  write_file("plain", "x\n");
  fs::create_directory("adir");
  // Opening a pipe to read would wait for a writer that never comes, so rukscan has to refuse it
  // without hanging.
  ASSERT_EQ(::mkfifo("pipe", 0644), 0);
  // A listing that is a link out of its directory is never read.
  write_file("secret.txt", "SECRET header\r\n");
  fs::create_directory("sub");
  fs::create_symlink("../secret.txt", "sub/L.TXT");
  struct Case {
    std::vector<std::string> args;
    // Only the start of the message. Where it stops after a colon, the rest of the wording is left
    // open.
    const char* err;
  };
  const Case cases[] = {
      {{"missing"}, "rukscan: missing: "},
      {{"plain"}, "rukscan: plain: "},
      {{"--update", "adir", "files"}, "rukscan: adir: path/file access error (error 75)\n"},
      {{"--update", "pipe", "files"}, "rukscan: pipe: path/file access error (error 75)\n"},
      {{"--update", "nolisting", "files"}, "rukscan: nolisting: "},
      {{"--update", "sub/L.TXT", "files"},
       "rukscan: sub/L.TXT (a symbolic link to ../secret.txt, outside its directory): path/file "
       "access error (error 75)\n"},
      {{"--max-lines", "0", "files"}, "rukscan: --max-lines: "},
      {{"--sort", "colour", "files"},
       "rukscan: --sort: no order named colour (name, date or size)\n"},
      {{}, "rukscan: DIRECTORY is required"},
  };
  // Taken after all the inputs are made, so any difference in the loop is something rukscan left
  // behind.
  const auto before = dir.entries();
  for (const Case& c : cases) {
    const auto r = rukscan(c.args);
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.out, "") << c.err;
    // Position 0 means that stderr begins with the expected words, so no other message may come
    // before them.
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    EXPECT_EQ(dir.entries(), before);
  }
}

TEST(RukscanOrder, ByNameDateOrSizeRecursiveAndTheLineLimit) {
  ruk::testing::TempDir dir;
  fs::create_directories("files/sub");
  // Sizes 300, 100 and 200 and the dates set below are chosen so that name, date and size each
  // give a different order; a sort option without effect would show.
  write_file("files/B.TXT", std::string(300, 'b'));
  write_file("files/a.txt", std::string(100, 'a'));
  write_file("files/sub/C.TXT", std::string(200, 'c'));
  write_file("files/sub/DESCRIPT.ION", "C.TXT one two three four five\r\n");
  date_all("files");
  // B.TXT is of the 1st and C.TXT of the 9th, while a.txt keeps the 15th: oldest first is B, C, a.
  set_date("files/B.TXT", test_date(1));
  set_date("files/sub/C.TXT", test_date(9));
  // Reduces a listing to its names, five characters each because all three names are that long.
  // Lines that start with a blank are continuations and are skipped. The listing has to end in a
  // line end: find would otherwise return npos, and adding 1 would start over at 0.
  auto names = [](const std::string& listing) {
    std::string out;
    for (std::size_t at = 0; at < listing.size(); at = listing.find('\n', at) + 1)
      if (listing[at] != ' ') out += listing.substr(at, 5) + "|";
    return out;
  };
  // Without -r the file in sub is left out, and a.txt comes before B.TXT because case does not
  // count.
  EXPECT_EQ(names(rukscan({"files"}).out), "a.txt|B.TXT|");
  const auto recursive = rukscan({"-r", "files"});
  EXPECT_EQ(names(recursive.out), "a.txt|B.TXT|C.TXT|");
  // Each directory has a summary of its own, and the DESCRIPT.ION in sub describes the files
  // beside it.
  EXPECT_NE(recursive.err.find("files/sub: 1 file listed; descriptions: 1 DESCRIPT.ION"),
            std::string::npos)
      << recursive.err;
  EXPECT_EQ(names(rukscan({"-r", "--sort", "date", "files"}).out), "B.TXT|C.TXT|a.txt|");
  EXPECT_EQ(names(rukscan({"-r", "--sort", "size", "files"}).out), "a.txt|C.TXT|B.TXT|");
}

TEST(RukscanWithRukdor, TheListingCompilesToTheFilesNameSizeDateAndDescription) {
  ruk::testing::TempDir dir;
  write_file("FILE_ID.DIZ", kDiz);
  fs::create_directory("files");
  run_tool({ZIP_PATH, "-q", "files/RACER.ZIP", "FILE_ID.DIZ"});
  write_file("files/Quarterly Report 2026.pdf", std::string(482113, 'q'));
  // 19,000,000 bytes: listed as "19M", compiled to the record's " 19M".
  // Wrapped where the browser shows every word with its date column on.
  write_file("files/DESCRIPT.ION",
             "NOTES.TXT A description that runs on well past forty-five columns and more\r\n");
  write_file("files/NOTES.TXT", "x\n");
  write_file("files/BIG.ISO", "");
  // Grows the empty file to its full length without writing the bytes.
  fs::resize_file("files/BIG.ISO", 19000000);
  date_all("files");
  const auto r = rukscan({"files"});
  ASSERT_EQ(r.status, 0) << r.err;
  write_file("GAMES.TXT", r.out);
  const auto compiled = run_program({RUKDOR_PATH, "GAMES.TXT", "1"});
  ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
  EXPECT_EQ(compiled.err, "");
  const auto records = ruk::testing::records_of("Dir1a");
  // BIG.ISO is record 0, NOTES.TXT 1 and 2, the PDF 3 and RACER.ZIP 4 and 5, which the indexes
  // below rely on.
  ASSERT_EQ(records.size(), 8u);  // six lines, two filler records
  // Cuts a column range out of a record: the name is at 0, the size at 12, the date at 17 and the
  // description at 25, 53 wide.
  auto field = [&](std::size_t record, std::size_t at, std::size_t width) {
    return records[record].substr(at, width);
  };
  // The number in bytes 78 and 79, low byte first. Without the casts a byte over 127 could turn
  // negative and spoil the result.
  auto dl_factor = [&](std::size_t record) {
    return static_cast<unsigned char>(records[record][78]) |
           static_cast<unsigned char>(records[record][79]) << 8;
  };
  EXPECT_EQ(r.out.substr(0, 33), "BIG.ISO          19M   03-15-93\r\n");
  EXPECT_EQ(field(0, 0, 17), "BIG.ISO      19M ");
  // 19 * 1024 = 19456.
  EXPECT_EQ(dl_factor(0), 19456);  // 19 M in K
  EXPECT_EQ(field(0, 17, 8), "Mar 93  ");
  const std::string quarterly = ruk::short_entry_name("Quarterly Report 2026.pdf");
  EXPECT_EQ(field(3, 0, 12), quarterly + std::string(12 - quarterly.size(), ' '));
  // The listing has "  482113" in columns 14 to 21, so columns 15 to 18 are " 482"; the fifth
  // character of the field is a blank.
  EXPECT_EQ(field(3, 12, 5), " 482 ");  // columns 15-18 of the byte count
  // Columns 14 to 20 read 48211, and a hundredth of that is 482.
  EXPECT_EQ(dl_factor(3), 482);         // columns 14-20 read as a number, a hundredth
  EXPECT_EQ(field(3, 17, 8), "Mar 93  ");
  EXPECT_EQ(field(3, 25, 53), "Quarterly Report 2026.pdf" + std::string(28, ' '));
  EXPECT_EQ(field(4, 0, 12), "RACER.ZIP   ");
  EXPECT_EQ(field(4, 25, 53).substr(0, 15), "STAR RACER v2.0");
  // A continuation record has a blank name but carries the date of its file.
  EXPECT_EQ(field(5, 0, 12), std::string(12, ' '));  // the description's next line
  EXPECT_EQ(field(5, 17, 8), "Mar 93  ");
  EXPECT_EQ(field(5, 25, 53).substr(0, 35), "Race the galaxy: 3D tracks, \x82lan, \xc9");
  EXPECT_EQ(field(1, 0, 12), "NOTES.TXT   ");
  // 36 characters; " forty-five" would make it 47, too wide for the browser, so the word starts
  // the next record.
  EXPECT_EQ(field(1, 25, 53), "A description that runs on well past" + std::string(17, ' '));
  EXPECT_EQ(field(2, 25, 53), "forty-five columns and more" + std::string(26, ' '));
  for (const std::string& record : records)
    EXPECT_EQ(record.substr(25 + ruk::kDescriptionShownWidth, 53 - ruk::kDescriptionShownWidth),
              std::string(53 - ruk::kDescriptionShownWidth, ' '))
        << record;
}

}  // namespace

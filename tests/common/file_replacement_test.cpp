// Data files replaced as a whole, refused when they are not regular files,
// and the area list kept in memory until it is written out once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "area_list.h"
#include "atomic_file.h"
#include "compiled_listing.h"
#include "failure.h"
#include "failure_of.h"
#include "file_names.h"
#include "file_records.h"
#include "fixed_text.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Gives a record in its encoded form, so that a listing can be compared byte for byte with what
// the writer left on disk.
std::string bytes_of(const FileRecord& r) {
  std::uint8_t b[kFileRecordSize];
  encode(r, b);
  return std::string(reinterpret_cast<char*>(b), kFileRecordSize);
}

// The temporaries in the current directory.
std::set<std::string> temporaries() {
  std::set<std::string> found;
  // Looks at the current directory alone, not below it. Temporaries show up here because they are
  // made beside the file they replace.
  for (const auto& e : fs::directory_iterator("."))
    if (is_temporary_name(e.path().filename().string())) found.insert(e.path().filename());
  return found;
}

TEST(ReplacementFile, TheOldFileStaysUntilCommitAndAnOpenReaderKeepsIt) {
  TempDir dir;
  write_file("Dir3a", "old content");
  ::chmod("Dir3a", 0640);
  // Opened before the replacement, this descriptor stays bound to the old file even after the name
  // has passed to the new one.
  const int reader = ::open("Dir3a", O_RDONLY);
  ASSERT_GE(reader, 0);
  {
    ReplacementFile f("Dir3a");
    ASSERT_TRUE(::write(f.fd(), "new", 3) == 3);
    EXPECT_EQ(read_file("Dir3a"), "old content");
    // The new bytes are in a temporary of their own, so the name still leads to the old content
    // until commit().
    EXPECT_EQ(temporaries().size(), 1u);
    f.commit();
  }
  EXPECT_EQ(read_file("Dir3a"), "new");
  // The new file takes over the mode 0640 of the one it replaces, not the default mode of a new
  // file.
  EXPECT_EQ(fs::status("Dir3a").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  char old[32] = {};
  // 11 is the length of "old content". The buffer starts zeroed and is longer than that, so it can
  // be read as a string afterwards.
  EXPECT_EQ(::pread(reader, old, sizeof old, 0), 11);
  EXPECT_EQ(std::string(old), "old content");
  ::close(reader);
  EXPECT_TRUE(temporaries().empty());
}

TEST(ReplacementFile, WithoutCommitNothingChangesAndNothingIsLeft) {
  TempDir dir;
  write_file("Dir3a", "old content");
  {
    ReplacementFile f("Dir3a");
    ASSERT_TRUE(::write(f.fd(), "half", 4) == 4);
  }
  EXPECT_EQ(read_file("Dir3a"), "old content");
  // The whole directory is compared, so a leftover of any name would show, not just one that looks
  // like a temporary.
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"Dir3a"}));
}

TEST(ReplacementFile, ATemporaryOfAKilledRunIsRemovedOneInUseIsNot) {
  TempDir dir;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Dies like kill -9 would leave it: no destructor runs.
    ReplacementFile* f = new ReplacementFile("Dir1a");
    (void)::write(f->fd(), "partial", 7);
    ::_exit(0);
  }
  int status = 0;
  // Waiting matters: the temporary counts as stale only once the process that made it is gone.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  const std::set<std::string> left = temporaries();
  ASSERT_EQ(left.size(), 1u);

  ReplacementFile live("Dir2a");
  EXPECT_FALSE(remove_if_stale(live.temporary()));
  // Begins like a temporary, with a dot and a data file's name, but lacks the rest of the form, so
  // the cleaning pass must keep it.
  write_file(".Dir7a.notes", "not a temporary");
  // Constructing the object is what cleans the directory. The child's leftover for Dir1a goes, and
  // the one this process still holds for Dir2a stays.
  DataFileNames names;  // the one pass a compiler run makes
  EXPECT_EQ(temporaries(), (std::set<std::string>{fs::path(live.temporary()).filename()}));
  EXPECT_TRUE(exists(".Dir7a.notes"));
}

TEST(ReplacementFile, ARunRemovesTheLeftoversOfTheFileItReplacesOnly) {
  TempDir dir;
  fs::create_directory("data");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Dies like kill -9 would leave it: no destructor runs.
    ReplacementFile* f = new ReplacementFile("data/L.TXT");
    (void)::write(f->fd(), "partial", 7);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A leftover for the same name in other letter case belongs to the same file, so it is to be
  // removed too.
  write_file("data/.l.txt.4242-1.ruk-tmp", "another spelling's");
  // Near misses that must stay: another file's temporary, one whose file name is a letter longer,
  // and a name with the right start but no temporary's ending.
  const std::vector<std::string> kept = {".OTHER.TXT.4242-1.ruk-tmp", ".L.TXTX.4242-1.ruk-tmp",
                                         ".L.TXT.notes"};
  for (const std::string& name : kept) write_file("data/" + name, "not L.TXT's");
  const ReplacementFile live("data/L.TXT");  // a writer at work
  remove_stale_temporaries_of("data/L.TXT");
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator("data")) left.insert(e.path().filename());
  // Expected are the three kept names and the live temporary. L.TXT itself is not among them,
  // since no writer here commits.
  std::set<std::string> expected(kept.begin(), kept.end());
  expected.insert(fs::path(live.temporary()).filename());
  EXPECT_EQ(left, expected);
}

TEST(CompiledListing, AnAreaFoundUnderAnotherSpellingIsReplacedUnderThatName) {
  TempDir dir;
  write_file("DIR5A", std::string(800, 'x'));
  DataFileNames names;
  // The writer asks names where area 5 stands and gets DIR5A. Writing under a different spelling
  // would leave two listings for one area where file names are case-sensitive.
  auto out = CompiledListingWriter::replace(5, names);
  out.append(entry("NEW.ZIP", "", "", "", 0));
  // Appended records do not reach the listing before close().
  EXPECT_EQ(read_file("DIR5A"), std::string(800, 'x'));
  out.close();
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"DIR5A"}));
  EXPECT_EQ(read_file("DIR5A"), bytes_of(entry("NEW.ZIP", "", "", "", 0)));
  // The same run compiling the area again finds it where it now stands.
  auto again = CompiledListingWriter::replace(5, names);
  again.close();
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"DIR5A"}));
  // Closing without a single append is a valid result: the area becomes an empty listing and does
  // not keep its old records.
  EXPECT_EQ(read_file("DIR5A"), "");
}

TEST(CompiledListing, AFailedAreaLeavesTheOldListingAndItsOtherSpellings) {
  TempDir dir;
  write_file("Dir6a", "old six");
  write_file("dir6A", "shadow");
  {
    DataFileNames names;
    // Opening the writer must not remove the second spelling yet. Done here, it could not be
    // undone when the run fails before close().
    auto out = CompiledListingWriter::replace(6, names);
    out.append(entry("NEW.ZIP", "", "", "", 0));
    // destroyed without close(): a failure on its way out
  }
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"Dir6a", "dir6A"}));
  EXPECT_EQ(read_file("Dir6a"), "old six");
}

// What stands under a data file's name, made in the current directory.
struct SpecialFile {
  const char* what;
  // Returns void because the ASSERT macros used inside can only leave a function without a result.
  std::function<void(const char*)> make;
};

const SpecialFile kSpecialFiles[] = {
    {"named pipe", [](const char* name) { ASSERT_EQ(::mkfifo(name, 0644), 0); }},
    {"device", [](const char* name) { fs::create_symlink("/dev/zero", name); }},
    {"socket",
     [](const char* name) {
       const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un a{};
       a.sun_family = AF_UNIX;
       // The socket address holds only a short path, so the bare name is used, relative to the
       // scratch directory.
       std::snprintf(a.sun_path, sizeof a.sun_path, "%s", name);
       // bind() is what creates the entry in the directory, and the entry remains after the socket
       // is closed.
       ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
       ::close(s);
     }},
    {"directory", [](const char* name) { fs::create_directory(name); }},
};

TEST(SpecialFiles, AreRefusedWithFailure75BeforeAnythingIsTouched) {
  const struct {
    const char* name;
    std::function<void()> open;
  } uses[] = {
      {"Dir4a", [] { CompiledListing::open_read_only(4); }},
      {"Dir4a", [] { CompiledListingWriter::replace(4); }},
      {"Arealist.Dat", [] { AreaList::open_read_only(); }},
      {"Arealist.Dat", [] { AreaList::open_for_update(); }},
  };
  for (const SpecialFile& special : kSpecialFiles) {
    for (const auto& use : uses) {
      // A fresh directory for each pairing, four kinds by four uses, so that nothing made for one
      // can affect the next.
      TempDir dir;
      special.make(use.name);
      // Taken after the special file is made, so that a temporary or other file left by the
      // refused open would show as a difference.
      const auto before = dir.entries();
      // A named pipe without a writer would hang an ordinary open here.
      EXPECT_EQ(failure_of(use.open), failure::kPathFileAccessError)
          << special.what << " as " << use.name;
      EXPECT_EQ(dir.entries(), before) << special.what << " as " << use.name;
    }
  }
}

TEST(AreaList, UpdatesStayInMemoryUntilTheListIsWrittenOutOnce) {
  TempDir dir;
  // Two whole records and three bytes of a third, as a list cut short would look.
  const std::string old = area_record("Games", 2) + area_record("Files", 0) + "cut";
  write_file("AREALIST.DAT", old);
  {
    auto list = AreaList::open_for_update();
    AreaRecord r = list.read(2);
    assign(r.area_name, "Renamed");
    list.write(2, r);
    // Record 4 lies past the end of the file. Writing it extends the list in memory, so count()
    // gives 4 although the file holds two records and a piece.
    list.write(4, r);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(trim_right(view(list.read(2).area_name)), "Renamed");
    EXPECT_EQ(read_file("AREALIST.DAT"), old);
    // destroyed without close(): a failure on its way out
  }
  EXPECT_EQ(read_file("AREALIST.DAT"), old);

  auto list = AreaList::open_for_update();
  AreaRecord r = list.read(3);  // the cut record reads as its bytes, then zeros
  // The length is given because the fourth character is a zero byte, at which a plain string would
  // end.
  EXPECT_EQ(std::string(r.area_name, 4), std::string("cut\0", 4));
  assign(r.area_name, "Third");
  // Writing the cut record back completes it: the file ends with three full records, the last
  // holding the new name and zeros.
  list.write(3, r);
  list.close();
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"AREALIST.DAT"}));
  EXPECT_EQ(read_file("AREALIST.DAT"),
            area_record("Games", 2) + area_record("Files", 0) + area_record("Third", 0));
  // A number past the largest area is refused with a failure of its own, even after the list has
  // been closed.
  EXPECT_EQ(failure_of([&] { list.write(kMaxAreaNumber + 1, r); }), failure::kOverflow);
}

TEST(AreaList, NotedNamesAreAppliedToTheListAsItStandsAtCloseNeverCuttingIt) {
  TempDir dir;
  write_file("Arealist.Dat", area_record("One", 1) + area_record("Two", 2));
  auto list = AreaList::open_for_update();
  char name[42];
  assign(name, "Named by the run");
  list.set_name(2, name);
  list.set_name(4, name);
  // A noted name shows in later reads at once but replaces the name alone: the skip count of
  // record 2 is still the 2 from the file.
  EXPECT_EQ(list.read(2).skip_lines, 2);
  EXPECT_EQ(trim_right(view(list.read(2).area_name)), "Named by the run");
  // Meanwhile another program changes the list and makes it longer.
  const std::string others = area_record("Changed", 9) + area_record("Two", 7) +
                             area_record("Three", 3) + area_record("Four", 4) +
                             area_record("Five", 5);
  write_file("Arealist.Dat", others);
  list.close();
  // Record 2 gets the name but keeps the other program's 7, not the 2 read at the start. Record 4,
  // which did not exist then, gets it too and keeps its 4. Records 1, 3 and 5 stand as the other
  // program wrote them.
  EXPECT_EQ(read_file("Arealist.Dat"),
            area_record("Changed", 9) + area_record("Named by the run", 7) +
                area_record("Three", 3) + area_record("Named by the run", 4) +
                area_record("Five", 5));
}

TEST(AreaList, AChangeThatFailsBeforeItsRenameLeavesTheList) {
  TempDir dir;
  write_file("Arealist.Dat", area_record("One", 1));
  AreaListLock lock;
  // The first function edits the bytes, the second runs before the rename. Its failure must reach
  // the caller and drop the edit.
  EXPECT_THROW(update_area_list(
                   lock,
                   [](AreaListBytes& list) {
                     EXPECT_TRUE(list.exists);
                     EXPECT_EQ(list.length, kAreaRecordSize);
                     // An emptied list with true returned asks for it to be written, so only the
                     // failure that follows keeps the old record in place.
                     list.bytes.clear();
                     return true;
                   },
                   [] { fail(failure::kDiskFull, "write the answer"); }),
               Failure);
  EXPECT_EQ(read_file("Arealist.Dat"), area_record("One", 1));
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"Arealist.Dat"}));
  // The lock was let go: it can be taken again at once.
  update_area_list(lock, [](AreaListBytes&) { return false; });
}

TEST(AreaList, RecordsPastTheLastAreaAreKeptAsTheyWere) {
  TempDir dir;
  // Two records more than there are areas, all zeros except the last, which is filled in below.
  std::string old(static_cast<std::size_t>(kMaxAreaNumber + 2) * kAreaRecordSize, '\0');
  old.replace(old.size() - kAreaRecordSize, kAreaRecordSize, area_record("Far away", 7));
  write_file("Arealist.Dat", old);
  auto list = AreaList::open_for_update();
  // Reading reaches past the largest area number, while write() refuses such numbers.
  EXPECT_EQ(trim_right(view(list.read(kMaxAreaNumber + 2).area_name)), "Far away");
  list.write(1, list.read(kMaxAreaNumber + 2));
  list.close();
  // Only record 1 may differ. Every byte after it, up to the far record, must come back at the
  // same place and the length must stay.
  old.replace(0, kAreaRecordSize, area_record("Far away", 7));
  EXPECT_EQ(read_file("Arealist.Dat"), old);
}

TEST(AreaList, ReadingNeverCreatesAndAListNotWrittenIsNotTouched) {
  TempDir dir;
  AreaList::open_read_only().close();
  // Opened for update but never written to, the list must not be created by close() either.
  AreaList::open_for_update().close();
  EXPECT_TRUE(dir.entries().empty());
  // The link leads to a regular file, unlike the device link above, yet the update is refused with
  // the same failure.
  fs::create_symlink("/etc/passwd", "Arealist.Dat");
  EXPECT_EQ(failure_of([] { AreaList::open_for_update(); }), failure::kPathFileAccessError);
  // Removes the link, not its target. Left in place, it would make the next write go through to
  // that target.
  fs::remove("Arealist.Dat");

  write_file("Arealist.Dat", area_record("Games", 0));
  ::chmod("Arealist.Dat", 0444);
  // A list without write permission can still be opened for reading.
  auto ro = AreaList::open_read_only();
  EXPECT_EQ(trim_right(view(ro.read(1).area_name)), "Games");
  if (::geteuid() != 0) {
    // Permissions bind everyone but the superuser.
    EXPECT_EQ(failure_of([] { AreaList::open_for_update(); }), failure::kPermissionDenied);
  }
}

}  // namespace
}  // namespace ruk

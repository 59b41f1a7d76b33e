// The compiled listing and the area list on disk.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <set>

#include "area_list.h"
#include "compiled_listing.h"
#include "failure.h"
#include "failure_of.h"
#include "file_names.h"
#include "file_records.h"
#include "fixed_text.h"
#include "record_reader.h"
#include "record_writer.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk {
namespace {

using ruk::testing::read_file;
using ruk::testing::write_file;
using testing::entry;
using testing::failure_of;
using testing::TempDir;
namespace fs = std::filesystem;

// The arrays hold exactly their field width with no terminating NUL, so the results are compared
// through view(), which takes its length from the array. Each assign rewrites the whole field:
// after "abcdefg" left "abcde", the empty text must leave five blanks and no old letters.
TEST(FixedText, AssignCutsOrPadsToTheFieldWidth) {
  char f[5];
  assign(f, "ab");
  EXPECT_EQ(view(f), "ab   ");
  assign(f, "abcdefg");
  EXPECT_EQ(view(f), "abcde");
  assign(f, "");
  EXPECT_EQ(view(f), "     ");
}

TEST(FileRecord, EncodesFieldsAtTheirOffsetsWithTheFactorLowByteFirst) {
  // 300 is 0x012C, so its two bytes differ and a swapped byte order would show: 0x2C belongs at
  // offset 78 and 0x01 at 79. The text fields before it take 12 + 5 + 8 + 53 = 78 bytes.
  const FileRecord r = entry("GAMES.ZIP", " 300 ", "Mar 93", std::string(60, 'd'), 300);
  std::uint8_t b[80];
  encode(r, b);
  const std::string bytes(reinterpret_cast<char*>(b), 78);
  EXPECT_EQ(bytes.substr(0, 12), "GAMES.ZIP   ");
  EXPECT_EQ(bytes.substr(12, 5), " 300 ");
  EXPECT_EQ(bytes.substr(17, 8), "Mar 93  ");
  EXPECT_EQ(bytes.substr(25, 53), std::string(53, 'd'));  // 60 characters cut at 53
  EXPECT_EQ(b[78], 0x2C);
  EXPECT_EQ(b[79], 0x01);
  const FileRecord back = decode_file_record(b);
  // Compares the four text fields in one go, which relies on FileRecord holding them first, in
  // file order and without gaps. The factor is checked by itself because its layout in memory need
  // not match the file.
  EXPECT_EQ(std::memcmp(&back, &r, 78), 0);
  EXPECT_EQ(back.dl_factor, 300);

  // The factor is a signed 16-bit value, so 0xFFFF decodes to -1 and not to 65535.
  b[78] = 0xFF;
  b[79] = 0xFF;
  EXPECT_EQ(decode_file_record(b).dl_factor, -1);
}

TEST(FileRecord, FillerAndContinuationKinds) {
  const FileRecord f = filler_record();
  EXPECT_TRUE(is_filler(f));
  EXPECT_EQ(view(f.filename), std::string("\xA8") + std::string(11, ' '));
  EXPECT_EQ(view(f.description), std::string("\xA8") + std::string(52, ' '));
  EXPECT_EQ(f.dl_factor, 0);
  // The mark alone does not make a filler: the rest of the name must be blank and the mark must
  // come first.
  EXPECT_FALSE(is_filler(entry("\xA8X", "", "", "", 0)));
  EXPECT_FALSE(is_filler(entry(" \xA8", "", "", "", 0)));
  // A blank file name makes a continuation, even with a date present. A filler's name holds its
  // mark, so the two kinds stay apart.
  EXPECT_TRUE(is_continuation(entry("", "", "Mar 92", "more text", 0)));
  EXPECT_FALSE(is_continuation(f));
}

TEST(CompiledListing, WritesReadsAndCountsRecordsByNumber) {
  TempDir dir;
  auto out = CompiledListingWriter::replace(7);
  EXPECT_EQ(out.path(), "Dir7a");
  out.append(entry("A.ZIP", "", "", "one", 1));
  out.append(entry("B.ZIP", "", "", "two", 2));
  out.append(entry("C.ZIP", "", "", "three", 3));
  EXPECT_EQ(out.count(), 3);
  EXPECT_FALSE(fs::exists("Dir7a"));  // only once it is closed
  out.close();
  EXPECT_EQ(fs::file_size("Dir7a"), 240u);
  // A closed writer refuses further records with a failure, so the finished listing cannot grow by
  // accident.
  EXPECT_EQ(failure_of([&] { out.append(entry("D.ZIP", "", "", "", 0)); }),
            failure::kBadFileNameOrNumber);

  auto in = CompiledListing::open_read_only(7);
  EXPECT_EQ(in.count(), 3);
  EXPECT_EQ(trim_right(view(in.read(2).description)), "two");
  EXPECT_EQ(trim_right(view(in.read(3).filename)), "C.ZIP");
  // A record past the end reads as zero bytes, without an error.
  for (long k : {4L, 1000L}) {
    // The 78 text bytes are NULs here, not the blanks that pad a stored field, so a caller that
    // tests for blanks will not recognise a record past the end.
    const FileRecord r = in.read(k);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r), 78), std::string(78, '\0')) << k;
    EXPECT_EQ(r.dl_factor, 0);
  }
  // Record numbers start at 1; zero and below raise, unlike numbers past the end.
  EXPECT_EQ(failure_of([&] { in.read(0); }), failure::kBadRecordNumber);
  EXPECT_EQ(failure_of([&] { in.read(-3); }), failure::kBadRecordNumber);
}

TEST(CompiledListing, ReplacingLeavesOnlyTheNewRecordsWhateverTheOldSpelling) {
  TempDir dir;
  // Both old files are longer than the single new record (800 and 160 bytes against 80), so any
  // leftover bytes would show in the size. Having the two side by side needs a file system that
  // tells case apart.
  write_file("DIR10A", std::string(800, 'x'));
  write_file("dir10a", std::string(160, 'y'));
  auto out = CompiledListingWriter::replace(10);
  out.append(entry("NEW.ZIP", "", "", "", 0));
  out.close();
  // Replaced under the first of its spellings; the other would shadow it.
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"DIR10A"}));
  EXPECT_EQ(fs::file_size("DIR10A"), 80u);
}

TEST(CompiledListing, ViewerFindsAnySpellingAndCreatesNothing) {
  TempDir dir;
  auto missing = CompiledListing::open_read_only(3);
  EXPECT_EQ(missing.count(), 0);
  EXPECT_TRUE(fs::is_empty(dir.path()));

  std::uint8_t b[80];
  encode(entry("X.ZIP", "", "", "found", 0), b);
  // 87 bytes divided by 80 gives one whole record; the seven bytes left over are ignored.
  write_file("DIR5A", std::string(reinterpret_cast<char*>(b), 80) + "partial");
  auto in = CompiledListing::open_read_only(5);
  EXPECT_EQ(in.count(), 1);  // the partial tail is not a record
  EXPECT_EQ(trim_right(view(in.read(1).description)), "found");
}

// A reader that goes on without an area: what cannot be read is refused in
// words, never raised, and a named pipe is not waited on; a missing listing
// is an empty one.
TEST(CompiledListing, OpenIfReadableRefusesWhatCannotBeReadWithoutRaising) {
  TempDir dir;
  testing::write_listing(1, testing::numbered_records(3));
  std::filesystem::create_directory("Dir2a");
  // Nobody ever opens this pipe for writing, so an ordinary blocking open for reading would hang
  // the test here. The upper-case name also shows that the refusal applies to whichever spelling
  // is found.
  ASSERT_EQ(::mkfifo("DIR3A", 0644), 0);
  const struct {
    long area;
    bool opened;
    long count;
    std::string refusal;
  } cases[] = {
      {1, true, 3, ""},
      {2, false, 0, "a directory, not a regular file"},
      {3, false, 0, "a named pipe, not a regular file"},
      {4, true, 0, ""},  // missing: empty, and not created
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    // Starts out non-empty so that the cases that open prove the call clears the text, and does
    // not merely leave it alone.
    std::string refusal = "stale";
    const std::optional<CompiledListing> listing =
        CompiledListing::open_if_readable(c.area, refusal);
    EXPECT_EQ(listing.has_value(), c.opened);
    if (listing) {
      EXPECT_EQ(listing->count(), c.count);
    }
    EXPECT_EQ(refusal, c.refusal);
  }
  EXPECT_FALSE(std::filesystem::exists("Dir4a"));
}

TEST(CompiledListing, RecordsPastManyWriteBuffersLandInOrder) {
  TempDir dir;
  // At 13107 records to a buffer, 60000 records fill four buffers (52428 records) and leave 7572
  // for close() to write, so both ways of flushing are covered.
  const long total = 60000;
  auto record_of = [](long k) { return entry("F.ZIP", "", "", std::to_string(k), 0); };
  auto out = CompiledListingWriter::replace(1);
  for (long k = 1; k <= total; ++k) out.append(record_of(k));
  EXPECT_EQ(out.count(), total);
  out.close();
  ASSERT_EQ(fs::file_size("Dir1a"), static_cast<std::uintmax_t>(total) * 80);
  auto in = CompiledListing::open_read_only(1);
  for (long k = 1; k <= total; ++k)
    ASSERT_EQ(trim_right(view(in.read(k).description)), std::to_string(k)) << "record " << k;
}

TEST(AreaList, RecordsOfFortyFourBytesWithLittleEndianSkipLines) {
  TempDir dir;
  {
    auto list = AreaList::open_for_update();
    EXPECT_EQ(list.length(), 0u);
    AreaRecord r;
    assign(r.area_name, "Games");
    // 258 is 0x0102: low byte first gives 02 then 01, at offsets 130 and 131, right after the 42
    // bytes of the third name.
    r.skip_lines = 258;
    // Writing record 3 of an empty list starts at offset (3 - 1) * 44 = 88. The gap before it
    // reads back as zero bytes, and the list counts 3 records although one was written.
    list.write(3, r);
    list.close();
  }
  const std::string bytes = read_file("Arealist.Dat");
  ASSERT_EQ(bytes.size(), 132u);
  EXPECT_EQ(bytes.substr(0, 88), std::string(88, '\0'));  // records 1 and 2 unwritten
  EXPECT_EQ(bytes.substr(88, 42), "Games" + std::string(37, ' '));
  EXPECT_EQ(bytes[130], '\x02');
  EXPECT_EQ(bytes[131], '\x01');

  auto list = AreaList::open_read_only();
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.read(3).skip_lines, 258);
  const AreaRecord past = list.read(9);
  EXPECT_EQ(std::string(past.area_name, 42), std::string(42, '\0'));
  EXPECT_EQ(past.skip_lines, 0);
  EXPECT_EQ(failure_of([&] { list.read(0); }), failure::kBadRecordNumber);
}

TEST(AreaList, AnExistingListIsFoundWhateverTheCaseOfItsName) {
  TempDir dir;
  write_file("AREALIST.DAT", std::string(44, 'n'));
  auto list = AreaList::open_for_update();
  EXPECT_EQ(list.count(), 1);
  list.close();
  EXPECT_FALSE(fs::exists("Arealist.Dat"));

  // A second, empty folder becomes the current one, so the list made above is no longer found by
  // its relative name.
  TempDir other;
  auto ro = AreaList::open_read_only();
  EXPECT_EQ(ro.length(), 0u);
  EXPECT_TRUE(fs::is_empty(other.path()));  // the viewer never creates it
}

TEST(Failures, OperatingSystemErrorsMapToTheirNumbers) {
  const struct {
    int err;
    int number;
  } cases[] = {{ENOSPC, 61}, {EFBIG, 61},  {EACCES, 70},       {EPERM, 70},
               {EROFS, 70},  {ENOENT, 76}, {ENOTDIR, 76},      {EMFILE, 67},
               {ENFILE, 67}, {EIO, 57},    {ENAMETOOLONG, 64}, {EISDIR, 75}};
  for (const auto& c : cases) EXPECT_EQ(failure_number_for_errno(c.err), c.number) << c.err;
}

TEST(Failures, OpeningADirectoryOrAMissingPathFails) {
  TempDir dir;
  fs::create_directory("Dir4a");
  // Linux lets a directory be opened for reading, so success of the open alone does not prove that
  // there is a file to read.
  EXPECT_EQ(failure_of([] { RecordReader("Dir4a", 80); }), 75);
  EXPECT_EQ(failure_of([] { RecordWriter("no/such/file", 80); }), 76);
}

TEST(Failures, AFullDiskIsFailure61AndKeepsTheOldListing) {
  // Within the first write buffer (reported at the close); past it, with
  // the limit reached in the first full buffer and in a later one.
  const struct {
    rlim_t limit;
    long records;
  } cases[] = {{800, 5000}, {800, 60000}, {1500000, 60000}};
  for (const auto& c : cases) {
    TempDir dir;
    write_file("Dir2a", "old records");
    // The size limit binds the whole process and the hard limit cannot be raised again without
    // privilege, so a child takes it on and hands back the failure number as its exit status.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Left at its default, SIGXFSZ would kill the child at the limit. Ignored, it lets the write
      // fail with EFBIG, which maps to 61.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{c.limit, c.limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      int number = 0;
      // Declared outside the try block so that it still tells, after a failure, which append
      // raised it. When close() raises instead, k is already records + 1.
      long k = 1;
      try {
        auto out = CompiledListingWriter::replace(2);
        for (; k <= c.records; ++k) out.append(blank_file_record());
        out.close();
      } catch (const Failure& e) {
        number = e.number();
      }
      // Raised by the append that wrote the buffer (of 13107 records, 1 MiB)
      // that held the record the disk had no room for, not only at the end.
      const long room = static_cast<long>(c.limit / 80);
      ::_exit(k <= room + 1 + 13107 ? number : 99);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 61) << c.limit << " bytes, " << c.records << " records";
    // No unfinished file may stay behind either. The writer is destroyed while the failure leaves
    // the try block, before _exit, so its own cleanup still runs.
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"Dir2a"}));
    EXPECT_EQ(read_file("Dir2a"), "old records");
  }
}

TEST(FileNames, CompiledListingNamesComeFromTheNumberAlone) {
  EXPECT_EQ(compiled_listing_name(7), "Dir7a");
  EXPECT_EQ(compiled_listing_name(10), "Dir10a");
  EXPECT_EQ(compiled_listing_name(0), "Dir0a");
  EXPECT_TRUE(same_name_ignoring_case("Arealist.Dat", "AREALIST.DAT"));
  EXPECT_FALSE(same_name_ignoring_case("Dir1a", "Dir1b"));
  // These bytes differ by 0x20, just as a and A do, so a fold that changed that bit without
  // checking the range would wrongly match them.
  EXPECT_FALSE(same_name_ignoring_case("\xE4", "\xC4"));  // only a-z fold
}

}  // namespace
}  // namespace ruk

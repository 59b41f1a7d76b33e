// Each record's full data beside the compiled listing: written by the
// compile, read by record number, and used only with the listing it names.
#include "full_data.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "calendar_date.h"
#include "compiled_listing.h"
#include "file_names.h"
#include "file_records.h"
#include "full_data_file.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk {
namespace {

using ruk::testing::read_file;
using ruk::testing::write_file;
using testing::entry;
using testing::TempDir;
namespace fs = std::filesystem;

// Pairs of listing record and expected full data are compiled into an area's files, then read back
// through a reader opened beside the listing. Position links the two: the row at index k - 1 is
// record k, so reads hand over both the number and the record. The later tests change the files
// between compile and open, to show when the reader takes the full data and when it reports none.
// Relative file names and reused area numbers work because the tests set up a TempDir before
// touching files. The last test checks the calendar rules that dates rest on.
struct Row {
  FileRecord record;
  FullData data;
};

// An empty optional marks a part as unknown, which differs from a known zero. Left out, the name
// is empty and its source stays the listing; mtime lands in added_time.
FullData data(std::optional<std::uint64_t> bytes, std::optional<CalendarDate> listed,
              std::optional<CalendarDate> added, std::optional<std::int64_t> mtime,
              std::string name = {}, NameSource source = NameSource::listing) {
  FullData d;
  d.bytes = bytes;
  d.listed = listed;
  d.added = added;
  d.added_time = mtime;
  d.name = std::move(name);
  d.name_source = source;
  return d;
}

// Every part alone and together, a name of the longest, and a record with
// nothing more: what each reads back as.
std::vector<Row> sample_rows() {
  // The second date goes with the time 1073001600 used below, which is midnight UTC on 2004-01-02.
  const CalendarDate mar93{1993, 3, 14}, jan04{2004, 1, 2};
  return {
      {entry("GAMES.ZIP", " 300", "Mar 93", "Games", 300),
       data(307200, mar93, mar93, std::nullopt)},
      {entry("Quart~3G.pdf", "5170", "Jan 04", "Report", 5170),
       data(5293568, std::nullopt, jan04, 1073001600, "Quarterly Report 2026.pdf",
            NameSource::disk)},
      {entry("", "", "", "continued", 0), FullData{}},
      {entry("VERYLONGNAME", "  12", "", "Cut", 12),
       data(std::nullopt, std::nullopt, std::nullopt, std::nullopt, "VERYLONGNAME.TXT")},
      {entry("HUGE.ISO", "  5G", "", "Big", 32767),
       data(5ull << 32, std::nullopt, std::nullopt, std::nullopt, std::string(255, 'n'))},
      {filler_record(), FullData{}},
  };
}

// Appends in row order, which fixes the record numbers. The close() is what puts the new files in
// place: a writer destroyed without it leaves the old ones standing.
void compile(long area, const std::vector<Row>& rows, FullDataFile full = FullDataFile::written) {
  auto out = CompiledListingWriter::replace(area, full);
  for (const Row& row : rows) out.append(row.record, row.data);
  out.close();
}

TEST(FullData, EachRecordReadsBackWhatWasWrittenForIt) {
  TempDir dir;
  const std::vector<Row> rows = sample_rows();
  compile(3, rows);
  // The exact set also shows that no working file is left behind after close().
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"Dir3a", "Dir3a.full"}));

  CompiledListing listing = CompiledListing::open_read_only(3);
  FullDataReader full = FullDataReader::open_beside(listing);
  ASSERT_TRUE(full.present());
  for (long k = 1; k <= listing.count(); ++k)
    EXPECT_EQ(full.read(k, listing.read(k)), rows[k - 1].data) << "record " << k;
  // Numbers start at 1 and six rows were written, so 0 and 7 lie just outside either end. Both
  // give empty data, even with a real record passed in.
  EXPECT_TRUE(full.read(0, rows[0].record).empty());
  EXPECT_TRUE(full.read(7, rows[0].record).empty());
}

TEST(FullData, ManyRecordsReadBackInAnyOrder) {
  // More entries and extras than one read-ahead holds, read forwards,
  // backwards and by strides.
  TempDir dir;
  std::vector<Row> rows;
  for (long k = 1; k <= 12000; ++k) {
    FullData d;
    d.bytes = static_cast<std::uint64_t>(k) * 1000;
    // Lengths run from 13 (k = 600) to 212 (k = 399), so extras differ in size and a name can't be
    // found by multiplying the record number.
    if (k % 3 == 0) d.name = std::string(static_cast<std::size_t>(k % 200 + 13), 'a' + k % 26);
    // Mixes the kinds of extra: k = 3 has a name alone, k = 5 a time alone, k = 15 both, and k = 1
    // neither.
    if (k % 5 == 0) d.added_time = k;
    rows.push_back({testing::numbered(k), d});
  }
  compile(2, rows);
  CompiledListing listing = CompiledListing::open_read_only(2);
  FullDataReader full = FullDataReader::open_beside(listing);
  ASSERT_TRUE(full.present());
  std::vector<long> order;
  for (long k = 1; k <= 12000; ++k) order.push_back(k);
  for (long k = 12000; k >= 1; --k) order.push_back(k);
  // Jumps of 997 read 1, 998, 1995 and so on up to 11965, far enough apart to leave what was read
  // ahead.
  for (long k = 1; k <= 12000; k += 997) order.push_back(k);
  for (const long k : order)
    ASSERT_EQ(full.read(k, listing.read(k)), rows[k - 1].data) << "record " << k;
}

TEST(FullData, TheCompiledListingIsTheSameBytesWithOrWithoutIt) {
  TempDir dir;
  compile(1, sample_rows(), FullDataFile::none);
  // Must be read before the second compile, which replaces Dir1a.
  const std::string without = read_file("Dir1a");
  compile(1, sample_rows());
  EXPECT_EQ(read_file("Dir1a"), without);
}

TEST(FullData, TheHeaderNamesTheListingByItsIdentity) {
  TempDir dir;
  compile(2, sample_rows());
  const std::string bytes = read_file("Dir2a.full");
  struct stat st;
  ASSERT_EQ(::stat("Dir2a", &st), 0);
  // Stops the test here if the header and six 24-byte entries aren't all there, since the checks
  // below index straight into the bytes.
  ASSERT_GE(bytes.size(), 64u + 6 * 24);
  EXPECT_EQ(bytes.substr(0, 8), std::string("RUKFULL\x1A", 8));
  // Reads eight bytes as a little-endian number, highest byte first, whatever the host's own
  // order. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the
  // rest.
  const auto u64 = [&](std::size_t at) {
    std::uint64_t v = 0;
    for (std::size_t i = 8; i-- > 0;) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  // Three fields share this word: version 1 in bytes 8-9, entry size 24 in bytes 10-11, header
  // size 64 from byte 12. The mask leaves the top two bytes unchecked.
  EXPECT_EQ(u64(8) & 0xFFFFFFFFFFFF, 1u | 24u << 16 | std::uint64_t{64} << 32);
  EXPECT_EQ(u64(16), 6u);
  EXPECT_EQ(u64(24), static_cast<std::uint64_t>(st.st_dev));
  EXPECT_EQ(u64(32), static_cast<std::uint64_t>(st.st_ino));
  // The listing's size is part of its identity: six records of 80 bytes make 480.
  EXPECT_EQ(u64(40), 480u);
  EXPECT_EQ(u64(48), static_cast<std::uint64_t>(st.st_mtim.tv_sec));
  EXPECT_EQ(u64(56) & 0xFFFFFFFF, static_cast<std::uint64_t>(st.st_mtim.tv_nsec));
  // Record 1's entry: 307,200 bytes, the date 1993-03-14 twice, no extra.
  EXPECT_EQ(u64(64), 307200u);
  // A date is a little-endian year, then month and day: C9 07 is 0x07C9, 1993, followed by 3 and
  // 14. The four FF bytes where an extra's position would stand mean there is none.
  EXPECT_EQ(bytes.substr(64 + 12, 12), std::string("\xC9\x07\x03\x0E\xC9\x07\x03\x0E"
                                                   "\xFF\xFF\xFF\xFF",
                                                   12));
  // Record 3, a continuation: nothing known, the size all ones.
  EXPECT_EQ(u64(64 + 2 * 24), ~std::uint64_t{0});
  // The extras follow the entries: record 2's first, its mtime, a name on
  // disk and its 25 bytes.
  const std::size_t extras = 64 + 6 * 24;
  // Byte 20 of an entry locates its extra counting from where the extras begin, so the first one
  // is at 0, not at a file offset.
  EXPECT_EQ(bytes.substr(64 + 24 + 20, 4), std::string(4, '\0'));
  EXPECT_EQ(u64(extras), 1073001600u);
  // After the eight-byte time come the name's source, 2 for disk, and its length, 0x19 or 25. One
  // length byte is why 255 is the longest name.
  EXPECT_EQ(bytes.substr(extras + 8, 2 + 25), "\x02\x19Quarterly Report 2026.pdf");
  // Records 2, 4 and 5 alone have extras, each with 10 bytes before its name: 35 + 26 + 265 = 326,
  // so the file is 534 bytes long.
  EXPECT_EQ(bytes.size(), extras + (10 + 25) + (10 + 16) + (10 + 255));
}

TEST(FullData, AListingWithoutItReadsNone) {
  TempDir dir;
  compile(4, sample_rows(), FullDataFile::none);
  CompiledListing listing = CompiledListing::open_read_only(4);
  FullDataReader full = FullDataReader::open_beside(listing);
  EXPECT_FALSE(full.present());
  EXPECT_TRUE(full.read(1, listing.read(1)).empty());
  // No listing at all: none either, and nothing is created.
  CompiledListing missing = CompiledListing::open_read_only(9);
  EXPECT_FALSE(FullDataReader::open_beside(missing).present());
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"Dir4a"}));
}

TEST(FullData, FoundWhateverItsCaseBesideAListingOfAnotherSpelling) {
  TempDir dir;
  compile(5, sample_rows());
  // The two names now differ in case from the usual spelling and from each other, so an exact
  // match on either would fail.
  fs::rename("Dir5a", "DIR5A");
  fs::rename("Dir5a.full", "dir5a.FULL");
  CompiledListing listing = CompiledListing::open_read_only(5);
  EXPECT_TRUE(FullDataReader::open_beside(listing).present());
  // Compiled again, the listing keeps its spelling and the full data
  // follows it.
  compile(5, sample_rows());
  EXPECT_TRUE(testing::exists("DIR5A.full"));
  CompiledListing again = CompiledListing::open_read_only(5);
  EXPECT_EQ(FullDataReader::open_beside(again).read(1, again.read(1)), sample_rows()[0].data);
}

TEST(FullData, AFileOfAnotherCompileIsIgnored) {
  TempDir dir;
  compile(6, sample_rows());
  // Copied before the next compile so that the old header survives under another name.
  fs::copy_file("Dir6a.full", "kept.full");
  // The same records compiled again: another listing file, so the kept full
  // data names another one.
  compile(6, sample_rows(), FullDataFile::none);
  // The records, and so the listing's size, are unchanged; the inode and modification time are
  // what can tell the two compiles apart.
  fs::rename("kept.full", "Dir6a.full");
  CompiledListing listing = CompiledListing::open_read_only(6);
  FullDataReader full = FullDataReader::open_beside(listing);
  EXPECT_FALSE(full.present());
  EXPECT_TRUE(full.read(1, listing.read(1)).empty());
}

TEST(FullData, AnEntryIsUsedOnlyForTheRecordItWasWrittenFor) {
  // The listing changed in place with its identity kept, as when a new
  // compile is given the freed inode within one tick of the clock: the
  // changed record reads no full data, the others theirs.
  TempDir dir;
  const std::vector<Row> rows = sample_rows();
  compile(7, rows);
  struct stat st;
  ASSERT_EQ(::stat("Dir7a", &st), 0);
  {
    // Opened without O_TRUNC, the file keeps its inode and length while its first 12 bytes, the
    // name of record 1, are overwritten.
    const int fd = ::open("Dir7a", O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "OTHER.ZIP   ", 12, 0), 12);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    // Writing moved the modification time, which the header holds to the nanosecond. Unless it is
    // put back, the whole file would be refused and the check on single entries not reached.
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
  }
  CompiledListing listing = CompiledListing::open_read_only(7);
  FullDataReader full = FullDataReader::open_beside(listing);
  ASSERT_TRUE(full.present());
  EXPECT_TRUE(full.read(1, listing.read(1)).empty());
  EXPECT_EQ(full.read(2, listing.read(2)), rows[1].data);
}

TEST(FullData, AMalformedOrSpecialFileReadsNone) {
  // Each case starts from a good pair and spoils one thing. The first cut, to 184 bytes, leaves
  // the header and five of the six entries.
  const struct {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"cut short", [] { fs::resize_file("Dir8a.full", 64 + 3 * 40); }},
      {"no header", [] { fs::resize_file("Dir8a.full", 10); }},
      {"another version",
       [] {
         std::string b = read_file("Dir8a.full");
         // Byte 8 is the low byte of the version, so this turns 1 into 2.
         b[8] = 2;
         write_file("Dir8a.full", b);
       }},
      {"another magic",
       [] {
         std::string b = read_file("Dir8a.full");
         b[0] = 'X';
         write_file("Dir8a.full", b);
       }},
      {"a named pipe",
       [] {
         fs::remove("Dir8a.full");
         // Opening a pipe for reading normally waits for a writer, so a reader that did so would
         // hang here instead of failing.
         ASSERT_EQ(::mkfifo("Dir8a.full", 0644), 0);
       }},
      {"a directory",
       [] {
         fs::remove("Dir8a.full");
         fs::create_directory("Dir8a.full");
       }},
      {"a link out of the directory",
       [] {
         // The file is moved whole and still names this listing, so the link itself is the reason
         // it must be refused.
         fs::rename("Dir8a.full", "../ruk-full-elsewhere");
         fs::create_symlink("../ruk-full-elsewhere", "Dir8a.full");
       }},
  };
  for (const auto& c : cases) {
    TempDir dir;
    compile(8, sample_rows());
    c.spoil();
    CompiledListing listing = CompiledListing::open_read_only(8);
    FullDataReader full = FullDataReader::open_beside(listing);
    EXPECT_FALSE(full.present()) << c.what;
    EXPECT_TRUE(full.read(1, listing.read(1)).empty()) << c.what;
    std::error_code ec;
    // This lies outside the temporary directory and would otherwise stay behind. The error_code
    // form doesn't throw if removal fails.
    fs::remove("../ruk-full-elsewhere", ec);
  }
}

TEST(FullData, AFailedCompileLeavesTheOldPairAsItWas) {
  TempDir dir;
  compile(9, sample_rows());
  const std::string listing = read_file("Dir9a"), full = read_file("Dir9a.full");
  {
    auto out = CompiledListingWriter::replace(9, FullDataFile::written);
    // Differs from the old records, so a half-finished replacement would show in the byte
    // comparisons below.
    out.append(entry("NEW.ZIP", "", "", "", 0), data(1, std::nullopt, std::nullopt, 5));
    // destroyed without close(): a failure on its way out
  }
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"Dir9a", "Dir9a.full"}));
  EXPECT_EQ(read_file("Dir9a"), listing);
  EXPECT_EQ(read_file("Dir9a.full"), full);
}

// The century turns at 80: 80 to 99 fall in the 1900s, 0 to 79 in the 2000s, and both edges are
// tested. Among the dates, 29 February exists in 2000, divisible by 400, but not in 1900,
// divisible by 100 alone. Year 0 is refused as well.
TEST(CalendarDate, TwoDigitYearsAndRealDaysOnly) {
  EXPECT_EQ(year_of_two_digits(80), 1980);
  EXPECT_EQ(year_of_two_digits(99), 1999);
  EXPECT_EQ(year_of_two_digits(0), 2000);
  EXPECT_EQ(year_of_two_digits(79), 2079);
  const struct {
    int y, m, d;
    bool real;
  } cases[] = {{1993, 3, 14, true},  {2000, 2, 29, true},  {1900, 2, 29, false},
               {2024, 2, 29, true},  {2023, 2, 29, false}, {1993, 4, 31, false},
               {1993, 13, 1, false}, {1993, 0, 1, false},  {1993, 1, 0, false},
               {0, 1, 1, false},     {1993, 12, 31, true}};
  for (const auto& c : cases)
    EXPECT_EQ(calendar_date(c.y, c.m, c.d).has_value(), c.real) << c.y << "-" << c.m << "-" << c.d;
}

}  // namespace
}  // namespace ruk

// The search over all areas on real compiled listings: which entries one
// listing's bytes yield, and which listing files stand for which areas.
#include "all_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_records.h"
#include "temp_dir.h"
#include "test_console.h"
#include "test_files.h"

namespace ruk::viewer {
namespace {

using testing::entry;

// Encodes the records back to back into one buffer and returns the entry numbers, counted from 1,
// that find_in_listing puts into `hits`. A negative `count` means all the records.
std::vector<std::int32_t> found(const std::vector<FileRecord>& records, const std::string& text,
                                long count = -1) {
  std::string bytes;
  for (const FileRecord& r : records) {
    std::uint8_t b[kFileRecordSize];
    encode(r, b);
    bytes.append(reinterpret_cast<const char*>(b), kFileRecordSize);
  }
  std::vector<std::int32_t> hits, scratch;
  find_in_listing(bytes.data(), count < 0 ? static_cast<long>(records.size()) : count, text, hits,
                  scratch);
  return hits;
}

// A match in a continuation is reported as the entry it belongs to: "DOOM" stands in records 3 and
// 4, yet the hit is 2, and only once. Record 5 has the word in its size and date alone and gives
// no hit.
TEST(FindInListing, NameOrDescriptionFoldedEachEntryOnce) {
  const std::vector<FileRecord> records = {
      entry("DOOM.ZIP", "  12", "Mar 93", "A game of doom"),  // 1: both fields, once
      entry("CHESS.ZIP", "  12", "Mar 93", "Board game"),     // 2
      entry("", "", "", "continued: Doom levels"),            // 3: continuation of 2
      entry("", "", "", "and DOOM again"),                    // 4: continuation of 2
      entry("EDIT.EXE", "DOOM", "DOOM", "an editor"),         // 5: size and date fields
      entry("XYZDO.ZIP", "  12", "Mar 93", "OMinous, not across the fields"),  // 6
      entry("\xA8", "\xA8", "\xA8", "\xA8"),                                   // 7: a filler
      entry("QUAKE.ZIP", "  12", "Mar 93", "quake, not doom"),                 // 8
  };
  struct Case {
    std::string text;
    std::vector<std::int32_t> hits;
  } cases[] = {
      {"DOOM", {1, 2, 8}}, {"GAME", {1, 2}},  {"DO", {1, 2, 6, 8}},           {"XYZDOOM", {}},
      {"\xA8", {}},        {"EDIT.EXE", {5}}, {"NOT ACROSS THE FIELDS", {6}},
  };
  for (const Case& c : cases) EXPECT_EQ(found(records, c.text), c.hits) << c.text;
  // Only the whole records given count: the last one is not searched.
  EXPECT_EQ(found(records, "LETTERS", 8), std::vector<std::int32_t>{});
}

// Record r holds byte 127 + r between two letters, so the hit number tells which byte matched:
// 0xFF is 255 and gives 128, 0x81 is 129 and gives 2. A fold that paired two high bytes would add
// a second hit.
TEST(FindInListing, EveryByteValueIsItself) {
  std::vector<FileRecord> records;
  for (int c = 128; c < 256; ++c)
    records.push_back(entry("F.ZIP", "1", "Mar 93", std::string("x") + static_cast<char>(c) + "y"));
  EXPECT_EQ(found(records, "X\xFFY"), std::vector<std::int32_t>{128});
  EXPECT_EQ(found(records, "X\x81Y"), std::vector<std::int32_t>{2});
}

TEST(SearchAllAreas, AContinuationOpeningAChunkFindsTheEntryBeforeIt) {
  testing::TempDir dir;
  // Listings are read 64 K records at a time: record 65,537 opens the
  // second chunk and continues record 65,536.
  std::vector<FileRecord> records(65537, entry("F.ZIP", "   1", "Mar 93", "plain"));
  // Indexes count from 0 and records from 1: index 65535 is record 65,536, the last of the first
  // chunk.
  records[65535] = entry("LAST.ZIP", "   1", "Mar 93", "an entry");
  records[65536] = entry("", "", "", "continued: needle");
  testing::write_listing(1, records);
  testing::write_listing(2, {entry("N.ZIP", "   1", "Mar 93", "needle")});
  testing::TestConsole console;
  // Starts as true so that the check below proves the search cleared it. The console has no
  // scripted keys, so a poll finds none.
  bool stopped = true;
  const auto hits = search_all_areas(console, 2, "NEEDLE", stopped, nullptr);
  EXPECT_FALSE(stopped);
  ASSERT_EQ(hits.size(), 2U);
  EXPECT_EQ(hits[0].area, 1);
  // The entry's number, although the text stands in record 65,537.
  EXPECT_EQ(hits[0].record, 65536);
  EXPECT_EQ(hits[1].area, 2);
  EXPECT_EQ(hits[1].record, 1);
}

// Both spellings of area 2 need a file system that tells case apart; "Dir2a" wins there. The
// leading zero of "Dir05a", the "b" of "Dir3b" and the missing number of "Dirxa" keep those names
// out, which leaves three areas.
TEST(ListingFilesByArea, AnyCaseTheCompilersSpellingFirst) {
  testing::TempDir dir;
  for (const char* name : {"DIR1A", "dir2a", "Dir2a", "Dir05a", "Dir3b", "Dirxa", "Dir32767a"})
    testing::write_file(name, "");
  const auto files = listing_files_by_area();
  EXPECT_EQ(files.size(), 3U);
  EXPECT_EQ(files.at(1), "DIR1A");
  EXPECT_EQ(files.at(2), "Dir2a");
  EXPECT_EQ(files.at(32767), "Dir32767a");
}

}  // namespace
}  // namespace ruk::viewer

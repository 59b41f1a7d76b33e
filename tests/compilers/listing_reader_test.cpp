// The listing reader: line ends, the last line, long lines, header skip and
// the read position, at every buffer size (a line end split across two
// buffers must read like one within a buffer).
#include "listing_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compiler_test_support.h"
#include "failure.h"

namespace ruk {
namespace {

using testing::TempDir;
using testing::write_file;

std::vector<std::string> lines_of(const std::string& bytes, std::size_t buffer) {
  write_file("L.TXT", bytes);
  ListingReader reader = ListingReader::open_listing("L.TXT", buffer);
  std::vector<std::string> out;
  ListingLine line;
  while (reader.next_line(line)) out.emplace_back(line.text());
  EXPECT_EQ(reader.position(), bytes.size());
  EXPECT_TRUE(reader.at_end());
  return out;
}

TEST(ListingReader, EndsLinesAtCrLfLoneLfLoneCrAndTheEndOfTheFile) {
  TempDir dir;
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},        // the end of the file ends the last line
      {"a\r", {"a"}},                // no extra empty line after a line end
      {"\r\n\r\nx", {"", "", "x"}},  // empty lines stay lines of their own
      {"a\n\rb", {"a", "", "b"}},    // LF then CR: two line ends
      {"a\r\r\nb", {"a", "", "b"}},  // after a CR only an LF is passed over
      {"x\r\n\n", {"x", ""}},
  };
  for (const Case& c : cases)
    for (std::size_t buffer : {1, 2, 3, 7, 4096})
      EXPECT_EQ(lines_of(c.bytes, buffer), c.lines) << "buffer " << buffer;
}

TEST(ListingReader, KeepsTheFirstBytesOfALongLineAndPassesOverTheRest) {
  TempDir dir;
  const std::string long_line(1000, 'x');
  for (std::size_t buffer : {5, 4096}) {
    const auto lines = lines_of(long_line + "\r\nnext", buffer);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(ListingLine::kKeptBytes, 'x'));
    EXPECT_EQ(lines[1], "next");
  }
}

TEST(ListingReader, RewoundReadsTheSameLinesAgain) {
  TempDir dir;
  write_file("L.TXT", "h1\r\nh2\nh3\rbody");
  ListingReader reader = ListingReader::open_listing("L.TXT", 3);
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<std::string> got;
    ListingLine line;
    while (reader.next_line(line)) got.emplace_back(line.text());
    EXPECT_EQ(got, (std::vector<std::string>{"h1", "h2", "h3", "body"})) << "pass " << pass;
    EXPECT_TRUE(reader.at_end());
    reader.rewind();
    EXPECT_EQ(reader.position(), 0U);
  }
}

TEST(ListingReader, ManyBuffersReadLikeOneWhereverTheLineEndsFall) {
  // Lines of every length up to twice the buffer, with every kind of line
  // end, so that ends (a CR LF among them) fall on every buffer boundary.
  TempDir dir;
  const std::size_t buffer = 4096;
  const char* const ends[] = {"\r\n", "\n", "\r"};
  std::string bytes;
  std::vector<std::string> lines;
  for (std::size_t n = 0; n < 2 * buffer; n += 97) {
    lines.push_back(std::string(n % 131, static_cast<char>('a' + n % 26)));
    bytes += lines.back() + ends[n % 3];
  }
  for (const std::size_t size : {buffer, buffer + 1, 3 * buffer - 1}) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) kept.push_back(line.substr(0, ListingLine::kKeptBytes));
    EXPECT_EQ(lines_of(bytes + bytes + bytes, size).size(), 3 * lines.size()) << size;
    const auto got = lines_of(bytes, size);
    EXPECT_EQ(got, kept) << "buffer " << size;
  }
}

TEST(ListingReader, ReadsNoFurtherThanTheLengthAtOpeningNorPastAShortenedEnd) {
  // What was read before the file changed stays read: only whole bytes of
  // the file as it was come, in order, and the listing then ends without an
  // error.
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 4000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  for (const bool shorten : {false, true}) {
    write_file("L.TXT", bytes);
    ListingReader reader = ListingReader::open_listing("L.TXT", 4096);
    ListingLine line;
    std::string got;
    for (int i = 0; i < 5 && reader.next_line(line); ++i) got += std::string(line.text()) + "\r\n";
    if (shorten)
      std::filesystem::resize_file("L.TXT", 5000);
    else
      std::ofstream("L.TXT", std::ios::binary | std::ios::app) << "appended\r\n";
    while (reader.next_line(line)) got += std::string(line.text()) + "\r\n";
    EXPECT_TRUE(reader.at_end());
    if (!shorten) {
      EXPECT_EQ(got, bytes);
      continue;
    }
    // At most the line cut by the new end differs from the old bytes.
    const std::size_t whole = got.rfind("\r\n", got.size() - 3);
    ASSERT_NE(whole, std::string::npos);
    EXPECT_EQ(got.substr(0, whole), bytes.substr(0, whole));
    EXPECT_LT(got.size(), bytes.size());
  }
}

TEST(ListingReader, OpensAsTypedElseIgnoringCaseElseFails53) {
  TempDir dir;
  write_file("Master.Lst", "one\r\n");
  write_file("other.lst", "two\r\n");
  write_file("OTHER.LST", "three\r\n");
  ListingLine line;
  ListingReader a = ListingReader::open_listing("MASTER.LST");
  ASSERT_TRUE(a.next_line(line));
  EXPECT_EQ(line.text(), "one");
  ListingReader b = ListingReader::open_listing("other.lst");
  ASSERT_TRUE(b.next_line(line));
  EXPECT_EQ(line.text(), "two");
  try {
    ListingReader::open_listing("missing.lst");
    ADD_FAILURE() << "a missing listing opened";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), failure::kFileNotFound);
  }
  EXPECT_FALSE(testing::exists("missing.lst"));
}

}  // namespace
}  // namespace ruk

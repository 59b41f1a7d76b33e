// The JSON and CSV the real rukexport writes, read back field by field
// against the records they were written from: nlohmann-json for the JSON,
// an RFC 4180 reader here for the CSV. Every byte value goes through both.
#include "table_formats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "export_board.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

using namespace ruk::testing;

// What the board's files are, as the two formats must give them back.
struct Expected {
  // The struct leaves out three columns of kFileFields, because they come out alike for every file
  // of the board: full_name and added are null and size_exact is false. The tests spell those out
  // themselves.
  long area;
  std::string area_name;  // UTF-8
  // Counted within the area, continuation records included: CHESS4.ZIP is record 1, its two
  // further lines take 2 and 3, so SOLITR.ZIP is record 4.
  long record;
  // desc is the first description line; extdesc joins the lines after it with '\n' and is "" when
  // there are none.
  std::string name, desc, extdesc;
  // In bytes, worked out from a figure in K or M, which is why size_exact is false: 219K gives 219
  // * 1024 = 224256.
  long long size;
  std::string time;  // "" for none
};

std::vector<Expected> expected_files() {
  std::string all_more;
  // ALLBYTES.BIN spreads the 256 byte values over description lines of 53. Bytes 0 to 52 are its
  // desc; this loop starts at 53, 106, 159 and 212, and the last slice is only 44 bytes long.
  for (std::size_t at = 53; at < 256; at += 53) {
    if (at > 53) all_more += '\n';
    all_more += utf8_of(every_byte().substr(at, 53));
  }
  const std::string boxes = "Utilities \u2554\u2550\u2557";
  // The order is part of the expectation: by area, then by record, as both tests compare by index.
  return {
      {1, "Games", 1, "CHESS4.ZIP", "Chess with four levels",
       "VGA board and a move list\nShareware \"$5\"", 219 * 1024, "1993-03"},
      {1, "Games", 4, "SOLITR.ZIP", "Nine solitaire games", "", 88 * 1024, "1993-01"},
      {2, boxes, 2, "BIGDISK.IMG", "A disk image of 12 MB", "", 12LL * 1024 * 1024, "1999-12"},
      {2, boxes, 3, "NODATE.TXT", "A file without a date", "", 3 * 1024, ""},
      {3, kHostileName, 1, "EVIL\".ZIP", kHostileText, "", 1024, "2001-02"},
      {3, kHostileName, 2, "ALLBYTES.BIN", utf8_of(every_byte().substr(0, 53)), all_more, 2048,
       "2026-10"},
  };
}

TEST(JsonExport, EveryFileReadsBackFieldByFieldAsTheRecordsHoldIt) {
  TempDir dir;
  write_board();
  const auto r = export_board({"--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // ordered_json keeps the keys in the order they were written. Plain json would sort them by
  // name, and the comparison with kFileFields below would fail.
  const auto files = nlohmann::ordered_json::parse(r.out);
  const auto expected = expected_files();
  // Fatal on purpose: the loop indexes both lists by the same i.
  ASSERT_EQ(files.size(), expected.size()) << r.out;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& f = files[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(e.name);
    std::vector<std::string> keys;
    for (const auto& item : f.items()) keys.push_back(item.key());
    // Comparing the whole list catches a missing, added or moved key at once.
    EXPECT_EQ(keys, std::vector<std::string>(std::begin(ruk::exporter::kFileFields),
                                             std::end(ruk::exporter::kFileFields)));
    EXPECT_EQ(f["area"], e.area);
    EXPECT_EQ(f["area_name"], e.area_name);
    EXPECT_EQ(f["record"], e.record);
    EXPECT_EQ(f["name"], e.name);
    EXPECT_TRUE(f["full_name"].is_null());
    EXPECT_EQ(f["desc"], e.desc);
    EXPECT_EQ(f["extdesc"], e.extdesc);
    EXPECT_EQ(f["size"], e.size);
    EXPECT_EQ(f["size_exact"], false);
    // A file without a date has null here, where the CSV has an empty field.
    if (e.time.empty()) {
      EXPECT_TRUE(f["time"].is_null());
    } else {
      EXPECT_EQ(f["time"], e.time);
    }
    EXPECT_TRUE(f["added"].is_null());
  }
  // No control character comes out: code 0x1B is its arrow, 0x0A its glyph.
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  // File 5 is ALLBYTES.BIN, whose desc holds bytes 0 to 52 and so the code 0x1B, shown as a left
  // arrow.
  EXPECT_NE(files[5]["desc"].get<std::string>().find("\u2190"), std::string::npos);
}

TEST(JsonExport, OneAreaAndAnEmptyBoardAreDocumentsToo) {
  TempDir dir;
  write_board();
  const auto one = export_board({"--format", "json", "--area", "2"});
  ASSERT_EQ(one.status, 0) << one.err;
  const auto files = nlohmann::json::parse(one.out);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0]["name"], "BIGDISK.IMG");
  write_area_list({});
  const auto none = export_board({"--format", "json"});
  EXPECT_EQ(none.status, 0) << none.err;
  // A board without areas must still give a JSON document, the empty array: parse throws on empty
  // text.
  EXPECT_EQ(nlohmann::json::parse(none.out), nlohmann::json::array());
}

// RFC 4180: fields in double quotes with quotes doubled, records ended by
// CR LF; a line end inside quotes belongs to the field.
std::vector<std::vector<std::string>> read_csv(const std::string& text) {
  // There is always one open row, the last. Each CR LF closes it and opens the next, so text that
  // ends properly leaves one empty row over.
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Two quotes in a row inside a quoted field stand for one, so the second is skipped; a
      // single one closes the field. A comma or line end in between is plain text.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // No comma follows a record's last field, so the line end has to store it.
      rows.back().push_back(field);
      field.clear();
      rows.emplace_back();
      ++i;
    } else {
      // Stricter than the RFC, which allows bare fields: the exporter quotes every field, so
      // anything else between separators is a failure, a lone LF included.
      ADD_FAILURE() << "text outside quotes at byte " << i;
    }
  }
  EXPECT_TRUE(rows.back().empty() && field.empty()) << "the last record ends in CR LF";
  rows.pop_back();
  return rows;
}

TEST(CsvExport, AHeaderRowThenEveryFileQuotedFieldByField) {
  TempDir dir;
  write_board();
  const auto r = export_board({"--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = read_csv(r.out);
  const auto expected = expected_files();
  ASSERT_EQ(rows.size(), expected.size() + 1);
  EXPECT_EQ(rows[0], std::vector<std::string>(std::begin(ruk::exporter::kFileFields),
                                              std::end(ruk::exporter::kFileFields)));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    // The values stand in the order of kFileFields. The two empty strings are full_name and added,
    // null in the JSON.
    const std::vector<std::string> want = {std::to_string(e.area),
                                           e.area_name,
                                           std::to_string(e.record),
                                           e.name,
                                           "",
                                           e.desc,
                                           e.extdesc,
                                           std::to_string(e.size),
                                           "false",
                                           e.time,
                                           ""};
    EXPECT_EQ(rows[i + 1], want) << e.name;
  }
}

TEST(CsvExport, AFieldIsQuotedWithItsQuotesDoubled) {
  // An empty value is still a pair of quotes, which read_csv relies on to accept nothing bare.
  EXPECT_EQ(ruk::exporter::csv_field(""), "\"\"");
  EXPECT_EQ(ruk::exporter::csv_field("a \"b\", c\r\nd"), "\"a \"\"b\"\", c\r\nd\"");
}

}  // namespace

namespace {

// rukexport(1) names the fields under FIELDS, in the order the formats
// write them.
TEST(ExportManPage, DocumentsEveryFieldInOrder) {
  const std::string page =
      ruk::testing::read_file(std::filesystem::path(RUK_SOURCE_DIR) / "man" / "rukexport.1");
  std::size_t at = page.find("\n.SH FIELDS\n");
  ASSERT_NE(at, std::string::npos);
  // The search starts one past the FIELDS heading, or it would find that heading again. With no
  // later section, end is npos and the search runs to the end of the page.
  const std::size_t end = page.find("\n.SH ", at + 1);
  for (const char* field : ruk::exporter::kFileFields) {
    const std::size_t found = page.find("\n.TP\n.B " + std::string(field) + "\n", at);
    EXPECT_LT(found, end) << field;
    // Moving on to the field just found makes the next one have to follow it. A missing field
    // leaves the place alone, so that one gap does not fail the fields after it.
    if (found < end) at = found;
  }
}

}  // namespace

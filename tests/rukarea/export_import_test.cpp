// Export and import: the text format, and export then import giving the
// same area list byte for byte, for every code a name may hold.
#include <gtest/gtest.h>

#include <string>

#include "export_format.h"
#include "file_records.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk::testing {
namespace {

using area::AreaTable;
using area::Charset;

// Records with every code 0-255 somewhere in a name, trailing blanks, blank
// and empty records, odd skip_lines values.
std::string every_kind_of_record() {
  std::string list;
  for (int first = 0; first < 256; first += 42) {
    std::string name;
    for (int c = first; c < first + 42; ++c) name += static_cast<char>(c & 0xFF);
    list += name + le16(first);
  }
  list += area_record("Trailing blanks   ", 0);
  list += area_record("", 0);  // 42 blanks, unlike an empty record
  list += std::string(44, '\0');
  list += area_record("Negative", -1);
  list += std::string(42, '\0') + le16(7);  // a name of zero bytes, with a count
  list += area_record("C:\\GAMES\\x41", -32768);
  list += std::string(44, '\0');
  return list;
}

TEST(ExportImport, TheTextFormat) {
  const std::string list = area_record("Games", 5) + std::string(44, '\0') +
                           area_record("T\x82l\x82 \\ end", 0) + std::string("Nul\0", 4) +
                           std::string(38, ' ') + le16(2);
  const AreaTable table(list);
  EXPECT_EQ(export_text(table, Charset::kUtf8),
            "1\t5\tGames\n"
            "2\t\t\n"
            "3\t0\tTélé \\\\ end\n"
            "4\t2\tNul\\x00\n");
  EXPECT_EQ(export_text(table, Charset::kSingleByte),
            "1\t5\tGames\n2\t\t\n3\t0\tT\x82l\x82 \\\\ end\n4\t2\tNul\\x00\n");
}

TEST(ExportImport, ImportOfAnExportIsTheSameListInEitherCharacterSet) {
  const std::string list = every_kind_of_record();
  for (const Charset cs : {Charset::kUtf8, Charset::kSingleByte}) {
    const std::string text = export_text(AreaTable(list), cs);
    EXPECT_EQ(import_text(text, cs, false).bytes(), list) << text;
  }
}

TEST(ExportImport, ImportReadsLinesInAnyOrderAndFillsTheGaps) {
  const AreaTable t = import_text("3\t1\tC\r\n\n1\t0\tA\n", Charset::kUtf8, false);
  EXPECT_EQ(t.bytes(), area_record("A", 0) + std::string(44, '\0') + area_record("C", 1));
  EXPECT_EQ(import_text("", Charset::kUtf8, false).bytes(), "");
  EXPECT_EQ(import_text("1\t0\t" + std::string(50, 'x') + "\n", Charset::kUtf8, true).bytes(),
            area_record(std::string(42, 'x'), 0));
}

TEST(ExportImport, TheRealProgramRoundTripsTheFile) {
  TempDir dir;
  const std::string list = every_kind_of_record();
  write_file("Arealist.Dat", list);
  const ProgramResult exported = run_program({RUKAREA_PATH, "export"}, in_locale("C.UTF-8"));
  ASSERT_EQ(exported.status, 0) << exported.err;
  write_file("areas.txt", exported.out);
  write_file("Arealist.Dat", area_record("Replaced", 0));
  const ProgramResult imported =
      run_program({RUKAREA_PATH, "import", "areas.txt"}, in_locale("C.UTF-8"));
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(read_file("Arealist.Dat"), list);
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"Arealist.Dat", "areas.txt"}));
}

}  // namespace
}  // namespace ruk::testing

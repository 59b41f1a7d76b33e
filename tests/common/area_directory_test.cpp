// The one rule by which an entry's name finds its file in an area's
// directory, for the door and the compilers alike.
#include "area_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "short_name.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk {
namespace {

using ruk::testing::write_file;
using testing::TempDir;
namespace fs = std::filesystem;

TEST(AreaDirectory, AnEntryFindsItsFileByNameCaseOrShortForm) {
  TempDir dir;
  fs::create_directory("files");
  write_file("files/GAMES.ZIP", "12345");
  write_file("files/games.zip", "1");
  write_file("files/chess.arj", "123");
  write_file("files/Quarterly Report 2026.pdf", std::string(5000, 'q'));
  write_file("files/TWIN.TXT", "a");
  write_file("files/twin.txt", "b");
  fs::create_symlink("/etc/passwd", "files/LINK.TXT");
  fs::create_directory("files/SUB.DIR");
  std::string refusal;
  const auto area = AreaDirectory::open("files", refusal);
  ASSERT_TRUE(area) << refusal;
  const std::string short_form = short_entry_name("Quarterly Report 2026.pdf");
  const struct {
    std::string entry;
    std::string name;  // "" when none answers
    std::string refusal;
  } cases[] = {
      {"GAMES.ZIP", "GAMES.ZIP", ""},  // exact wins over the other spelling
      {"CHESS.ARJ", "chess.arj", ""},
      {short_form, "Quarterly Report 2026.pdf", ""},
      {"Twin.Txt", "", "more than one file in the directory answers to it"},
      {"NONE.ZIP", "", "not in the area's directory"},
      {"../files/GAMES.ZIP", "", "not a name a file can be sent by"},
  };
  for (const auto& c : cases) {
    const FoundName found = area->find(c.entry);
    EXPECT_EQ(found.name, c.name) << c.entry;
    EXPECT_EQ(found.refusal, c.refusal) << c.entry;
  }
  std::string name;
  const auto st = area->look_up(short_form, name);
  ASSERT_TRUE(st);
  EXPECT_EQ(st->st_size, 5000);
  EXPECT_EQ(name, "Quarterly Report 2026.pdf");
  // Found by name, but no regular file lying in the directory.
  EXPECT_FALSE(area->look_up("LINK.TXT", name));
  EXPECT_FALSE(area->look_up("SUB.DIR", name));
}

TEST(AreaDirectory, AMissingDirectorySaysSo) {
  TempDir dir;
  std::string refusal;
  EXPECT_FALSE(AreaDirectory::open("nowhere", refusal));
  EXPECT_EQ(refusal, "the area's download directory is missing");
}

}  // namespace
}  // namespace ruk

// The man pages render without a warning, `cmake --install` lays out the
// programs, pages and documents, and the Debian package holds them and runs
// from where it is unpacked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_table.h"
#include "run_program.h"
#include "temp_dir.h"
#include "version.h"

namespace {

namespace fs = std::filesystem;
using ruk::testing::run_program;

// Every page in man/: the programs' pages and the data files' page.
std::vector<fs::path> man_pages() {
  std::vector<fs::path> pages;
  for (const auto& e : fs::directory_iterator(fs::path(kSourceDir) / "man")) pages.push_back(e);
  return pages;
}

TEST(ManPages, EveryProgramHasOneAndEachRendersWithoutAWarning) {
  for (const ProgramEntry& p : kPrograms)
    EXPECT_TRUE(fs::exists(fs::path(kSourceDir) / "man" / (std::string(p.name) + ".1"))) << p.name;
  EXPECT_TRUE(fs::exists(fs::path(kSourceDir) / "man" / "rukanda.5"));
  for (const fs::path& page : man_pages()) {
    SCOPED_TRACE(page.string());
    // -ww: every warning; -t: the tables of the section 5 page.
    const auto lint = run_program({kGroff, "-man", "-t", "-ww", "-z", page.string()});
    EXPECT_EQ(lint.status, 0);
    EXPECT_EQ(lint.err, "");
    // man reads a page given by its path, as from the source tree.
    const auto shown = run_program({kMan, page.string()});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("NAME"), std::string::npos);
    EXPECT_NE(shown.out.find("NAME\n       " + page.stem().string() + " "), std::string::npos)
        << shown.out;
  }
}

TEST(Install, ProgramsManPagesAndDocumentsInTheirPlaces) {
  ruk::testing::TempDir dir;
  const fs::path prefix = dir.path() / "usr";
  const auto install = run_program({kCmake, "--install", kBuildDir, "--prefix", prefix.string()});
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  for (const ProgramEntry& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const auto v = run_program({(prefix / "bin" / p.name).string(), "--version"});
    EXPECT_EQ(v.out, ruk::version_line(p.name));
    EXPECT_TRUE(fs::exists(prefix / "share/man/man1" / (std::string(p.name) + ".1")));
    // `man NAME` finds the installed page.
    const auto found = run_program({kMan, "-M", (prefix / "share/man").string(), "-w", p.name});
    EXPECT_EQ(found.out, (prefix / "share/man/man1" / (std::string(p.name) + ".1")).string() + "\n")
        << found.err;
  }
  EXPECT_TRUE(fs::exists(prefix / "share/man/man5/rukanda.5"));
  const fs::path doc = prefix / "share/doc" / ruk::kProjectName;
  for (const char* file : {"README.md", "samples/MASTER.LST", "samples/NEWUPLDS.LST"})
    EXPECT_TRUE(fs::exists(doc / file)) << file;
}

TEST(DebianPackage, HoldsManPagesDependsOnItsLibrariesAndRunsUnpacked) {
  ruk::testing::TempDir dir;
  const auto made = run_program({kCpack, "-G", "DEB", "--config",
                                 (fs::path(kBuildDir) / "CPackConfig.cmake").string(), "-B",
                                 dir.path().string()});
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  fs::path deb;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << made.out;
  EXPECT_EQ(deb.filename().string().rfind(
                std::string(ruk::kProjectName) + "_" + ruk::kProjectVersion + "_", 0),
            0u)
      << deb;

  // The Depends line, from the libraries the programs are linked with.
  const auto depends = run_program({kDpkgDeb, "-f", deb.string(), "Depends"});
  EXPECT_NE(depends.out.find("libc6"), std::string::npos) << depends.out;
  EXPECT_NE(depends.out.find("libstdc++6"), std::string::npos) << depends.out;
  EXPECT_NE(depends.out.find("libarchive13"), std::string::npos) << depends.out;  // rukscan

  const auto contents = run_program({kDpkgDeb, "-c", deb.string()});
  ASSERT_EQ(contents.status, 0) << contents.err;
  EXPECT_NE(contents.out.find("./usr/share/man/man5/rukanda.5"), std::string::npos);
  EXPECT_NE(contents.out.find("./usr/share/doc/" + std::string(ruk::kProjectName) + "/README.md"),
            std::string::npos);

  const fs::path root = dir.path() / "root";
  const auto unpacked = run_program({kDpkgDeb, "-x", deb.string(), root.string()});
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  for (const ProgramEntry& p : kPrograms) {
    SCOPED_TRACE(p.name);
    EXPECT_NE(contents.out.find("./usr/share/man/man1/" + std::string(p.name) + ".1"),
              std::string::npos);
    const auto v = run_program({(root / "usr/bin" / p.name).string(), "--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, ruk::version_line(p.name));
  }
}

}  // namespace

// The web pages: every text escaped (every byte value, hostile names and
// descriptions), then the real pages opened in Debian's chromium through
// puppeteer-core: the search box keeps only the matching rows, nothing is
// loaded from elsewhere, no text runs as script, a phone's width shows the
// rows without sideways scrolling; the screenshots stay in the build
// directory for a person to look at.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "export_board.h"
#include "html_text.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace ruk::testing;

// The text of the cells of class `cell` in `html`: each cell's content with
// <br> as a line end and the character references read back. A "<" that
// is no <br> inside a cell fails the test: text must never hold a tag.
std::vector<std::string> cell_texts(const std::string& html, const std::string& cell) {
  std::vector<std::string> cells;
  const std::string open = "<td class=\"" + cell + "\">";
  for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
    at += open.size();
    const std::size_t end = html.find("</td>", at);
    std::string raw = html.substr(at, end - at), text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw.compare(i, 4, "<br>") == 0) {
        text += '\n';
        i += 3;
      } else if (raw[i] == '<' || raw[i] == '>' || raw[i] == '"' || raw[i] == '\'') {
        ADD_FAILURE() << "raw " << raw[i] << " in a cell: " << raw;
      } else if (raw[i] == '&') {
        const std::size_t semi = raw.find(';', i);
        const std::string ref = raw.substr(i, semi - i + 1);
        const char* refs[][2] = {
            {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}};
        bool known = false;
        for (const auto& r : refs)
          if (ref == r[0]) {
            text += r[1];
            known = true;
          }
        EXPECT_TRUE(known) << ref;
        i = semi;
      } else {
        text += raw[i];
      }
    }
    cells.push_back(text);
  }
  return cells;
}

std::string all_bytes_text() {
  std::string text = utf8_of(every_byte().substr(0, 53));
  for (std::size_t at = 53; at < 256; at += 53) text += "\n" + utf8_of(every_byte().substr(at, 53));
  return text;
}

TEST(HtmlExport, EveryTextIsEscapedAndEveryByteShownAsItsCharacter) {
  TempDir dir;
  write_board();
  const auto r = export_board({"--format", "html", "--area", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
  // The page's own script is the only one; the hostile name is text.
  EXPECT_EQ(r.out.find("<script>"), r.out.rfind("<script>"));
  EXPECT_NE(r.out.find("<title>File areas</title>"), std::string::npos);
  EXPECT_EQ(cell_texts(r.out, "area")[0], "3 " + kHostileName);
  EXPECT_EQ(cell_texts(r.out, "name"), (std::vector<std::string>{"EVIL\".ZIP", "ALLBYTES.BIN"}));
  EXPECT_EQ(cell_texts(r.out, "desc"), (std::vector<std::string>{kHostileText, all_bytes_text()}));
  EXPECT_NE(all_bytes_text().find("\u2554"), std::string::npos) << "box lines";
}

TEST(HtmlExport, WithABaseUrlEachNameLinksToItsFileEncoded) {
  TempDir dir;
  write_board();
  const auto r = export_board(
      {"--format", "html", "--area", "3", "--base-url", "https://bbs.example/files/{area}/\"x"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(
      r.out.find("<a href=\"https://bbs.example/files/3/&quot;xEVIL%22.ZIP\">EVIL&quot;.ZIP</a>"),
      std::string::npos)
      << r.out;
  EXPECT_EQ(ruk::exporter::url_name("a b/../<c>%"), "a%20b%2F..%2F%3Cc%3E%25");
}

// puppeteer-core in the build directory, installed by npm on its first use
// (under a lock: browser tests run at once). False, with the reason, when
// npm cannot install it (no registry in reach).
bool puppeteer_installed(std::string& why) {
  const fs::path prefix = NODE_PREFIX;
  const fs::path marker = prefix / "node_modules" / "puppeteer-core" / "package.json";
  fs::create_directories(prefix);
  const int lock = ::open((prefix / ".install-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
    why = "cannot lock " + prefix.string();
    return false;
  }
  bool ok = fs::exists(marker);
  if (!ok) {
    // The last puppeteer-core that runs on Debian's nodejs 18 as well.
    const auto r =
        run_program({NPM_PATH, "install", "--prefix", prefix.string(), "--no-audit", "--no-fund",
                     "--fetch-retries=1", "--fetch-timeout=30000", "puppeteer-core@23.11.1"});
    ok = r.status == 0 && fs::exists(marker);
    if (!ok) why = r.out + r.err;
  }
  ::close(lock);
  return ok;
}

// The page opened and searched in the browser; the script's report.
nlohmann::json browse(const fs::path& page, const std::string& words, const std::string& shot) {
  fs::create_directories(SCREENSHOT_DIR);
  ProgramOptions options;
  options.env["NODE_PATH"] = (fs::path(NODE_PREFIX) / "node_modules").string();
  const auto r = run_program({NODE_PATH, BROWSER_SCRIPT, CHROMIUM_PATH, page.string(), words,
                              (fs::path(SCREENSHOT_DIR) / (shot + ".png")).string(),
                              (fs::path(SCREENSHOT_DIR) / (shot + "-phone.png")).string()},
                             options);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::object();
}

// Every request a page made was for the page itself.
void expect_no_other_resource(const nlohmann::json& report, const fs::path& page) {
  for (const auto& url : report["requests"]) EXPECT_EQ(url, "file://" + page.string());
  EXPECT_TRUE(report["errors"].empty()) << report["errors"];
}

TEST(HtmlInBrowser, TheSearchBoxKeepsOnlyTheMatchingRowsOfAnAreaPage) {
  std::string why;
  if (!puppeteer_installed(why)) GTEST_SKIP() << "npm could not install puppeteer-core: " << why;
  TempDir dir;
  write_file("MASTER.LST", read_file(fs::path(RUK_SOURCE_DIR) / "samples" / "MASTER.LST"));
  ASSERT_EQ(run_program({RUKMS_PATH, "MASTER.LST", "1", "/L", "/A"}).status, 0);
  const auto r = export_board({"--format", "html", "-o", "web"});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path page = dir.path() / "web" / "area1.html";
  const auto report = browse(page, "HINTS", "area-search");
  expect_no_other_resource(report, page);
  EXPECT_TRUE(report["searchShown"]);
  EXPECT_EQ(report["before"].size(), 6u) << report;
  EXPECT_EQ(report["after"], (nlohmann::json{"CRIBBAGE.ZIP", "ZORKNOTE.TXT"}));  // "hints" in both
  EXPECT_EQ(report["shown"], "2 of 6 shown");
  EXPECT_EQ(report["phoneRows"], 6);
  EXPECT_LE(report["phoneOverflow"], 0) << "no sideways scrolling at a phone's width";
  EXPECT_EQ(report["title"], "Games");
}

TEST(HtmlInBrowser, HostileTextStaysTextAndEveryByteShowsAsItsCharacter) {
  std::string why;
  if (!puppeteer_installed(why)) GTEST_SKIP() << "npm could not install puppeteer-core: " << why;
  TempDir dir;
  write_board();
  const auto r = export_board({"--format", "html", "-o", "web", "--base-url", "/files/{area}/"});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path page = dir.path() / "web" / "area3.html";
  const auto report = browse(page, "allbytes", "hostile");
  expect_no_other_resource(report, page);
  EXPECT_FALSE(report["pwned"]);
  EXPECT_EQ(report["title"], kHostileName);
  EXPECT_EQ(report["after"], nlohmann::json{"ALLBYTES.BIN"});
  ASSERT_EQ(report["descriptions"].size(), 2u);
  EXPECT_EQ(report["descriptions"][0], kHostileText);
  EXPECT_EQ(report["descriptions"][1], all_bytes_text());
  EXPECT_LE(report["phoneOverflow"], 0) << "long text wraps at a phone's width";
}

}  // namespace

namespace {

// Every page the exporter writes is HTML5 that tidy passes without a
// warning, hostile text and every byte value included, and reads in a
// terminal browser as a plain table: no search box that would do nothing.
TEST(HtmlExport, EveryPageIsValidHtmlAndReadsInATerminalBrowser) {
  TempDir dir;
  write_board();
  ASSERT_EQ(export_board({"--format", "html", "-o", "web", "--base-url", "/f/{area}/"}).status, 0);
  const auto board = export_board({"--format", "html"});
  ASSERT_EQ(board.status, 0);
  write_file("web/board.html", board.out);
  for (const char* page : {"index.html", "area1.html", "area2.html", "area3.html", "board.html"}) {
    SCOPED_TRACE(page);
    const auto tidy = run_program({TIDY_PATH, "-q", "-e", "-utf8", "web/" + std::string(page)});
    EXPECT_EQ(tidy.status, 0);
    EXPECT_EQ(tidy.out + tidy.err, "");
  }
  ProgramOptions utf8;
  utf8.env["LANG"] = "C.UTF-8";
  const auto shown = run_program(
      {W3M_PATH, "-dump", "-cols", "80", "-I", "UTF-8", "-O", "UTF-8", "web/area1.html"}, utf8);
  ASSERT_EQ(shown.status, 0) << shown.err;
  for (const char* text : {"Games", "CHESS4.ZIP", "219K", "1993-03", "Chess with four levels",
                           "VGA board and a move list", "2 files, 307K"})
    EXPECT_NE(shown.out.find(text), std::string::npos) << text << "\n" << shown.out;
  EXPECT_EQ(shown.out.find("Search"), std::string::npos) << shown.out;
  const auto index = run_program(
      {W3M_PATH, "-dump", "-cols", "80", "-I", "UTF-8", "-O", "UTF-8", "web/index.html"}, utf8);
  EXPECT_NE(index.out.find("Utilities \u2554\u2550\u2557"), std::string::npos) << index.out;
}

}  // namespace

// The layouts' one-line descriptions in the README and the compilers' man
// pages are the table's own (listing_layouts.cpp): each document holds a
// block made from the table's rows, in the table's order, so that a layout
// added to the table or a summary changed there must be written into both.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "listing_layouts.h"

namespace ruk {
namespace {

std::string source_file(const std::string& name) {
  std::ifstream in(std::string(RUK_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program whose own layout it is, or "".
std::string_view owner(const Layout& layout) {
  if (&layout == &wildcat_layout()) return "rukms";
  if (&layout == &pcboard_layout()) return "rukdor";
  return "";
}

// A summary in Markdown: quoted texts as code, bars escaped.
std::string markdown(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '"')
      out += '`';
    else if (c == '|')
      out += "\\|";
    else
      out += c;
  }
  return out;
}

// A text in roff: a hyphen between digits is an en dash, any other a minus.
std::string roff(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digits = i > 0 && i + 1 < text.size() &&
                        std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
                        std::isdigit(static_cast<unsigned char>(text[i + 1]));
    if (text[i] == '-')
      out += digits ? "\\(en" : "\\-";
    else
      out += text[i];
  }
  return out;
}

std::string readme_block() {
  std::string block = "| layout | lines |\n|---|---|\n";
  for (const Layout& layout : listing_layouts()) {
    block += "| `" + std::string(layout.name) + "` | ";
    if (!owner(layout).empty()) block += "`" + std::string(owner(layout)) + "`'s own: ";
    block += markdown(layout.summary) + " |\n";
  }
  return block;
}

std::string man_block() {
  std::string block = ".SH LISTING LAYOUTS\n";
  for (const Layout& layout : listing_layouts()) {
    block += ".TP\n.B " + roff(layout.name) + "\n" + roff(layout.summary);
    if (owner(layout).empty())
      block += ".\n";
    else
      block += " (the layout of\n.BR " + std::string(owner(layout)) + " ).\n";
  }
  return block;
}

TEST(LayoutDocs, TheReadmeAndTheManPagesDescribeTheTablesLayouts) {
  EXPECT_NE(source_file("README.md").find(readme_block()), std::string::npos)
      << "README.md should hold:\n"
      << readme_block();
  for (const char* page : {"man/rukms.1", "man/rukdor.1"})
    EXPECT_NE(source_file(page).find(man_block()), std::string::npos) << page << " should hold:\n"
                                                                      << man_block();
}

}  // namespace
}  // namespace ruk

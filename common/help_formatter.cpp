/*
 * Lays out CLI11 help text by replacing the pieces CLI11 asks its formatter for. Options and
 * subcommands go through entry(), which sets a name and its description side by side; descriptions
 * and footers of an app go through wrap_lines(). Both leave the breaking of long text to fill(),
 * which tracks the column as it appends words.
 */
#include "help_formatter.h"

#include <algorithm>

namespace ruk {

namespace {

constexpr std::size_t kWidth = 80;

// Words of `text` laid out from column `indent` (0-based) to kWidth, the
// first line already `first` characters in.
std::string fill(std::string_view text, std::size_t indent, std::size_t first) {
  std::string out;
  std::size_t at = first;
  std::size_t i = 0;
  bool line_empty = true;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t end = std::min(text.find(' ', i), text.size());
    // Only trailing blanks were left: `i` is at the end of the text.
    if (end == i) break;
    const std::string_view word = text.substr(i, end - i);
    i = end;
    // The 1 is the blank before the word: at column 70 a word of 9 still fits, one of 10 moves
    // down. The first word on a line is never moved, so a word too long for the line overruns it
    // instead of looping.
    if (!line_empty && at + 1 + word.size() > kWidth) {
      out += '\n';
      out.append(indent, ' ');
      at = indent;
      line_empty = true;
    }
    if (!line_empty) {
      out += ' ';
      ++at;
    }
    out += word;
    at += word.size();
    line_empty = false;
  }
  return out;
}

}  // namespace

std::string wrap_lines(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    // Lines that fit keep their inner runs of blanks; fill() would reduce them to one.
    if (line.size() <= width) {
      out += line;
    } else {
      // A line of blanks alone has no first word; the min makes its whole length the indent.
      const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
      out.append(indent, ' ');
      out += fill(line.substr(indent), indent, indent);
    }
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

HelpFormatter::HelpFormatter(std::size_t name_column) {
  column_width(name_column);
  label("Positionals", "Words");
}

std::string HelpFormatter::entry(const std::string& name, const std::string& description) const {
  std::string out = "  " + name;
  if (description.empty()) return out + "\n";
  // Keeps at least one blank before the description, and the subtraction below from wrapping
  // around. With column 16, a 13-character name stays on the line and a 14-character one pushes
  // the description down.
  if (out.size() + 1 > column_width_) {
    out += '\n';
    out.append(column_width_, ' ');
  } else {
    out.append(column_width_ - out.size(), ' ');
  }
  out += fill(description, column_width_, column_width_);
  return out + "\n";
}

std::string HelpFormatter::make_option(const CLI::Option* opt, bool is_positional) const {
  return entry(make_option_name(opt, is_positional) + make_option_opts(opt), make_option_desc(opt));
}

std::string HelpFormatter::make_option_name(const CLI::Option* opt, bool is_positional) const {
  if (is_positional) return opt->get_name(true, false);
  std::string names = opt->get_name(false, true);
  std::string out;
  for (const char c : names) {
    out += c;
    if (c == ',') out += ' ';
  }
  return out;
}

std::string HelpFormatter::make_option_opts(const CLI::Option* opt) const {
  if (!opt->get_option_text().empty()) return " " + opt->get_option_text();
  // Flags take no value, and a positional's name already stands for its value.
  if (opt->get_type_size() == 0 || opt->get_positional()) return "";
  return opt->get_type_name().empty() ? "" : " " + opt->get_type_name();
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
  return entry(sub->get_display_name(true), sub->get_description());
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
  const std::string d = app->get_description();
  return d.empty() ? "" : wrap_lines(d) + "\n";
}

std::string HelpFormatter::make_footer(const CLI::App* app) const {
  const std::string f = app->get_footer();
  return f.empty() ? "" : wrap_lines(f) + "\n";
}

void use_help_formatter(CLI::App& app, std::size_t name_column) {
  app.formatter(std::make_shared<HelpFormatter>(name_column));
  app.set_help_flag("-h,--help", "print this help and exit");
}

}  // namespace ruk

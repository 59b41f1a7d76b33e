// --help texts of the programs that read their command line with CLI11,
// laid out as the compilers' help is: every line within 80 columns,
// "-h, --help" with a blank after the comma, an option's value named by one
// word ("--dir DIR"), descriptions in lower case wrapped under their
// column, and none of CLI11's own notes (types, ranges, "Needs:").
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace ruk {

/// `text` with every line longer than `width` broken at blanks; the lines
/// a long line is broken into are indented as far as its first word.
std::string wrap_lines(std::string_view text, std::size_t width = 80);

class HelpFormatter : public CLI::Formatter {
 public:
  /// The name column (names and their value words), from the left edge.
  explicit HelpFormatter(std::size_t name_column = 16);

  std::string make_option(const CLI::Option* opt, bool is_positional) const override;
  std::string make_option_name(const CLI::Option* opt, bool is_positional) const override;
  std::string make_option_opts(const CLI::Option* opt) const override;
  std::string make_subcommand(const CLI::App* sub) const override;
  std::string make_description(const CLI::App* app) const override;
  std::string make_footer(const CLI::App* app) const override;

 private:
  // "  " + name, then the description from the name column, wrapped.
  std::string entry(const std::string& name, const std::string& description) const;
};

/// Sets the formatter, and the help and version flags' descriptions in its
/// words, on `app` (before its subcommands are added: they take them over).
void use_help_formatter(CLI::App& app, std::size_t name_column = 16);

}  // namespace ruk

/*
 * Separates a compiler's switches from the words of its command tail and builds the help text for
 * them. One pass from left to right fills CompilerOptions and returns the other arguments in their
 * order; a layout name is looked up in the table during that pass, so a bad one ends it with a
 * Failure. The length function matches the same spellings on its own, so a new option has to be
 * added to both, and to the help.
 */
#include "compiler_options.h"

#include "failure.h"
#include "listing_layouts.h"

namespace ruk {

namespace {

// Sets both layout fields on each success, so that of several --layout options the last one wins
// whole.
void set_layout(CompilerOptions& options, const std::string& name) {
  if (name.empty())
    fail(failure::kIllegalFunctionCall, "--layout needs a layout name or auto", "--layout");
  if (name == "auto" || name == "AUTO") {
    options.layout = LayoutChoice::fields;
    options.named_layout = nullptr;
    return;
  }
  const Layout* layout = find_layout(name);
  if (layout == nullptr)
    fail(failure::kIllegalFunctionCall, "no layout named " + name + " (--help lists them)",
         "--layout " + name);
  options.layout = LayoutChoice::named;
  options.named_layout = layout;
}

}  // namespace

std::vector<std::string> take_compiler_options(const std::vector<std::string>& arguments,
                                               CompilerOptions& options) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--") {
      rest.insert(rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  arguments.end());
      break;
    }
    if (a == "--check") {
      options.check = true;
    } else if (a == "--strict") {
      options.strict = true;
    } else if (a == "--force") {
      options.force = true;
    } else if (a == "--layout") {
      // The next argument is taken as the name whatever it looks like: "--layout --check" looks up
      // a layout "--check". As the last argument, the empty name makes set_layout fail.
      set_layout(options, i + 1 < arguments.size() ? arguments[++i] : std::string());
    } else if (a.rfind("--layout=", 0) == 0) {
      set_layout(options, a.substr(9));
    } else {
      rest.push_back(a);
    }
  }
  return rest;
}

// A closing "--layout" counts as 1, so i plus the result never passes the end. "--" gives 0: the
// caller has to stop there itself.
std::size_t compiler_option_length(const std::vector<std::string>& arguments, std::size_t i) {
  const std::string& a = arguments[i];
  if (a == "--check" || a == "--strict" || a == "--force" || a.rfind("--layout=", 0) == 0) return 1;
  if (a == "--layout") return i + 1 < arguments.size() ? 2 : 1;
  return 0;
}

std::vector<std::string> compiler_options_help() {
  std::vector<std::string> lines = {
      "--check        read the listing and write nothing: print the report, the",
      "               layout or pattern seen and the command line to compile it",
      "--strict       end with status 3 on warnings, on no files, or when more lines",
      "               are passed over than stored",
      "--force        replace an area that holds files even when no line is read as",
      "               an entry for it (else the area is kept, status 3)",
      "--layout NAME  read the lines in the layout NAME, or (auto) find each entry's",
      "               fields by what they are, by the pattern of its area; layouts:",
  };
  // Each layout's summary after its name, its words wrapped to keep the
  // lines within 80 columns (the help puts two blanks before them).
  constexpr std::size_t kIndent = 19, kWidth = 76;
  for (const Layout& layout : listing_layouts()) {
    std::string line = "  " + std::string(layout.name);
    line.resize(kIndent, ' ');
    std::size_t pos = 0;
    const std::string_view summary = layout.summary;
    bool first = true;
    while (pos < summary.size()) {
      std::size_t end = summary.find(' ', pos);
      if (end == std::string_view::npos) end = summary.size();
      const std::string_view word = summary.substr(pos, end - pos);
      // A line of 70 characters still takes a word of 5 (76), while one of 6 starts a new line.
      // The first word is placed whatever its length.
      if (!first && line.size() + 1 + word.size() > kWidth) {
        lines.push_back(line);
        line.assign(kIndent, ' ');
        first = true;
      }
      if (!first) line += ' ';
      line += word;
      first = false;
      pos = end + 1;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace ruk

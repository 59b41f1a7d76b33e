/*
 * Walks the arguments in order up to the first word and answers at the first help, version or
 * unknown option met, so "--help" after an unknown option is not reached. The help text joins the
 * program's own description with the option lines shared by the compilers.
 */
#include "compiler_answers.h"

#include "compiler_options.h"
#include "version.h"

namespace ruk {

std::string compiler_help(const CompilerAbout& about) {
  const std::string name(about.name);
  std::string help = name + " - " + std::string(about.summary);
  help += "\nUsage: " + name + " [OPTIONS] " + std::string(about.words) + "\n\nOptions:\n";
  help += "  -h, --help     print this help and exit\n";
  help += "  --version      print the program's name and version and exit\n";
  for (const std::string& line : compiler_options_help()) help += "  " + line + "\n";
  help += "  --             end the options: the next argument is the listing\n";
  help += "\n" + std::string(about.details) + "\n";
  return help;
}

std::optional<EarlyAnswer> answer_before_run(const CompilerAbout& about,
                                             const std::vector<std::string>& arguments) {
  const std::string name(about.name);
  for (std::size_t i = 0; i < arguments.size();) {
    const std::string& a = arguments[i];
    // The size test makes an empty argument or a lone "-" a word too.
    if (a == "--" || a.size() < 2 || a.front() != '-') return std::nullopt;  // the words begin
    if (a == "-h" || a == "--help") return EarlyAnswer{0, compiler_help(about), ""};
    if (a == "--version") return EarlyAnswer{0, version_line(name), ""};
    // The length counts arguments, so those belonging to one option are stepped over together.
    // Zero has to return, or `i` would never advance.
    const std::size_t length = compiler_option_length(arguments, i);
    if (length == 0) {
      return EarlyAnswer{
          2, "", name + ": unknown option " + a + "\nRun with --help for more information.\n"};
    }
    i += length;
  }
  return std::nullopt;
}

}  // namespace ruk

// What a compiler answers before it runs, from its arguments alone: --help
// and --version, or the refusal of an option it does not know.
//
//   rukms [OPTIONS] [Filename] [Directory #] [/L] [/A]
//
// Options stand in front of the DOS-style words (--check, --strict and
// --layout are also taken where they stand among them, compiler_options.h).
// The first argument that does not begin with "-" begins the words, and
// "--" ends the options, so that a listing named "-NEW.LST" is given as
// "./-NEW.LST" or after "--"; in front of the words, an argument that
// begins with "-" and is no option of the compiler is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruk {

// What a compiler program says about itself in its --help.
struct CompilerAbout {
  std::string_view name;     // "rukms"
  std::string_view summary;  // what it does, after "rukms - ", ended by a line feed
  std::string_view words;    // its DOS-style words: "[Filename] [Directory #] [/L] [/A]"
  std::string_view details;  // the words, the data files and the exit status, explained
};

// The end of the program before the run: the status, and the texts for
// standard output and standard error.
struct EarlyAnswer {
  int status = 0;  // 0 after --help or --version, 2 after an unknown option
  std::string out;
  std::string err;
};

// The answer when `arguments` (argv[1] on) ask for one; nullopt when the
// run is to go ahead with them.
std::optional<EarlyAnswer> answer_before_run(const CompilerAbout& about,
                                             const std::vector<std::string>& arguments);

// The --help text: what the program does, its command line, its options
// and the details.
std::string compiler_help(const CompilerAbout& about);

}  // namespace ruk

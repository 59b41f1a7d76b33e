// rukdor: compiles a PCBoard file listing into the compiled listing of one area.
#include "compiler_main.h"
#include "rukdor_run.h"

namespace {

// Kept as one compile-time constant whose members view string literals, so nothing is built at
// start and the text stays valid for the whole run. The designated initialisers must follow the
// declaration order of CompilerAbout. The exit statuses and file names in the details are plain
// text that nothing here ties to the behaviour, so a change to either has to be made here as well.
constexpr ruk::CompilerAbout kAbout{
    .name = "rukdor",
    .summary =
        "compiles a PCBoard-style file listing, whose entries continue over\n"
        "further description lines, into the compiled listing of one area.\n",
    .words = "[Filename] [Directory #]",
    .details =
        "Words (the usage screen's command line, shown when there are none):\n"
        "  Filename      the listing: name, size in bytes, MM-DD-YY date, description\n"
        "  Directory #   the area number to compile into (DirNa)\n"
        "A listing whose name begins with \"-\" is written ./-name or after --.\n"
        "\n"
        "Data files (in the current directory, names in any case):\n"
        "  DirNa         the compiled listing of area N, replaced at every run\n"
        "  Arealist.Dat  the area list: read for the area's name and header-line\n"
        "                count (set them with rukarea), never written\n"
        "\n"
        "On a terminal a progress screen shows the run and Esc stops it; without one\n"
        "plain lines tell the area, with their counts, and the warnings go to standard\n"
        "error. Exit status: 0 after \"All done!\", 1 after \"Aborted.\", 2 after the\n"
        "usage screen or a failure, 3 after an area kept (no entry read) or with\n"
        "--strict after warnings. See rukdor(1).\n"
        "\n"
        "Example:\n"
        "  rukdor GAMES.TXT 5         Dir5a from GAMES.TXT",
};

}  // namespace

// Hands the run over as a function, so compiler_main decides when run_rukdor is called. Failures
// that run_rukdor raises pass up into it.
int main(int argc, char** argv) {
  return ruk::compiler_main(argc, argv, kAbout, ruk::rukdor_usage(), ruk::run_rukdor);
}

// rukms: compiles a Wildcat! file listing into compiled listings.
#include "compiler_main.h"
#include "rukms_run.h"

namespace {

constexpr ruk::CompilerAbout kAbout{
    .name = "rukms",
    .summary =
        "compiles a Wildcat!-style file listing into compiled listings, one per\n"
        "file area, and on request the area names into the area list.\n",
    .words = "[Filename] [Directory #] [/L] [/A]",
    .details =
        "Words (the usage screen's command line, shown when there are none):\n"
        "  Filename      the listing: Filename.Ext 9999k MM/DD/YY DESCRIPTION per line\n"
        "  Directory #   the area number to compile into (DirNa); with /L the first one\n"
        "  /L            a master listing: a line with \"**** \" starts the next area\n"
        "  /A            with /L: each marker's title names its area in Arealist.Dat\n"
        "A listing whose name begins with \"-\" is written ./-name or after --.\n"
        "\n"
        "Data files (in the current directory, names in any case):\n"
        "  DirNa         the compiled listing of area N, replaced at every run\n"
        "  Arealist.Dat  the area list: each area's name and header-line count\n"
        "\n"
        "On a terminal a progress screen shows the run and Esc stops it; without one\n"
        "plain lines tell the areas, with their counts, and the warnings go to standard\n"
        "error. Exit status: 0 after \"All done!\", 1 after \"Aborted.\", 2 after the\n"
        "usage screen or a failure, 3 after an area kept (no entry read) or with\n"
        "--strict after warnings. See rukms(1).\n"
        "\n"
        "Examples:\n"
        "  rukms MASTER.LST 1 /L /A   areas 1, 2, ... from the markers, named\n"
        "  rukms GAMES.LST 5          one area, into Dir5a",
};

}  // namespace

// The exit status is whatever compiler_main returns; nothing is added to it here.
int main(int argc, char** argv) {
  // rukms_usage() is evaluated before compiler_main starts, so the usage text is built on every
  // run, shown or not. run_rukms is handed over uncalled.
  return ruk::compiler_main(argc, argv, kAbout, ruk::rukms_usage(), ruk::run_rukms);
}

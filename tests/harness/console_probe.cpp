// A small program of the console layer for the pseudo-terminal tests.
//
// It draws a fixed test screen (colours, glyphs, a hostile data string, the
// scrolling rules), then echoes every key it gets as the hex codes of the
// key on row 18 ("key N: 00 48"), until 'q'. Other keys with a meaning:
//   t  sounds the tone            z  puts a 'Z' into the bottom-right cell
//   s  sleeps 0.3 s, then shows "slept" on row 19
//   b  busy: 1000 changes of rows 20-25 up to 1 ms apart, each followed by
//      refresh(); then "busy N ms" on row 19 (N the time it took)
//   f  fails with failure 57      a  aborts (a crash signal)
//   v  writes to a protected page (a real segmentation fault)
// Options: --full-size asks for the whole 80 x 25 terminal (Esc on the
// notice then leaves: "left", status 3); --no-job-control makes Ctrl-Z an
// ordinary key, as in door mode; --cp437 sends code page 437 itself.
//
// Its main is the pattern of the programs' mains: one handler that restores
// the terminal first, and a termination signal ends the program by that
// same signal.
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "clock.h"
#include "failure.h"
#include "screen.h"
#include "terminal_console.h"

namespace {

using ruk::Screen;

void draw_test_screen(Screen& s) {
  s.select_mode();
  s.color(15, 1);
  s.print("console probe");

  // Row 2: the 16 foregrounds on blue; row 3: backgrounds 0-15 under white.
  s.locate(2, 1);
  for (int fg = 0; fg < 16; ++fg) {
    s.color(fg, 1);
    s.print(std::string(1, "0123456789ABCDEF"[fg]));
  }
  s.locate(3, 1);
  for (int bg = 0; bg < 16; ++bg) {
    s.color(15, bg);
    s.print(std::string(1, "0123456789ABCDEF"[bg]));
  }
  // Row 4: blinking yellow on red, then the same steady.
  s.locate(4, 1);
  s.color(14 + 16, 4);
  s.print("BLINK");
  s.color(14);
  s.print("STEADY");

  // Row 5: glyphs of code page 437: smiley, bar, box lines, block, the
  // filler character, in bright white (a block in colours 0-7 goes out as
  // a coloured blank).
  s.color(15, 0);
  s.locate(5, 1);
  s.print("\x01\x16\xB3\xC9\xDB\xA8");

  // Row 6: a data string that would clear the screen and ring the bell if a
  // terminal obeyed it.
  s.locate(6, 1);
  s.print("<\x1b[2J\x07>");

  // Row 8: a text ending in column 80 and a line break advance one row only.
  s.locate(8, 1);
  s.println(std::string(80, '='));
  s.print("after80");

  // Rows 11-13 as viewport: a line break on its bottom row scrolls it only.
  s.locate(10, 1);
  s.print("above viewport");
  s.locate(14, 1);
  s.print("below viewport");
  s.view_print(11, 13);
  for (const char* line : {"line 1", "line 2", "line 3"}) s.println(line);
  s.print("line 4");
  // Row 15 as viewport: a text ending in column 80 there does not scroll.
  s.view_print(15, 15);
  s.print(std::string(80, 'B'));
  s.view_print();

  s.locate(17, 1);
  s.print("keys:");
  s.locate(18, 1);
  s.print("key 0:");
}

// A character key as its code, an extended key as 00 and its scan code.
std::string hex_codes(ruk::Key key) {
  char buf[8];
  if (key.is_extended())
    std::snprintf(buf, sizeof buf, " 00 %02X", key.code());
  else
    std::snprintf(buf, sizeof buf, " %02X", key.code());
  return buf;
}

// A busy loop that changes the screen far more often than frames may go
// out; the last change is the letter 'L' all over rows 20-25.
void busy(ruk::TerminalConsole& console) {
  Screen& s = console.screen();
  const long long start = ruk::monotonic_ms();
  for (int i = 0; i < 1000; ++i) {
    s.color(7, 0);
    for (int row = 20; row <= 25; ++row) {
      s.locate(row, 1);
      s.print(std::string(80, static_cast<char>('A' + i % 26)));
    }
    console.refresh();
    const long long until = ruk::monotonic_ms() + 1;
    while (ruk::monotonic_ms() < until) {
    }
  }
  s.locate(19, 1);
  s.print("busy " + std::to_string(ruk::monotonic_ms() - start) + " ms");
}

// A real fault, not undefined behaviour a sanitizer would catch first: a
// write to a page that allows none.
void fault() {
  const long page = ::sysconf(_SC_PAGESIZE);
  void* p = ::mmap(nullptr, static_cast<std::size_t>(page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
  if (p == MAP_FAILED) ruk::fail(ruk::failure::kOutOfMemory, "mmap");
  *static_cast<volatile char*>(p) = 1;
}

void run(ruk::TerminalConsole& console) {
  Screen& s = console.screen();
  draw_test_screen(s);
  for (int count = 1;; ++count) {
    const ruk::Key key = console.wait_key();
    s.color(7, 0);
    s.locate(18, 1);
    s.print(std::string(80, ' '));
    s.locate(18, 1);
    s.print("key " + std::to_string(count) + ":" + hex_codes(key));
    if (key == ruk::Key::character('q')) return;
    if (key == ruk::Key::character('t')) console.tone(800, 2);
    if (key == ruk::Key::character('z')) {
      s.color(12, 0);
      s.locate(25, 80);
      s.print("Z");
    }
    if (key == ruk::Key::character('s')) {
      console.sleep(0.3);
      s.locate(19, 1);
      s.print("slept");
    }
    if (key == ruk::Key::character('b')) busy(console);
    if (key == ruk::Key::character('f')) ruk::fail(ruk::failure::kDeviceIoError, "probe failure");
    if (key == ruk::Key::character('a')) std::abort();
    if (key == ruk::Key::character('v')) fault();
  }
}

}  // namespace

int main(int argc, char** argv) {
  ruk::TerminalConsole::Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--full-size") == 0) options.require_full_size = true;
    if (std::strcmp(argv[i], "--no-job-control") == 0) options.job_control = false;
    if (std::strcmp(argv[i], "--cp437") == 0) options.charset = ruk::Charset::kCp437;
  }
  std::optional<ruk::TerminalConsole> console;
  try {
    console.emplace(options);
    run(*console);
    console->restore();
    return 0;
  } catch (const ruk::Interrupted& interrupted) {
    if (console) console->restore();
    std::signal(interrupted.signal_number(), SIG_DFL);
    std::raise(interrupted.signal_number());
    return 128 + interrupted.signal_number();
  } catch (const ruk::LeaveRequested&) {
    console->restore();
    std::printf("left\n");
    return 3;
  } catch (const ruk::Failure& failure) {
    if (console) console->restore();
    std::printf("failure %d\n", failure.number());
    return 2;
  }
}

// End-to-end test harness: a real program in a pseudo-terminal, read back
// through libvterm, a real terminal emulator.
//
//   ruk::pty::Options o;
//   o.argv = {RUK_VIEWER_PATH};
//   o.working_directory = dir;            // a temporary directory
//   o.env["RUK_PRINTER"] = dir + "/lpt1";
//   ruk::pty::PtySession s(o);
//   ASSERT_TRUE(s.wait_for_text(1, "Select an area")) << s.screen_dump();
//   s.send(ruk::pty::keys::kDown);
//   EXPECT_EQ(s.cell(5, 3).bg, 1);
//   s.send("q");
//   auto status = s.wait_for_exit();
//
// Contract:
// - Rows and columns count from 1, as on the program's own Screen.
// - Read-back functions (row_text, cell, cursor ...) show what the emulator
//   holds now; they read nothing from the program. Every wait_* helper and
//   pump() read the program's output into the emulator first. A test that
//   wants the newest state therefore waits for it: wait_for_text,
//   wait_until, or wait_for_quiet when only a byte count is wanted.
// - Waits are bounded by a timeout and return false (or nullopt) when it
//   passes; they never sleep a fixed time.
// - Colours are PC colour numbers (0 black, 1 blue, ... 4 red, ... 15
//   bright white), mapped back from the ANSI colour the program chose (or
//   from the 24-bit VGA value it sent); a cell in the terminal's default
//   colours reads as 7 on 0.
// - The destructor kills the program (SIGKILL) if it still runs and reaps it.
// - Errors of the harness itself (forkpty failing, the program's binary
//   missing) throw std::runtime_error; a missing binary shows as exit status
//   127 from the child.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace ruk::pty {

using std::chrono::milliseconds;

// How much longer a bound on an awaited event is in the sanitizer build,
// whose programs run several times slower and start slower still on a
// machine busy with a whole parallel test run.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSlowBuildFactor = 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int kSlowBuildFactor = 3;
#else
inline constexpr int kSlowBuildFactor = 1;
#endif
#else
inline constexpr int kSlowBuildFactor = 1;
#endif

/// `bound`, the longest wait for an event of a program under test, as
/// long as this build needs it. Only for waits that end at the event.
constexpr milliseconds scaled(milliseconds bound) {
  return bound * kSlowBuildFactor;
}

// Generous, because the suite also runs under AddressSanitizer.
inline constexpr milliseconds kDefaultTimeout = scaled(milliseconds{10000});

// What a terminal sends for the keys the programs use.
namespace keys {
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kF3 = "\x1bOR";
inline constexpr std::string_view kF5 = "\x1b[15~";
inline constexpr std::string_view kF7 = "\x1b[18~";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kCtrlC = "\x03";
}  // namespace keys

// The child's environment, starting from: LANG=C.UTF-8, TERM=xterm, PATH and
// HOME of the test process, and any ASAN_OPTIONS / UBSAN_OPTIONS /
// LSAN_OPTIONS it has. Nothing else of the test process leaks in.
std::map<std::string, std::string> default_environment();

struct Options {
  // argv[0] is the path of the executable (no PATH search).
  std::vector<std::string> argv;
  // Empty: the test's own working directory.
  std::string working_directory;
  std::map<std::string, std::string> env = default_environment();
  int rows = 25;
  int cols = 80;
  // How the emulator reads bytes 0x80-0xFF: as UTF-8 (the usual), or as a
  // code page 437 terminal does, each byte being its glyph (for a program
  // run with a non-UTF-8 locale such as LANG=C).
  bool utf8 = true;
};

// What the emulator shows in one cell.
struct CellView {
  char32_t ch = U' ';        // the glyph; a blank for an empty cell
  std::uint8_t cp437 = ' ';  // the glyph as code page 437 ('?' if it has none)
  int fg = 7;                // PC colour 0-15, -1 for a colour outside the 16
  int bg = 0;
  // A colour sent as 24-bit RGB, 0xRRGGBB (-1: sent as a colour number or
  // the default). fg and bg then hold the PC colour whose VGA value it is.
  std::int32_t fg_rgb = -1;
  std::int32_t bg_rgb = -1;
  bool blink = false;
  bool bold = false;
  bool reverse = false;
  bool operator==(const CellView&) const = default;
};

struct CursorView {
  int row = 1;
  int col = 1;
  bool visible = true;
};

// How the program ended.
struct ExitStatus {
  bool exited = false;  // ended by exit(); code is valid
  int code = 0;
  int signal = 0;  // ended by this signal when !exited
  bool operator==(const ExitStatus&) const = default;
  static ExitStatus Code(int c) { return {true, c, 0}; }
  static ExitStatus Signal(int s) { return {false, 0, s}; }
};
std::string describe(const ExitStatus& status);

class PtySession {
 public:
  explicit PtySession(Options options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t pid() const { return pid_; }

  // --- input to the program
  void send(std::string_view bytes);
  // Sends a signal to the program.
  void signal(int signal_number);
  // Changes the terminal size, as a window resize does: the emulator takes
  // the new size and the program gets SIGWINCH.
  void resize(int rows, int cols);

  // --- output of the program
  // Reads what the program wrote into the emulator, waiting at most `wait`
  // for the first byte. True when any byte came.
  bool pump(milliseconds wait = milliseconds{0});
  // Every byte received since the start or the last mark_bytes().
  std::size_t bytes_received() const { return transcript_.size() - mark_; }
  void mark_bytes() { mark_ = transcript_.size(); }
  // The raw bytes received since the start or the last mark_bytes().
  std::string output_since_mark() const { return transcript_.substr(mark_); }
  // The number of bells (BEL) the emulator has sounded since the start.
  int bells() const { return bells_; }

  // --- waiting, each bounded by `timeout`
  bool wait_until(const std::function<bool()>& done, milliseconds timeout = kDefaultTimeout);
  // Until row `row` holds `text` (code page 437, as on the Screen) anywhere.
  bool wait_for_text(int row, std::string_view text, milliseconds timeout = kDefaultTimeout);
  // Until no byte has come for `quiet`.
  bool wait_for_quiet(milliseconds quiet, milliseconds timeout = kDefaultTimeout);
  // Until the program has ended and all its output is read; nullopt on
  // timeout. Once ended, further calls return the same status at once.
  std::optional<ExitStatus> wait_for_exit(milliseconds timeout = kDefaultTimeout);
  bool running() const { return !status_.has_value(); }

  // --- what the terminal shows
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // A row as code page 437 characters (compare with Screen::row_text).
  std::string row_text(int row) const;
  // A row as UTF-8 of its glyphs.
  std::string row_utf8(int row) const;
  // The first row that holds `text` (code page 437) anywhere; 0 for none.
  int row_of(std::string_view text) const;
  CellView cell(int row, int col) const;
  CursorView cursor() const;
  // Every row as UTF-8, numbered, for failure messages.
  std::string screen_dump() const;

  // The terminal modes of the pseudo-terminal as the program left them.
  termios terminal_modes() const;
  // Seconds of CPU (user + system) the running program has used so far,
  // from /proc; -1 when it cannot be read.
  double cpu_seconds() const;
  // Times the running program has gone to sleep and woken up so far
  // (voluntary context switches, from /proc); -1 when it cannot be read. A
  // program that waits in one blocking call wakes only for what it waits for.
  long wakeups() const;

 private:
  void feed(const char* bytes, std::size_t n);
  void write_raw(std::string_view bytes);
  bool reap(bool block);
  void drain_after_exit(milliseconds timeout);

  struct Callbacks;  // libvterm's callbacks into the session

  Options options_;
  pid_t pid_ = -1;
  int master_ = -1;
  bool master_closed_ = false;  // the program's side closed (read gave EIO)
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_;
  int cols_;
  bool cursor_visible_ = true;
  int bells_ = 0;
  std::string transcript_;  // every byte received
  std::size_t mark_ = 0;
  std::optional<ExitStatus> status_;
};

}  // namespace ruk::pty

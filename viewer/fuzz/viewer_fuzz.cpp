// libFuzzer target for the viewer: any area list, any compiled listing of
// area 1 and any key sequence, run through the whole viewer against the
// in-memory screen. The input: a byte giving the area list's length in
// 4-byte steps, a byte giving the listing's length in 16-byte steps, the
// area list, the listing, then the keys, one byte each (0xF0 and above the
// named keys of the table below, anything else that character). Checked: no
// crash, sanitizer report or failure; the viewer ends only by its own ways
// (Esc in the picker, the message for an empty list) or by running out of
// keys; it writes nothing but the printer file; and the last screen, sent
// to a terminal in UTF-8 and in ISO-8859-1, holds no control byte but CR,
// LF and the ESC of the presenter's own sequences, and in ISO-8859-1 no
// byte 0x80-0x9F.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "failure.h"
#include "fuzz/fuzz_check.h"
#include "glyph_table.h"
#include "keys.h"
#include "presenter.h"
#include "printer.h"
#include "test_console.h"
#include "viewer.h"

namespace {

using namespace ruk;

using fuzz::broken;

// The keys ran out: the end of this input's run.
struct ScriptDone {};

// The test console, ending the run when its keys are used up, also for a
// loop that only polls (a search with no key to stop it ends by itself).
class FuzzConsole : public testing::TestConsole {
 public:
  Key read_key() override {
    if (keys.empty() && ++empty_polls_ > kMaxEmptyPolls) throw ScriptDone{};
    return TestConsole::read_key();
  }
  Key wait_key() override {
    // A wait never ends without a key.
    while (!keys.empty() && keys.front().is_none()) keys.pop_front();
    if (keys.empty()) throw ScriptDone{};
    return TestConsole::wait_key();
  }

 private:
  static constexpr long kMaxEmptyPolls = 100000;
  long empty_polls_ = 0;
};

constexpr Key kNamedKeys[16] = {
    key::kEnter, key::kEsc,  key::kBackspace, key::kUp,   key::kDown, key::kPgUp,
    key::kPgDn,  key::kHome, key::kEnd,       key::kF1,   key::kF3,   key::kF5,
    key::kF7,    key::kLeft, key::kF2,        key::kNone,
};

// The screen as a terminal would be sent it, checked byte by byte.
void check_sent(const Screen& screen, const GlyphTable& glyphs, bool c1_too) {
  Presenter presenter(glyphs);
  std::string out = presenter.enter_sequence();
  presenter.frame(screen, out);
  out += presenter.leave_sequence(screen);
  for (const char c : out) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != 0x1B && b != '\r' && b != '\n') || b == 0x7F) broken("a control byte");
    if (c1_too && b >= 0x80 && b <= 0x9F) broken("a byte 0x80-0x9F");
  }
}

void write_bytes(const std::string& name, std::string_view bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) broken("cannot write " + name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  fuzz::enter_scratch_dir();
  for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e);
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const auto take = [&rest](std::size_t n) {
    const std::string_view part = rest.substr(0, n);
    rest.remove_prefix(part.size());
    return part;
  };
  const std::string_view area_list = take(std::size_t{data[0]} * 4);
  const std::string_view listing = take(std::size_t{data[1]} * 16);
  if (!area_list.empty()) write_bytes("Arealist.Dat", area_list);
  if (!listing.empty()) write_bytes("Dir1a", listing);

  FuzzConsole console;
  for (const char c : rest) {
    const auto b = static_cast<std::uint8_t>(c);
    console.press(b >= 0xF0 ? kNamedKeys[b - 0xF0] : Key::character(b));
  }
  Printer printer("lpt1", true);
  try {
    const int status = viewer::run_viewer(console, printer);
    if (status != 0 && status != 2) broken("status " + std::to_string(status));
  } catch (const ScriptDone&) {
    // The keys ran out first: as good an end as any.
  } catch (const Failure& f) {
    broken("failure " + std::to_string(f.number()) + ": " + f.what());
  }
  static const GlyphTable utf8 = GlyphTable::utf8();
  static const GlyphTable latin1 = GlyphTable::in_codeset("ISO-8859-1");
  check_sent(console.screen(), utf8, false);
  check_sent(console.screen(), latin1, true);
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (name != "Arealist.Dat" && name != "Dir1a" && name != "lpt1") broken("wrote " + name);
  }
  return 0;
}

// What a program draws on and reads keys from.
//
// Programs draw only into screen(); the console shows it. Contract:
// - read_key() never blocks and returns key::kNone when no key waits.
// - wait_key() shows the screen, then blocks (without spinning the CPU)
//   until a key comes.
// - refresh() is for busy loops: it shows the screen only when the last
//   frame went out more than a frame interval (about 1/30 s) ago, so a
//   compile or a search can update fields per record for free.
// - present() shows the screen now. The screen is always presented before
//   waiting and before the program ends, so the final state is exact.
// - time_of_day() is seconds since local midnight.
// - sleep() shows the screen and pauses.
// - tone() sounds the terminal bell (frequency and length are advisory;
//   ticks are 1/18.2 s).
#pragma once

#include "keys.h"
#include "screen.h"

namespace ruk {

class Console {
 public:
  virtual ~Console() = default;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  virtual Key read_key() = 0;
  virtual Key wait_key() = 0;
  virtual void refresh() = 0;
  virtual void present() = 0;
  virtual double time_of_day() = 0;
  virtual void sleep(double seconds) = 0;
  virtual void tone(double hz, double ticks) = 0;
  // False when there is no terminal (a script or cron): nothing is drawn and
  // no key is ever read.
  virtual bool has_terminal() const = 0;
  /// False when the terminal's character set cannot show the glyph of code
  /// page 437 code `code` and a stand-in goes out instead.
  virtual bool shows_glyph(std::uint8_t code) const {
    (void)code;
    return true;
  }

 protected:
  Screen screen_;
};

}  // namespace ruk

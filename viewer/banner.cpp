#include "banner.h"

#include <string>
#include <string_view>

#include "screen_routines.h"

namespace ruk::viewer {

namespace {

struct BannerLine {
  int row;
  int col;
  int fg;
  const char* text;
};

// Every line but the title ends at the column that mirrors its start, so it
// stands centred inside the frame.
constexpr BannerLine kMakerLines[] = {
    {4, 24, colour::kBrightWhite, kMakerNotice},
    {5, 32, colour::kBrightWhite, "All Rights Reserved"},
    {19, 8, colour::kYellow, "Rukanda BBS  *  (555) 555-0142  *  14,400 bps V.32bis  *  24 hours"},
    {20, 32, colour::kYellow, "Rukanda Software"},
};

void draw_list_box(Screen& screen) {
  // Dark grey lines on the grey, as the file table's frame: bright white
  // would be 2.3:1.
  screen.color(colour::kDarkGrey, colour::kLightGrey);
  const std::string rule(48, '\xCD');
  const std::string side = "\xB3" + std::string(48, ' ') + "\xB3";
  screen.locate(7, 16);
  screen.println("\xD5" + rule + "\xB8");
  for (int row = 8; row <= 16; ++row) {
    screen.locate(row, 16);
    // Row 12 carries the small tabs that frame the highlight bar.
    screen.println(row == 12 ? "\xC6\xCD\xB5" + std::string(44, ' ') + "\xC6\xCD\xB5" : side);
  }
  screen.locate(17, 16);
  screen.println("\xD4" + rule + "\xBE");
}

// The picker's keys beyond the arrows: a line inside the frame, and the
// repaint key in the frame's bottom border, right of its text.
void draw_picker_keys(Screen& screen) {
  constexpr std::string_view keys =
      "PgUp, PgDn, Home, End, or type an area's number and press Enter";
  screen.put_text(22, static_cast<int>(41 - keys.size() / 2), keys, colour::kLightCyan,
                  colour::kBlue);
  screen.put_text(24, 66, "[^L-Redraw]", colour::kLightCyan, colour::kBlue);
}

}  // namespace

void draw_banner_screen(Screen& screen, ViewerState& state) {
  state.date_display = true;
  screen.select_mode();
  DrawFrame(screen);

  screen.locate(3, 29);
  screen.color(colour::kYellow, colour::kBlue);
  screen.println(std::string(kTitle) + kVersion);
  for (const BannerLine& line : kMakerLines) {
    screen.locate(line.row, line.col);
    screen.color(line.fg, colour::kBlue);
    screen.println(line.text);
  }

  draw_list_box(screen);
  draw_picker_keys(screen);

  screen.color(colour::kBlack, colour::kLightGrey);
  screen.locate(12, 26);
  screen.println("Reading Area List [..........]");
}

}  // namespace ruk::viewer

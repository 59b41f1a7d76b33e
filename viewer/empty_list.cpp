/*
 * Replaces the screen's contents with a title and a short notice; it only draws, so presenting the
 * result is the caller's task.
 */
#include "empty_list.h"

#include <string>

#include "viewer_state.h"

namespace ruk::viewer {

void show_empty_list_message(Screen& screen) {
  screen.cls();
  screen.color(colour::kBrightWhite);  // the background stays
  screen.println(std::string(kTitle) + kVersion);
  screen.color(colour::kYellow, colour::kBlack);
  screen.println("");
  screen.println("Area list missing or no areas created.");
}

}  // namespace ruk::viewer

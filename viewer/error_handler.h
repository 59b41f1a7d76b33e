// The viewer's error handler: the one message for every run-time failure.
// It only draws; main presents it, restores the terminal (the message stays
// visible) and ends the program.
#pragma once

#include "screen.h"

namespace ruk::viewer {

// Light grey on black, screen cleared, then in row 1 "Error: Printer Not
// Ready" for failure 25, otherwise "Error", the number between single blanks
// and "Please notify author".
void show_error(Screen& screen, int number);

}  // namespace ruk::viewer

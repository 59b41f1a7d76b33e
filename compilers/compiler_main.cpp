#include "compiler_main.h"

#include <unistd.h>

#include "fd_write.h"

namespace ruk {

std::vector<std::string> arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void show_usage(Console& console, TextOutput& plain, const UsageText& usage,
                std::optional<int> error) {
  if (console.has_terminal()) {
    draw_usage(console.screen(), usage, error);
    console.present();
  } else {
    plain.write(usage_plain_text(usage, error));
  }
}

void report_failure(Console* console, const UsageText& usage, int number) {
  if (console != nullptr && console->has_terminal()) {
    draw_usage(console->screen(), usage, number);
  } else {
    (void)write_all(STDERR_FILENO, usage_plain_text(usage, number));
  }
}

}  // namespace ruk

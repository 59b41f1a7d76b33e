#include "viewer.h"

#include "area_loader.h"
#include "atomic_file.h"
#include "banner.h"
#include "browser.h"
#include "empty_list.h"
#include "file_names.h"
#include "picker.h"
#include "viewer_state.h"

namespace ruk::viewer {

int run_viewer(Console& console, Printer& printer, const DoorCaller* caller, long caller_bps) {
  Screen& screen = console.screen();
  screen.cls();
  // A door's caller never reads a list a link leads to out of the
  // directory: the board has no areas for the caller then.
  const std::string list_name(kAreaListName);
  if (caller && link_leads_out(find_ignoring_case(list_name).value_or(list_name))) {
    show_empty_list_message(screen);
    return kNoAreasStatus;
  }
  ViewerState state(AreaList::open_read_only());
  state.door_caller = caller;
  state.caller_bps = caller_bps;
  if (state.area_list.length() == 0) {
    show_empty_list_message(screen);
    return kNoAreasStatus;
  }
  for (;;) {
    draw_banner_screen(screen, state);
    load_area_names(screen, state);
    if (run_picker(console, state) == PickerChoice::kQuit) return 0;
    run_browser(console, state, printer);
  }
}

}  // namespace ruk::viewer

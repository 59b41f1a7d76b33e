#include "upload.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "area_listing.h"
#include "board_config.h"
#include "caller_db.h"
#include "caller_session.h"
#include "child_process.h"
#include "description_entry.h"
#include "door_console.h"
#include "door_session.h"
#include "download.h"
#include "download_log.h"
#include "duplicate_check.h"
#include "failure.h"
#include "failure_words.h"
#include "message_box.h"
#include "scan_options.h"
#include "session_end.h"
#include "termination.h"
#include "transfer_relay.h"
#include "upload_description.h"
#include "upload_intake.h"
#include "upload_room.h"

namespace ruk::viewer {

namespace {

using upload::FileVerdict;
using upload::Verdict;

// A transfer in which nothing moves either way for this long is ended.
constexpr double kStallMinutes = 5;
// rz writes its last file and ends within this of its last answer.
constexpr double kEndSeconds = 10;
// A sender has sent its last bytes this long after the receiver's end.
constexpr double kSenderQuietSeconds = 0.5;
// Told per refused file; the rest are counted.
constexpr std::size_t kListed = 10;

// What the upload's steps share.
struct Upload {
  const UploadSettings& settings;
  const std::string& directory;  // the upload area's
  DownloadLog& log;
  const std::string& caller;
  const std::string& database;  // the callers' database's file, for its notes
  // One line of the log; false when it could not be written. After the
  // transfer has begun a failed line ends nothing: the upload goes on.
  bool note(const std::string& file, long long bytes, const std::string& result) const {
    return log.write(caller, settings.area, file, bytes, result);
  }
};

// A failure of the board's files in the caller's words; the log has the
// files' names, the caller only what went wrong.
std::string in_words(const Failure& f) {
  return std::string(failure_words(f.number()));
}

// The lines telling the caller that uploads are closed at `step`, for the
// failure `f`, with `after` (when not empty) below; logged with its reason.
std::vector<std::string> closed_at(const Upload& up, const std::string& step, const Failure& f,
                                   const std::string& after) {
  up.note("", 0, "refused: " + step + ": " + f.what());
  std::vector<std::string> lines = {"Uploads are closed for now: " + step,
                                    "(" + in_words(f) + ")."};
  if (!after.empty()) lines.push_back(after);
  return lines;
}

// The callers' database failed while recording hashes: logged, and the
// upload goes on without it, as the session does.
void drop_hashes(upload::Intake& intake, const Upload& up, const CallerDatabaseError& e) {
  up.log.note_database(up.caller, up.database, std::string("not used: ") + e.what());
  intake.hashes = nullptr;
}

std::string result_of(TransferRelay::End end, const ChildProcess::Status& status,
                      const UploadSettings& settings) {
  switch (end) {
    case TransferRelay::End::kChildDone:
      if (status.exited && status.code == 0) return "received";
      if (!status.exited && status.signal == SIGXFSZ)
        return "a file was larger than the " + std::to_string(settings.max_bytes) +
               " bytes a file may have";
      if (status.exited) return "failed (rz status " + std::to_string(status.code) + ")";
      return "failed";
    case TransferRelay::End::kCarrierLost:
      return "carrier lost";
    case TransferRelay::End::kTimeUp:
      return "time up";
    case TransferRelay::End::kStalled:
      return "stalled";
    case TransferRelay::End::kSignal:
      return "interrupted";
  }
  return "failed";
}

std::vector<std::string> receiver_words(const std::string& rz, bool telnet) {
  std::vector<std::string> words = {rz,         "--restricted", "--quiet",
                                    "--binary", "--protect",    "--keep-uppercase"};
  if (telnet) words.emplace_back("--escape");
  return words;
}

// rz through the relay; true when it ended well, every file whole.
bool receive(Console& console, ViewerState& viewer, const std::string& rz, upload::UploadRoom& room,
             const Upload& up) {
  DoorConsole& door = *viewer.door_caller->console;
  // No upload goes unrecorded: one that cannot be logged is not begun.
  if (!up.note("", 0, "upload started")) {
    show_message(console, {"Uploads are closed: the board's log cannot be written."});
    return false;
  }
  draw_message(console.screen(),
               {"Send your files now by ZMODEM: up to " + std::to_string(up.settings.max_files) +
                    " files, each up to " + std::to_string(up.settings.max_bytes / 1024) + "K.",
                "Your terminal may start sending on its own; if it does not,",
                "start a ZMODEM upload now."});
  console.present();
  int to_child[2] = {-1, -1}, from_child[2] = {-1, -1};
  std::optional<ChildProcess> child;
  try {
    if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0)
      fail_errno(errno, "creating a pipe for rz");
    child.emplace(receiver_words(rz, door.on_telnet()), to_child[0], from_child[1], kNullDevice,
                  "rz (lrzsz)", room.fd());
  } catch (const Failure& f) {
    for (const int fd : {to_child[0], to_child[1], from_child[0], from_child[1]})
      if (fd >= 0) ::close(fd);
    room.empty();
    show_message(console, closed_at(up, "the receiver cannot be started", f, "Nothing was kept."));
    return false;
  }
  TransferRelay::End end;
  ChildProcess::Status status;
  {
    ::close(to_child[0]);
    ::close(from_child[1]);
    // A file past the limit ends rz as it is written, before it fills the
    // disk; rz answers the sender's first header only after this.
    const bool limited = child->limit_file_size(up.settings.max_bytes);
    end = limited ? door.relay(to_child[1], from_child[0], kStallMinutes * minute_seconds())
                  : TransferRelay::End::kChildDone;
    ::close(to_child[1]);
    ::close(from_child[0]);
    if (end == TransferRelay::End::kChildDone) child->wait_for(kEndSeconds);
    child->end();
    status = child->status();
    child.reset();
  }
  // What the caller's sender still sends after rz's end (its "OO", over
  // and out, or the rest of a batch rz gave up) is no key of the caller's.
  if (end == TransferRelay::End::kChildDone) {
    console.sleep(kSenderQuietSeconds);
    while (!console.read_key().is_none()) {
    }
  }
  const std::string result = result_of(end, status, up.settings);
  up.note("", 0, "upload " + result);
  if (result == "received") return true;
  room.empty();  // nothing half-received is kept
  if (end == TransferRelay::End::kCarrierLost) throw SessionEnd(SessionEnd::Cause::kCarrierLost);
  if (end == TransferRelay::End::kTimeUp) throw SessionEnd(SessionEnd::Cause::kTimeUp);
  if (end == TransferRelay::End::kSignal) termination::throw_if_pending();
  show_message(console, {"The upload did not finish (" + result + ").", "Nothing was kept."});
  return false;
}

// The callers' database for the duplicate check and the totals; none (and
// the log says why) when it cannot be used.
void open_hashes(std::optional<CallerDatabase>& db, const BoardConfig& config, const Upload& up) {
  try {
    db.emplace(config.database_file);
  } catch (const CallerDatabaseError& e) {
    db.reset();
    up.log.note_database(up.caller, config.database_file, std::string("not used: ") + e.what());
  }
}

// The file of `passed` that holds the bytes of `v`, if one does.
const FileVerdict* same_bytes(const std::vector<FileVerdict>& passed, const FileVerdict& v) {
  if (v.verdict != Verdict::kPassed) return nullptr;
  for (const FileVerdict& p : passed)
    if (p.bytes == v.bytes && p.hash && p.hash == v.hash) return &p;
  return nullptr;
}

// Every file of the room checked; those that passed, the refusals told.
// `names`: the area's (upload::area_names).
std::vector<FileVerdict> check_all(upload::UploadRoom& room, upload::Intake& intake,
                                   const Upload& up, std::vector<std::string> names,
                                   std::vector<std::string>& told) {
  std::vector<FileVerdict> passed;
  long position = 0;
  for (const std::string& received : room.files()) {
    ++position;
    std::optional<FileVerdict> checked;
    try {
      checked = upload::check_received(room, received, position, names, intake);
    } catch (const CallerDatabaseError& e) {
      // The file still waits in the room: checked again without the
      // duplicate check.
      drop_hashes(intake, up, e);
      checked = upload::check_received(room, received, position, names, intake);
    }
    FileVerdict v = std::move(*checked);
    const std::string shown = v.name.name.empty() ? received : v.name.name;
    // The same bytes twice in one batch: the area is not yet there to
    // tell, so the batch is.
    if (const FileVerdict* first = same_bytes(passed, v); first != nullptr) {
      room.remove(v.received);
      v.verdict = Verdict::kRefused;
      v.reason = "the same bytes as " + first->name.name + ", sent with it";
    }
    if (v.verdict == Verdict::kPassed) {
      up.note(shown, v.bytes, "checked" + (v.detail.empty() ? "" : ": " + v.detail));
      names.push_back(v.name.name);
      passed.push_back(std::move(v));
      continue;
    }
    const std::string what = v.verdict == Verdict::kQuarantined ? "quarantined: " : "refused: ";
    up.note(shown, v.bytes, what + v.reason + (v.detail.empty() ? "" : " (" + v.detail + ")"));
    told.push_back(shown + ": " + v.reason);
  }
  return passed;
}

// The lines the caller is told at the end.
std::vector<std::string> summary(long taken, const std::vector<std::string>& told) {
  std::vector<std::string> lines = {taken == 0 ? "No file was taken."
                                    : taken == 1
                                        ? "1 file was taken: thank you!"
                                        : std::to_string(taken) + " files were taken: thank you!"};
  if (!told.empty()) lines.emplace_back("");
  for (std::size_t i = 0; i < told.size() && i < kListed; ++i) lines.push_back(told[i]);
  if (told.size() > kListed)
    lines.push_back("... and " + std::to_string(told.size() - kListed) + " more");
  return lines;
}

// The passed files described, moved into the area, listed and compiled;
// the files and bytes taken.
std::pair<long, std::int64_t> take_in(Console& console, upload::UploadRoom& room,
                                      const std::vector<FileVerdict>& passed,
                                      upload::Intake& intake, const Upload& up,
                                      std::vector<std::string>& told) {
  std::map<std::string, std::vector<std::string>> given;
  const auto max_lines = static_cast<std::size_t>(scan::ScanOptions{}.max_lines);
  for (const FileVerdict& v : passed)
    if (upload::carried_description(room.fd(), v.received).empty())
      given[v.name.name] = type_description(console, v.name.listed, max_lines);
  long taken = 0;
  std::int64_t bytes = 0;
  for (const FileVerdict& v : passed) {
    std::string why;
    if (!upload::enter_area(room, v, intake, why)) {
      up.note(v.name.name, v.bytes, "refused: " + why);
      told.push_back(v.name.name + ": " + why);
      continue;
    }
    up.note(v.name.name, v.bytes, "in the area");
    try {
      upload::remember_hash(v, intake);
    } catch (const CallerDatabaseError& e) {
      drop_hashes(intake, up, e);
    }
    ++taken;
    bytes += v.bytes;
  }
  if (taken == 0) return {taken, bytes};
  try {
    const upload::AreaUpdate update = upload::list_and_compile(up.settings, up.directory, given);
    up.note("", 0,
            "listed and compiled: " + std::to_string(update.entries) + " entries, compile status " +
                std::to_string(update.compile_status));
  } catch (const Failure& f) {
    // In the area but not listed, as after a kill: the room left behind
    // has the next upload list them.
    room.leave_for_recovery();
    up.note("", 0, std::string("not listed: ") + f.what() + "; the next upload lists the area");
    told.insert(told.begin(), {"The area's listing could not be updated (" + in_words(f) + "):",
                               "your files will be listed with the next upload.", ""});
  }
  return {taken, bytes};
}

// A killed session's room removed; what it had moved into the area but
// not yet listed is listed now.
void clean_after_killed_sessions(const Upload& up) {
  const auto update = upload::recover_killed_uploads(up.settings, up.directory);
  if (update)
    up.note("", 0,
            "a killed session's upload cleaned up; listed and compiled: " +
                std::to_string(update->entries) + " entries");
}

// The upload's steps; the lines the caller is told at the end, when
// there is anything to tell after the room is gone.
std::vector<std::string> run_upload(Console& console, ViewerState& viewer,
                                    const BoardConfig& config, const std::string& rz,
                                    DownloadLog& log) {
  const UploadSettings& settings = *config.uploads;
  const std::string& directory = config.file_directories.at(settings.area);
  const Upload up{settings, directory, log, viewer.door_caller->name, config.database_file};
  // A step the board's files fail: logged, told, and the upload ends with
  // nothing of it in the area.
  const auto closed = [&](const std::string& step, const Failure& f, const std::string& after) {
    return closed_at(up, step, f, after);
  };
  const std::string unread = "the area's listing cannot be read";
  try {
    clean_after_killed_sessions(up);
  } catch (const Failure& f) {
    return closed("the area's listing cannot be updated", f, "");
  }
  try {
    upload::area_names(directory, settings.listing);  // known before the caller sends
  } catch (const Failure& f) {
    return closed(unread, f, "");
  }
  std::optional<upload::UploadRoom> room;
  try {
    room.emplace(directory);
  } catch (const Failure& f) {
    return closed("the upload area cannot take files", f, "");
  }
  if (!receive(console, viewer, rz, *room, up)) return {};
  std::vector<std::string> names;
  try {
    names = upload::area_names(directory, settings.listing);
  } catch (const Failure& f) {
    return closed(unread, f, "Nothing was kept.");
  }
  std::optional<CallerDatabase> db;
  open_hashes(db, config, up);
  upload::Intake intake{settings, config.file_directories, db ? &*db : nullptr, up.caller};
  std::vector<std::string> told;
  const std::vector<FileVerdict> passed = check_all(*room, intake, up, std::move(names), told);
  const auto [taken, bytes] = take_in(console, *room, passed, intake, up, told);
  if (taken > 0 && intake.hashes != nullptr && viewer.door_caller->session != nullptr) {
    try {
      db->add_uploads(viewer.door_caller->session->key(), taken, bytes);
    } catch (const CallerDatabaseError& e) {
      log.note_database(up.caller, config.database_file, std::string("not used: ") + e.what());
    }
  }
  return summary(taken, told);
}

}  // namespace

void upload_files(Console& console, ViewerState& viewer) {
  if (viewer.door_caller == nullptr) {
    show_message(console, {"Uploads are for callers: they come through the board's door."});
    return;
  }
  BoardConfig config;
  try {
    config = read_board_config();
  } catch (const BoardConfigError& e) {
    show_message(console, {"Uploads are not set up on this board:", e.what()});
    return;
  }
  if (!config.uploads) {
    show_message(console, {"This board takes no uploads."});
    return;
  }
  const std::string rz = program_in_path("rz");
  if (rz.empty()) {
    show_message(console, {"Uploads are not available on this board:",
                           "its ZMODEM receiver (rz, of lrzsz) is not installed."});
    return;
  }
  DownloadLog log(config.log_file);
  if (!log.ok()) {
    show_message(console, {"Uploads are closed: the board's log cannot be written."});
    return;
  }
  const Screen before = console.screen();
  const std::vector<std::string> told = run_upload(console, viewer, config, rz, log);
  console.screen() = before;
  if (!told.empty()) show_message(console, told);
}

}  // namespace ruk::viewer

#include "download.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "board_config.h"
#include "caller_session.h"
#include "door_console.h"
#include "door_session.h"
#include "download_files.h"
#include "download_log.h"
#include "failure.h"
#include "fd_write.h"
#include "figures.h"
#include "message_box.h"
#include "session_end.h"
#include "sz_process.h"
#include "termination.h"
#include "transfer_relay.h"

namespace ruk::viewer {

namespace {

constexpr std::size_t kListedRefusals = 10;
// A transfer in which nothing moves either way for this long is ended; sz
// gives up on a silent receiver well before.
constexpr double kStallMinutes = 5;

std::uint64_t unsigned_bytes(long long bytes) {
  return bytes > 0 ? static_cast<std::uint64_t>(bytes) : 0;
}

// `bytes` is the total of the accepted files only; refused ones add nothing.
struct Batch {
  std::vector<FileToSend> files;
  std::vector<std::string> refusals;
  long long bytes = 0;
};

// Every tagged file checked, each refusal logged.
Batch check_all(const ViewerState& viewer, const BoardConfig& config, DownloadLog& log,
                double seconds_left) {
  Batch batch;
  double seconds = 0;
  for (const TaggedFile& tag : viewer.tags.files()) {
    auto checked = check_download(config, tag);
    if (const auto* why = std::get_if<std::string>(&checked)) {
      batch.refusals.push_back(*why);
      log.write(viewer.door_caller->name, tag.area, tag.name, 0, "refused: " + *why);
      continue;
    }
    FileToSend& file = std::get<FileToSend>(checked);
    const double t = send_seconds(unsigned_bytes(file.bytes), viewer.caller_bps);
    if (seconds + t > seconds_left) {
      // What it needs rounded up, what is left rounded down: never one figure.
      const std::string why = tag.name + ": takes " +
                              time_figure(unsigned_bytes(file.bytes), viewer.caller_bps).text() +
                              ", " + time_left_figure(seconds_left - seconds).text() +
                              " of your time are left";
      batch.refusals.push_back(why);
      log.write(viewer.door_caller->name, tag.area, tag.name, file.bytes, "refused: " + why);
      continue;
    }
    seconds += t;
    batch.bytes += file.bytes;
    batch.files.push_back(std::move(file));
  }
  return batch;
}

std::string count_of(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Why the batch goes past the caller's daily limits, in two lines (the
// limit, then what is left), or none when it does not.
std::vector<std::string> past_daily_limit(const CallerSession::Allowance& a, const Batch& batch) {
  const long files = static_cast<long>(batch.files.size());
  const long kilobytes = kilobytes_of(batch.bytes);
  if (a.files_left && files > *a.files_left)
    return {"The batch is " + count_of(files, "file", "files") + ": past your daily limit of " +
                count_of(*a.files_limit, "file", "files") + ".",
            count_of(*a.files_left, "file is", "files are") + " left today."};
  if (a.kilobytes_left && kilobytes > *a.kilobytes_left) {
    const std::string batch_size = size_figure(static_cast<std::uint64_t>(batch.bytes)).text();
    std::string left = size_figure(static_cast<std::uint64_t>(*a.kilobytes_left) * 1024).text();
    // Rounded up, what is left could read as the batch's figure: then in K.
    if (left == batch_size) left = std::to_string(*a.kilobytes_left) + "K";
    return {"The batch is " + batch_size + ": past your daily limit of " +
                size_figure(static_cast<std::uint64_t>(*a.kilobytes_limit) * 1024).text() + ".",
            left + " of it is left today."};
  }
  return {};
}

// The daily limits checked; false (the batch refused, the caller told and
// the files logged) when the batch goes past them.
bool within_daily_limits(Console& console, const ViewerState& viewer, Batch& batch,
                         DownloadLog& log) {
  CallerSession* session = viewer.door_caller->session;
  if (session == nullptr || batch.files.empty()) return true;
  const std::vector<std::string> why = past_daily_limit(session->allowance(), batch);
  if (why.empty()) return true;
  for (const FileToSend& f : batch.files)
    log.write(viewer.door_caller->name, f.tag.area, f.tag.name, f.bytes,
              "refused: " + why[0] + " " + why[1]);
  show_message(console, {"Nothing was sent.", why[0], why[1], "The files stay tagged."});
  return false;
}

// A problem of the board's set-up, in full for the sysop: the door's
// standard error is the BBS's log of it. Nothing more can be done when
// that write fails.
void tell_sysop(const std::string& problem) {
  (void)write_all(STDERR_FILENO, "ruk: note: " + problem + "\n");
}

// Downloads refused because the log cannot be written: the caller is told
// why in short, the sysop in full.
void tell_log_closed(Console& console, const DownloadLog& log) {
  tell_sysop(log.problem() + "; downloads are refused");
  show_message(console, {"Downloads are closed: the board's download log cannot be written",
                         "(" + log.reason() + "). Please tell the sysop."});
}

void tell_refusals(Console& console, const Batch& batch) {
  if (batch.refusals.empty()) return;
  std::vector<std::string> lines = {
      batch.files.empty() ? "Nothing can be sent:" : "These files cannot be sent:", ""};
  // With 13 refusals, 10 are listed and the last line says "... and 3 more"; the log has them all.
  for (std::size_t i = 0; i < batch.refusals.size() && i < kListedRefusals; ++i)
    lines.push_back(batch.refusals[i]);
  if (batch.refusals.size() > kListedRefusals)
    lines.push_back("... and " + std::to_string(batch.refusals.size() - kListedRefusals) + " more");
  show_message(console, lines);
}

std::string result_of(TransferRelay::End end, int status) {
  switch (end) {
    case TransferRelay::End::kChildDone:
      return status == 0 ? "sent" : "failed (sz status " + std::to_string(status) + ")";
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

// The batch through sz; the relay's end and sz's status.
void send_batch(Console& console, ViewerState& viewer, const std::string& sz_path,
                const Batch& batch, DownloadLog& log) {
  DoorConsole& door = *viewer.door_caller->console;
  const Screen before = console.screen();
  draw_message(
      console.screen(),
      {"Sending " + std::to_string(batch.files.size()) +
           (batch.files.size() == 1 ? " file, " : " files, ") +
           size_figure(unsigned_bytes(batch.bytes)).text() + ", by ZMODEM.",
       "Your terminal receives them on its own; if it does not,", "start a ZMODEM download now."});
  console.present();
  // No transfer goes unrecorded: without its first line it does not start.
  for (const FileToSend& f : batch.files) {
    if (!log.write(viewer.door_caller->name, f.tag.area, f.tag.name, f.bytes, "started")) {
      console.screen() = before;
      tell_log_closed(console, log);
      return;
    }
  }
  std::vector<SzProcess::File> files;
  for (const FileToSend& f : batch.files) files.push_back({f.file.get(), f.name});
  int status = -1;
  TransferRelay::End end;
  {
    SzProcess sz(sz_path, files, door.on_telnet());
    end = door.relay(sz.to_child(), sz.from_child(), kStallMinutes * minute_seconds());
    status = end == TransferRelay::End::kChildDone ? sz.wait(10) : (sz.kill_and_reap(), -1);
  }
  const std::string result = result_of(end, status);
  // The result line; a log that fails now costs the caller nothing.
  bool logged = true;
  for (const FileToSend& f : batch.files)
    logged = log.write(viewer.door_caller->name, f.tag.area, f.tag.name, f.bytes, result) && logged;
  if (!logged) tell_sysop(log.problem() + "; the result of a download went unrecorded: " + result);
  if (end == TransferRelay::End::kCarrierLost) throw SessionEnd(SessionEnd::Cause::kCarrierLost);
  if (end == TransferRelay::End::kTimeUp) throw SessionEnd(SessionEnd::Cause::kTimeUp);
  if (end == TransferRelay::End::kSignal) termination::throw_if_pending();
  console.screen() = before;
  if (result == "sent") {
    if (CallerSession* session = viewer.door_caller->session)
      session->count_sent(static_cast<std::int64_t>(batch.files.size()), batch.bytes);
    for (const FileToSend& f : batch.files) viewer.tags.remove(f.tag.area, f.tag.record);
    show_message(console, {std::to_string(batch.files.size()) +
                           (batch.files.size() == 1 ? " file sent." : " files sent.")});
  } else {
    show_message(console,
                 {"The download did not finish (" + result + ").", "The files stay tagged."});
  }
}

}  // namespace

void download_tagged(Console& console, ViewerState& viewer) {
  if (viewer.door_caller == nullptr) {
    show_message(console, {"Downloads are for callers: they come through the board's door.",
                           "Here the files can be tagged and listed."});
    return;
  }
  if (viewer.tags.count() == 0) {
    show_message(console, {"No file is tagged: Space or T tags the highlighted file."});
    return;
  }
  const std::string sz = sz_program();
  if (sz.empty()) {
    show_message(console, {"Downloads are not available on this board:",
                           "its ZMODEM sender (sz, of lrzsz) is not installed."});
    return;
  }
  BoardConfig config;
  try {
    config = read_board_config();
  } catch (const BoardConfigError& e) {
    tell_sysop(std::string(e.what()) + "; downloads are refused");
    show_message(console, {"Downloads are not set up on this board:", e.what()});
    return;
  } catch (const Failure& f) {
    tell_sysop(std::string(f.what()) + "; downloads are refused");
    show_message(console, {"Downloads are not set up on this board:",
                           "its settings (rukanda.ini) cannot be read."});
    return;
  }
  DownloadLog log(config.log_file);
  if (!log.ok()) {
    tell_log_closed(console, log);
    return;
  }
  Batch batch = check_all(viewer, config, log, viewer.door_caller->console->time_left());
  if (!log.ok()) {
    tell_log_closed(console, log);
    return;
  }
  tell_refusals(console, batch);
  if (!within_daily_limits(console, viewer, batch, log)) return;
  if (!batch.files.empty()) send_batch(console, viewer, sz, batch, log);
}

}  // namespace ruk::viewer

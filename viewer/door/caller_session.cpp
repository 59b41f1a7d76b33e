#include "caller_session.h"

#include <unistd.h>

#include <ctime>

#include "download_log.h"
#include "failure.h"
#include "fd_write.h"

namespace ruk::viewer {

namespace {

// A caller the door knows nothing of is shown the files of this many days.
constexpr std::int64_t kDefaultScanDays = 14;
constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

// The limit in force: the dropfile's where it gives one above 0, else the
// board's (0: none).
std::optional<long> limit_of(const std::optional<long>& dropfile, long board) {
  if (dropfile && *dropfile > 0) return dropfile;
  if (board > 0) return board;
  return std::nullopt;
}

}  // namespace

BoardConfig session_config() {
  try {
    return read_board_config();
  } catch (const BoardConfigError& e) {
    (void)write_all(STDERR_FILENO, std::string("ruk: note: ") + e.what() + "\n");
  } catch (const Failure& f) {
    (void)write_all(STDERR_FILENO, std::string("ruk: note: ") + f.what() + "\n");
  }
  return {};
}

long kilobytes_of(std::int64_t bytes) {
  return static_cast<long>((bytes + 1023) / 1024);
}

CallerSession::CallerSession(const Dropfile& dropfile, const BoardConfig& config, std::int64_t now)
    : key_{dropfile.user_record, dropfile.user_name},
      dropfile_(dropfile),
      config_(config),
      start_(now) {
  try {
    db_.emplace(config_.database_file);
  } catch (const CallerDatabaseError& e) {
    note(e.what());
    return;
  }
  use_database([&] { stored_ = db_->begin_session(key_, start_); });
}

template <typename Call>
void CallerSession::use_database(Call call) {
  if (!db_) return;
  try {
    call();
  } catch (const CallerDatabaseError& e) {
    db_.reset();
    stored_ = {};
    note(e.what());
  }
}

void CallerSession::note(const std::string& why) {
  why_without_ = why;
  DownloadLog log(config_.log_file);
  if (log.note_database(key_.name, config_.database_file, why)) return;
  // No log to say it in: the BBS's own log of the door's errors has it.
  (void)write_all(STDERR_FILENO, "ruk: note: the callers' database is not used: " + why + "\n");
}

std::int64_t CallerSession::scan_from() const {
  if (stored_.last_scan) return *stored_.last_scan;
  if (dropfile_.last_scan_date) return start_of(*dropfile_.last_scan_date);
  if (stored_.last_call) return *stored_.last_call;
  if (dropfile_.last_call_date) return start_of(*dropfile_.last_call_date);
  return start_ - kDefaultScanDays * kDaySeconds;
}

void CallerSession::end() {
  if (scanned_) use_database([&] { db_->set_last_scan(key_, start_); });
  scanned_ = false;
}

CallerSession::Allowance CallerSession::allowance() {
  // The database counts this session's downloads too; without it (or once
  // it has failed) the session's own count stands in.
  CallerDatabase::Day day = sent_;
  use_database([&] { day = db_->today(key_, std::time(nullptr)); });
  Allowance a;
  a.kilobytes_limit = limit_of(dropfile_.day_kilobytes_limit, config_.daily_kilobytes);
  a.files_limit = limit_of(dropfile_.day_files_limit, config_.daily_files);
  if (a.kilobytes_limit) {
    const long used = dropfile_.day_kilobytes_used.value_or(0) + kilobytes_of(day.bytes);
    a.kilobytes_left = used >= *a.kilobytes_limit ? 0 : *a.kilobytes_limit - used;
  }
  if (a.files_limit) {
    const long used = dropfile_.day_files_used.value_or(0) + static_cast<long>(day.files);
    a.files_left = used >= *a.files_limit ? 0 : *a.files_limit - used;
  }
  return a;
}

void CallerSession::count_sent(std::int64_t files, std::int64_t bytes) {
  sent_.files += files;
  sent_.bytes += bytes;
  use_database([&] { db_->add_downloads(key_, files, bytes, std::time(nullptr)); });
}

}  // namespace ruk::viewer

// What a door session knows of its caller beyond the screen: the state the
// board keeps in the callers' database (caller_db.h), the dropfile's dates
// and daily limits, and the board's default limits (rukanda.ini).
//
// The database is a help, never a condition: one that cannot be opened, is
// corrupt, stays locked past the wait or cannot be written is noted in the
// download log once, with the reason, and the session goes on without it
// (the scan then starts from the dropfile's dates, and the daily counts
// from the dropfile's alone).
//
// Daily limits: the K limit is DOOR.SYS line 31, the file limit line 46;
// where the dropfile gives none (or 0), rukanda.ini's [door] daily_kilobytes
// and daily_files; 0 there too is no limit. Downloaded today is what the
// dropfile says the BBS counted (lines 30 and 47) plus what the database
// counted in this door's sessions of the day, this one's included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "board_config.h"
#include "caller_db.h"
#include "dropfile.h"
#include "scan_date.h"

namespace ruk::viewer {

class CallerSession {
 public:
  /// The session of the dropfile's caller, starting at `now` (seconds
  /// since 1970), on the board whose settings are `config`: the database
  /// named there opened and the caller's session counted in it.
  CallerSession(const Dropfile& dropfile, const BoardConfig& config, std::int64_t now);

  /// Where the new-files scan starts: the database's pointer; else the
  /// dropfile's last new-files scan date; else the start of the last call
  /// (the database's, else the dropfile's date); else 14 days before now.
  std::int64_t scan_from() const;
  /// A scan was run: at the end the pointer moves to the session's start.
  void scan_run() { scanned_ = true; }
  /// The session ends: the pointer moved where a scan was run. A database
  /// failure is noted as ever; nothing is thrown.
  void end();

  /// What the caller may still download today; nullopt where there is no
  /// limit.
  struct Allowance {
    std::optional<long> kilobytes_limit, kilobytes_left;
    std::optional<long> files_limit, files_left;
  };
  Allowance allowance();
  /// `files` files of `bytes` in all were sent: counted for the day.
  void count_sent(std::int64_t files, std::int64_t bytes);

  /// Why the session goes without the database ("" while it has one).
  const std::string& without_database() const { return why_without_; }
  const CallerKey& key() const { return key_; }

 private:
  // Runs one database call; a failure drops the database for the rest of
  // the session and is noted.
  template <typename Call>
  void use_database(Call call);
  void note(const std::string& why);

  CallerKey key_;
  Dropfile dropfile_;
  BoardConfig config_;
  std::int64_t start_;
  std::optional<CallerDatabase> db_;
  CallerState stored_;
  CallerDatabase::Day sent_;  // this session's downloads
  bool scanned_ = false;
  std::string why_without_;
};

/// The board's settings for a session: rukanda.ini, or the defaults
/// where it cannot be read (said on standard error; D tells the caller
/// why downloads are closed).
BoardConfig session_config();

/// Today's K of `bytes` downloaded: whole K, rounded up.
long kilobytes_of(std::int64_t bytes);

}  // namespace ruk::viewer

/*
 * Answers both callers requests from the database that the board's settings name. Each request
 * takes the path from database_path and opens the file through open_existing, whose empty result
 * stands for a board that has no database yet. Exceptions from the settings and the database are
 * turned into refusals, which do not return. A listing then goes through table or json_of, while a
 * reset checks its row number before it looks for the database.
 */
#include "callers_command.h"

#include <sys/stat.h>

#include <charconv>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

#include "board_config.h"
#include "caller_db.h"
#include "refusal.h"

namespace ruk::area {

namespace {

std::string database_path() {
  try {
    return read_board_config().database_file;
  } catch (const BoardConfigError& e) {
    refuse(e.what());
  }
}

// The board's database, or none where the door has not made one yet.
std::optional<CallerDatabase> open_existing(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  try {
    return std::optional<CallerDatabase>(std::in_place, path, false);
  } catch (const CallerDatabaseError& e) {
    refuse(e.what());
  }
}

// "2026-12-25 15:36" in local time, "-" for never.
std::string when(const std::optional<std::int64_t>& t) {
  if (!t) return "-";
  const auto time = static_cast<std::time_t>(*t);
  std::tm tm{};
  ::localtime_r(&time, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &tm);
  return buffer;
}

// A text already at or over the width comes back whole: a long number shifts the columns after it
// but loses no digit, and the unsigned subtraction cannot wrap.
std::string right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Rounded up to whole K: 0 bytes give 0K, 1 byte gives 1K, 1024 give 1K and 1025 give 2K.
std::string kilobytes(std::int64_t bytes) {
  return std::to_string((bytes + 1023) / 1024) + "K";
}

std::string table(const std::vector<CallerState>& callers) {
  std::string out =
      "   ID  Record  Name                       Calls  Last call         New-files pointer  "
      "Today          Total\n";
  for (const CallerState& c : callers) {
    // The widths repeat those of the heading and have to change with it.
    out += right(std::to_string(c.id), 5) + "  " + right(std::to_string(c.key.user_record), 6) +
           "  " + left(c.key.name, 25) + "  " + right(std::to_string(c.sessions), 5) + "  " +
           left(when(c.last_call), 16) + "  " + left(when(c.last_scan), 17) + "  " +
           left(std::to_string(c.day_files) + " / " + kilobytes(c.day_bytes), 13) + "  " +
           std::to_string(c.total_files) + " / " + kilobytes(c.total_bytes) + "\n";
  }
  return out;
}

std::string json_of(const std::vector<CallerState>& callers) {
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  // A time that is not set becomes null, so its key is still present in the object.
  const auto maybe = [](const std::optional<std::int64_t>& t) {
    return t ? nlohmann::ordered_json(*t) : nlohmann::ordered_json(nullptr);
  };
  for (const CallerState& c : callers) {
    all.push_back({{"id", c.id},
                   {"user_record", c.key.user_record},
                   {"name", c.key.name},
                   {"sessions", c.sessions},
                   {"last_call", maybe(c.last_call)},
                   {"last_scan", maybe(c.last_scan)},
                   {"today_files", c.day_files},
                   {"today_bytes", c.day_bytes},
                   {"total_files", c.total_files},
                   {"total_bytes", c.total_bytes}});
  }
  // A name's bytes as the dropfile gave them: not UTF-8 on every board.
  return all.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

CommandOutput list_callers(bool json) {
  const std::string path = database_path();
  std::optional<CallerDatabase> db = open_existing(path);
  std::vector<CallerState> callers;
  if (db) {
    try {
      callers = db->all_callers(std::time(nullptr));
    } catch (const CallerDatabaseError& e) {
      refuse(e.what());
    }
  }
  CommandOutput o;
  // JSON is chosen before the empty case is looked at, so a script gets an empty array where a
  // person gets a sentence.
  if (json) {
    o.out = json_of(callers);
  } else if (callers.empty()) {
    o.out = "No caller is kept in " + path + " yet: the door adds each at the first call.\n";
  } else {
    o.out = table(callers);
  }
  return o;
}

CommandOutput reset_caller(const std::string& id_text, const Say& say) {
  long id = 0;
  const auto [end, ec] = std::from_chars(id_text.data(), id_text.data() + id_text.size(), id);
  // from_chars stops at the first character that is no digit, so the end has to be compared too:
  // "12x" yields 12 with end at the x and is refused. A number too large for long sets ec; 0 and
  // negative numbers fail the last test.
  if (id_text.empty() || ec != std::errc() || end != id_text.data() + id_text.size() || id < 1)
    refuse("caller ID " + id_text + ": not a row number of 'rukarea callers' (1 or more)");
  const std::string path = database_path();
  std::optional<CallerDatabase> db = open_existing(path);
  // Stays false without a database as well as for an unknown row, so both end in the same refusal.
  bool forgotten = false;
  if (db) {
    try {
      forgotten = db->forget(id);
    } catch (const CallerDatabaseError& e) {
      refuse(e.what());
    }
  }
  if (!forgotten) refuse("caller ID " + id_text + ": no such caller in " + path);
  say("Caller " + id_text +
      " forgotten: the next call starts anew (new files from the dropfile's dates).\n");
  return {};
}

}  // namespace ruk::area

// The viewer's keys, one table for every place that names them: the key
// lines the screens draw, `ruk --help` (made from the table) and the
// README's and ruk(1)'s key sections (checked against it by a test). A key
// added to a screen is added here, to its code and to its tests.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ruk::viewer {

/// Where a key works.
enum class KeyScreen { kPicker, kBrowser, kResults, kNewFiles, kTagged, kEverywhere };

struct KeyRow {
  KeyScreen screen;
  /// The key as help and the man page name it: "PgUp", "Ctrl-L", "digits".
  std::string_view name;
  /// The key as the screen's key line writes it ("F1-Search", "\x18"), or ""
  /// when the key line leaves it out for want of room.
  std::string_view shown;
  /// What it does, in a few words, the key's name in front: "searches all
  /// areas". Rows next to each other with the same words are one entry
  /// ("Home or End moves").
  std::string_view does;
};

/// Every key of every screen, screen by screen in the order help names them.
std::span<const KeyRow> key_table();

/// The heading of a screen's keys in help: "In the area picker".
std::string_view screen_heading(KeyScreen screen);

/// The key section of `ruk --help`, from the table: one line a screen
/// ("  In an area: Up, ... or End moves; F1 searches ..."), two blanks in,
/// unwrapped.
std::string key_help();

}  // namespace ruk::viewer

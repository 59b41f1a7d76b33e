// The character set a console sends its text in.
#pragma once

namespace ruk {

enum class Charset {
  kLocale,  // as the locale (LC_CTYPE from the environment) says: UTF-8, or
            // the locale's own set (glyph_table.h), never raw code page 437
  kUtf8,    // UTF-8 of each code page 437 glyph, whatever the locale
  kCp437,   // the code page 437 bytes themselves (a BBS terminal, a DOS font)
};

}  // namespace ruk

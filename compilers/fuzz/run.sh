#!/bin/sh
# Builds the libFuzzer targets with clang in a build directory of their own
# and runs each for a bounded time: the two listing parsers (the compilers),
# the field reader, the viewer (area list, compiled listing and keys), the
# key decoder, the full data reader, rukarea's text formats, rukscan's
# description text and rukexport's formats.
#
#   compilers/fuzz/run.sh [SECONDS] [BUILD_DIR]
#
# SECONDS per target (default 30); BUILD_DIR defaults to build/fuzz under the
# source tree. Every library is instrumented for coverage and built with
# AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero when a
# target finds a crash, a sanitizer report or a failed check (the input is
# left in BUILD_DIR/findings). Each target's output is kept in
# BUILD_DIR/logs; with FUZZ_RESULTS set to a file, one line per target
# ("fuzz NAME: passed" or "failed") is added to it.
set -eu
seconds=${1:-30}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${2:-$root/build/fuzz}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DRUK_FUZZ=ON -DRUK_BUILD_TESTS=OFF >/dev/null
targets="wildcat_fuzz pcboard_fuzz field_reader_fuzz viewer_fuzz key_decoder_fuzz full_data_fuzz rukarea_fuzz rukscan_fuzz rukexport_fuzz"
# shellcheck disable=SC2086
cmake --build "$build" --target $targets

# Each run writes its files in a scratch directory: a memory file system,
# where there is one, keeps that from being the slow part.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=/dev/shm
  export TMPDIR
fi

mkdir -p "$build/findings"
status=0
for target in $targets; do
  binary=$(find "$build" -type f -name "$target" | head -n 1)
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  case $target in
    field_reader_fuzz)
      # Seeds: the real listings the tests use, as they are.
      for seed in "$root"/tests/compilers/fixtures/*.txt; do
        head -c 4096 "$seed" >"$corpus/seed-$(basename "$seed")"
      done
      ;;
    wildcat_fuzz | pcboard_fuzz)
      # Seeds: the samples and the real listings the tests use, behind an
      # options byte of 0x03 (/L /A for rukms, skip_lines 2 for rukdor).
      for seed in "$root"/samples/*.LST "$root"/tests/compilers/fixtures/*.txt; do
        [ -f "$seed" ] || continue
        { printf '\003'; head -c 4096 "$seed"; } >"$corpus/seed-$(basename "$seed")"
      done
      ;;
    viewer_fuzz)
      # Two areas (88 bytes: 22 steps of 4), one record of area 1 (80
      # bytes: 5 steps of 16), then Enter, Down, F1 "a" Enter, F3, F5, F7,
      # End, Esc, Down, Enter, Esc.
      {
        printf '\026\005'
        printf '%-42s\000\000%-42s\002\000' Games Utilities
        printf '%-12s%-5s%-8s%-53s\001\000' GAMES.ZIP '  12' 'Mar 93' 'Arcade game'
        printf '\360\364\371a\360\372\373\374\370\361\364\360\361'
      } >"$corpus/seed-two-areas"
      ;;
    rukarea_fuzz)
      # An export text under UTF-8, and an area list of two records with a
      # code page 437 name.
      { printf '\000'; printf '1\t5\tGames\n2\t\t\n3\t0\tT\303\251l\303\251 \\\\ \\x00\n'; } \
        >"$corpus/seed-export"
      { printf '\002'; printf '%-42s\005\000T\202l\202%-38s\000\000' Games ''; } \
        >"$corpus/seed-list"
      ;;
    rukscan_fuzz)
      # A FILE_ID.DIZ with colours and code page 437, a DESCRIPT.ION with a
      # quoted name and the several-line form, a FILES.BBS, a listing.
      printf '\000\033[1;33mSTAR\033[0m RACER\r\n\202lan \311\315\273\r\n\032SAUCE' >"$corpus/seed-diz"
      printf '\001"Long name.txt" First\\nSecond\004\302\r\nA.ZIP Game\r\n  more\r\n' \
        >"$corpus/seed-descript-ion"
      printf '\002ASTRO.ZIP  Astronomy\r\n      | star charts\r\n\r\nB.ZIP\tFonts\n' >"$corpus/seed-files-bbs"
      { printf '\003  Header\r\n'; head -c 2048 "$root/samples/NEWUPLDS.LST"; } >"$corpus/seed-listing"
      ;;
    rukexport_fuzz)
      # An area name (42 bytes), then an entry with a continuation record
      # holding hostile text, and a filler record.
      {
        printf '%-42s' '<b>Games</b> & "co"'
        printf '%-12s%-5s%-8s%-53b\001\000' GAMES.ZIP '  12' 'Mar 93' 'Arcade <script> \0311\0315\0273'
        printf '%-12s%-5s%-8s%-53b\000\000' '' '' 'Mar 93' '"quoted", \015\012 and \\\\n'
        printf '\250%-11s\250%-4s\250%-7s\250%-52s\000\000' '' '' '' ''
      } >"$corpus/seed-area"
      printf 'Utilities' >"$corpus/seed-no-records"
      ;;
    full_data_fuzz)
      # Three records, then their three entries of 24 bytes: sizes of 1, 2
      # and 3 bytes, no dates, the first with an extra (an mtime of 0 and
      # a name from the listing, "LONGNAME.TEXT").
      {
        printf '\003'
        printf '\001\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000'
        printf '\002\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\377\377\377\377'
        printf '\003\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\377\377\377\377'
        printf '\000\000\000\000\000\000\000\000\001\015LONGNAME.TEXT'
      } >"$corpus/seed-three"
      ;;
    key_decoder_fuzz)
      # UTF-8 terminal keys: Up, F5, an Esc alone, a two-byte character.
      printf '\001\000\033\000[\000A\000\033\000[\0001\0005\000~\120\033\000\303\000\251' \
        >"$corpus/seed-keys"
      ;;
  esac
  # libFuzzer's own output (its progress and its closing dictionary dump)
  # goes to a log; only a failure's tail of it is shown.
  log="$build/logs/$target.log"
  mkdir -p "$build/logs"
  if "$binary" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
      -artifact_prefix="$build/findings/$target-" "$corpus" >"$log" 2>&1; then
    result=passed
  else
    result=failed
    status=1
    tail -n 60 "$log"
  fi
  echo "== $target for ${seconds}s: $result; $(grep '^Done ' "$log" | tail -n 1)"
  if [ -n "${FUZZ_RESULTS:-}" ]; then echo "fuzz $target: $result" >>"$FUZZ_RESULTS"; fi
done
exit $status

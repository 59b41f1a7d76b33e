#!/bin/sh
# Builds the compilers' libFuzzer targets with clang in a build directory of
# their own and runs each for a bounded time.
#
#   compilers/fuzz/run.sh [SECONDS] [BUILD_DIR]
#
# SECONDS per target (default 30); BUILD_DIR defaults to build/fuzz under the
# source tree. Every library is instrumented for coverage and built with
# AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero when a
# target finds a crash, a sanitizer report or a failed check (the input is
# left in BUILD_DIR/findings).
set -eu
seconds=${1:-30}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${2:-$root/build/fuzz}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DRUK_FUZZ=ON -DRUK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target wildcat_fuzz pcboard_fuzz

# Each run writes its files in a scratch directory: a memory file system,
# where there is one, keeps that from being the slow part.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=/dev/shm
  export TMPDIR
fi

mkdir -p "$build/findings"
status=0
for target in wildcat_fuzz pcboard_fuzz; do
  binary=$(find "$build" -type f -name "$target" | head -n 1)
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  # Seeds: the samples and the real listings the tests use, behind an
  # options byte of 0x03 (/L /A for rukms, skip_lines 2 for rukdor).
  for seed in "$root"/samples/*.LST "$root"/tests/compilers/fixtures/*.txt; do
    [ -f "$seed" ] || continue
    { printf '\003'; head -c 4096 "$seed"; } >"$corpus/seed-$(basename "$seed")"
  done
  echo "== $target for ${seconds}s"
  if ! "$binary" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
      -artifact_prefix="$build/findings/$target-" "$corpus"; then
    status=1
  fi
done
exit $status

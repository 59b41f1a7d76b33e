#!/bin/sh
# Compiles the sample listings into a scratch directory, as a sysop would:
#
#   samples/demo.sh SCRATCH_DIR [BIN_DIR]
#
# BIN_DIR holds rukms and rukdor (a build directory, where they stand in
# wildcat/ and pcboard/, or any directory holding both); without it, the
# environment setting RUK_BIN is used, then the PATH.
#
# 1. rukms MASTER.LST 1 /L /A: the Wildcat! master listing's markers start
#    areas 1 to 4 and name them in Arealist.Dat. Its last marker,
#    "New Uploads (PCBoard list)", has no entries in the master listing:
#    it names area 4 and leaves Dir4a empty.
# 2. rukdor NEWUPLDS.LST 4: the PCBoard listing becomes area 4, under the
#    name the master listing gave it.
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 SCRATCH_DIR [BIN_DIR]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
scratch=$1
bin=${2:-${RUK_BIN:-}}

find_program() {
  if [ -n "$bin" ]; then
    for candidate in "$bin/$1" "$bin/$2/$1"; do
      if [ -x "$candidate" ]; then
        (cd "$(dirname "$candidate")" && printf '%s/%s\n' "$(pwd)" "$1")
        return
      fi
    done
    echo "$0: no $1 in $bin" >&2
    exit 2
  fi
  command -v "$1" || { echo "$0: $1 not found (give BIN_DIR)" >&2; exit 2; }
}
rukms=$(find_program rukms wildcat)
rukdor=$(find_program rukdor pcboard)

mkdir -p "$scratch"
cp "$here/MASTER.LST" "$here/NEWUPLDS.LST" "$scratch/"
cd "$scratch"
"$rukms" MASTER.LST 1 /L /A
"$rukdor" NEWUPLDS.LST 4

echo
echo "Compiled in $(pwd):"
for n in 1 2 3 4; do
  size=$(wc -c <"Dir${n}a")
  echo "  Dir${n}a: $((size / 80)) records"
done
echo "  Arealist.Dat: $(($(wc -c <Arealist.Dat) / 44)) areas"

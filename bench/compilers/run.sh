#!/bin/sh
# The compilers' benchmark: bench/compilers/run.sh DIR [LINES]
# DIR is a build directory (rukms in DIR/wildcat, rukdor in DIR/pcboard) or
# one directory holding both programs (such as an install's bin).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/bench.py" "$@"

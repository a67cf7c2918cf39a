#!/usr/bin/env bash
# The SHA-256 of every file a run leaves in the destination folder and in the
# reference folder of a boring laid out by make_boring.py, one "sum  path" line
# each, paths relative to drive D:, sorted.
#   bench/sums.sh ROOT
set -euo pipefail
cd "$1/d"
find DATA PATDAT -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum

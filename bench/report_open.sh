#!/usr/bin/env bash
# How long headless Chromium takes to open (read and lay out) the HTML report
# of a batch of 1,000 borings (or the count given), three openings, after the
# checks of its overview.
#   bench/report_open.sh [BORINGS] [CONVERTER]   (default 1000, build/mobu-convert)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
exec "$repo/tests/whole_run/check_batch_report_html.sh" "${2:-$repo/build/mobu-convert}" "${1:-1000}"

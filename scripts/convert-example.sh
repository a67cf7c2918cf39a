#!/usr/bin/env bash
# Converts the sample boring of examples/ with the headless converter: installs
# what is missing, builds everything, lays the sample out as drives C: and D:
# under build/example/, converts D:\GANBAN into D:\DATA\SITE1\B-1 and lists the
# files written.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh >/dev/null

source scripts/example-drives.sh
root=$PWD/build/example
example_drives "$root"
echo "== mobu-convert --yes D:\\GANBAN D:\\DATA\\SITE1\\B-1   (D: is $root/d)"
status=0
MOBU_ROOT=$root build/mobu-convert --yes 'D:\GANBAN' 'D:\DATA\SITE1\B-1' || status=$?
echo "== exit status $status; files written in D:\\DATA\\SITE1\\B-1:"
(cd "$root/d/DATA/SITE1/B-1" && ls -l --time-style=+ | tail -n +2)
exit $status

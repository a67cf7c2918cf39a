# Sourced by the whole-run checks: lays out the sample boring of examples/ as
# drives in a scratch folder and defines `run`, which runs the headless
# converter on them, natively or under Wine.
#   example_converter native build/mobu-convert
#   example_converter wine   build-win64/mobu-convert.exe
# Sets scratch (removed on exit) and d (the host folder of drive D:).
example_converter() {
  local mode=$1 repo
  converter=$2
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  source "$repo/scripts/example-drives.sh"
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  example_drives "$scratch/root"
  d=$scratch/root/d
  if [ "$mode" = wine ]; then
    source "$repo/scripts/wine-env.sh"
    wine_prefix_ready
    system32=$WINEPREFIX/drive_c/windows/system32
    cp "$scratch/root/c/WINDOWS/SYSTEM32/"* "$system32/"
    ln -sfn "$d" "$WINEPREFIX/dosdevices/d:"
    trap 'rm -f "$system32/Patdat32.ini" "$system32/Patdat.ini" "$WINEPREFIX/dosdevices/d:"; rm -rf "$scratch"' EXIT
    run() { "$repo/scripts/wine-run" "$converter" "$@"; }
  else
    run() { MOBU_ROOT=$scratch/root "$converter" "$@"; }
  fi
}

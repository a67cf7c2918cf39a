# Sourced by the whole-run checks: lays out the sample boring of examples/ as
# drives in a scratch folder and defines `run`, which runs the headless
# converter on them, natively or under Wine.
#   example_converter native build/mobu-convert
#   example_converter wine   build-win64/mobu-convert.exe
#   example_converter readonly build/mobu-convert   (as an unprivileged user to
#     whom the source folder and the system directory are read-only; exits
#     with 77 when not root, as it cannot switch user then)
# Sets scratch (removed on exit) and d (the host folder of drive D:), and
# defines `host_path`, which gives a host file's path as the converter takes it,
# and `as_text`, which gives what the converter printed as UTF-8 (under Wine
# it prints in the console's code page, 932), and `first_differences`, which
# shows the first lines by which two files differ.
example_converter() {
  local mode=$1 repo
  converter=$2
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  source "$repo/scripts/example-drives.sh"
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  example_drives "$scratch/root"
  d=$scratch/root/d
  host_path() { echo "$1"; }
  as_text() { cat; }
  # Reads diff's whole output before cutting it short: under pipefail a
  # reader that stops early can kill the writer and fail the check at random.
  first_differences() { local all; all=$(diff "$1" "$2" || true); sed -n 1,10p <<<"$all"; }
  if [ "$mode" = wine ]; then
    as_text() { iconv -f CP932 -t UTF-8; }
    source "$repo/scripts/wine-env.sh"
    wine_prefix_ready
    system32=$WINEPREFIX/drive_c/windows/system32
    cp "$scratch/root/c/WINDOWS/SYSTEM32/"* "$system32/"
    ln -sfn "$d" "$WINEPREFIX/dosdevices/d:"
    trap 'rm -f "$system32/Patdat32.ini" "$system32/Patdat.ini" "$WINEPREFIX/dosdevices/d:"; rm -rf "$scratch"' EXIT
    run() { "$repo/scripts/wine-run" "$converter" "$@"; }
    host_path() { winepath -w "$1" 2>/dev/null; }
  elif [ "$mode" = readonly ]; then
    [ "$(id -u)" -eq 0 ] || { echo "needs root to run the converter as another user"; exit 77; }
    nobody=65534
    chmod 755 "$scratch"
    # The user owns D: and the reference folder; the source folder, the
    # system directory and the program's folder stay root's.
    chown "$nobody:$nobody" "$d"
    chown -R "$nobody:$nobody" "$d/PATDAT"
    run() { setpriv --reuid=$nobody --regid=$nobody --clear-groups env MOBU_ROOT="$scratch/root" "$converter" "$@"; }
  else
    run() { MOBU_ROOT=$scratch/root "$converter" "$@"; }
  fi
}

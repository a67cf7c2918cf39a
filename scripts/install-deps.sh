#!/usr/bin/env bash
# Installs what the builds and tests need on a fresh Debian machine; quick when all is there.
#   install-deps.sh          everything: the three builds, the sanitizers, fuzzing, Wine and the window test
#   install-deps.sh native   only what the native build in build/ needs (scripts/convert-example.sh)
#   install-deps.sh win32    only what the 32-bit Windows build and its package need (scripts/package.sh)
set -euo pipefail

native=(cmake ninja-build g++ libgtest-dev libgmock-dev python3 libcli11-dev nlohmann-json3-dev libxml2-dev)
windows=(mingw-w64 googletest)
rest=(libbenchmark-dev clang libclang-rt-14-dev chromium gdal-bin
      wine wine64 xvfb xauth xdotool imagemagick fonts-ipafont-gothic fonts-wine locales)
case ${1:-all} in
  native) packages=("${native[@]}") ;;
  win32) packages=("${native[@]}" "${windows[@]}") ;;
  all) packages=("${native[@]}" "${windows[@]}" "${rest[@]}") ;;
  *) echo "usage: $0 [native|win32|all]" >&2; exit 64 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ $status == *'install ok installed'* ]] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages (run as root to install): ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Wine needs a Japanese locale to create Japanese file names and draw Japanese
# captions; the native programs and the Windows build do not.
[ "${1:-all}" = all ] || exit 0
locales=$(locale -a 2>/dev/null || true)
if ! grep -qi '^ja_JP\.utf-\?8$' <<<"$locales"; then
  if [ "$(id -u)" -eq 0 ]; then
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
  else
    echo "the ja_JP.UTF-8 locale is missing (run as root to generate it)" >&2
    exit 1
  fi
fi

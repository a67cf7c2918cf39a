#!/usr/bin/env bash
# Checks that every Windows program is an image of its build's machine type
# (objdump calls PE images "pei-") and imports nothing but Windows' own DLLs
# (the C++ runtime is linked in).
set -euo pipefail
cd "$(dirname "$0")/.."

allowed='^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|advapi32|ole32|oleaut32|shlwapi|uxtheme|msvcrt|ws2_32|version|imm32|api-ms-win-[a-z0-9-]+)\.dll$'
status=0
for dir in "$@"; do
  case $dir in
    *win32) objdump=i686-w64-mingw32-objdump; want='pei-i386' ;;
    *) objdump=x86_64-w64-mingw32-objdump; want='pei-x86-64' ;;
  esac
  for exe in "$dir"/*.exe; do
    [ -e "$exe" ] || continue
    format=$($objdump -f "$exe" | sed -n 's/.*file format //p')
    if [ "$format" != "$want" ]; then
      echo "$exe: file format $format, expected $want"; status=1
    fi
    while read -r dll; do
      if ! [[ ${dll,,} =~ $allowed ]]; then
        echo "$exe imports $dll, which is not part of Windows"; status=1
      fi
    done < <($objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
  done
done
[ $status -eq 0 ] && echo "== Windows programs import only Windows DLLs"
exit $status

#!/usr/bin/env bash
# Checks what scripts/convert-example.sh shows while it builds, without
# building: a copy of it runs beside stand-ins for the two scripts it calls.
# The stand-in build notes in the same output file that it has started, prints
# CMake's step 0, a rerun of CMake and 25 numbered steps as Ninja does, and
# fails. Expected: the line saying that a first build takes minutes comes
# before the build starts; then a progress line at each tenth of each count
# of steps, not one a step; on failure the build's own output, whole and in
# order, on standard error, and exit status 1.
#   check_convert_example.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir "$scratch/scripts"
cp "$repo/scripts/convert-example.sh" "$scratch/scripts/"
{
  echo "== building build (mobu-convert)"
  echo "[0/2] Re-checking globbed directories..."
  echo "[1/1] Re-running CMake..."
  for step in $(seq 1 25); do echo "[$step/25] Building CXX object CMakeFiles/step$step.o"; done
  echo "FAILED: CMakeFiles/step25.o"
  echo "ninja: build stopped: subcommand failed."
} >"$scratch/build-output"
printf '#!/usr/bin/env bash\n' >"$scratch/scripts/install-deps.sh"
cat >"$scratch/scripts/build.sh" <<'SH'
#!/usr/bin/env bash
echo "(the build starts)" >>"$MARKS"
cat "$BUILD_OUTPUT"
exit 1
SH
chmod +x "$scratch/scripts/"*.sh

status=0
MARKS=$scratch/out BUILD_OUTPUT=$scratch/build-output \
  "$scratch/scripts/convert-example.sh" >>"$scratch/out" 2>"$scratch/err" || status=$?

cat >"$scratch/expected" <<'TEXT'
== mobu-convert をビルドしています（build/）。はじめてのときは数分かかります。
(the build starts)
   ビルド 1/1
   ビルド 1/25
   ビルド 3/25
   ビルド 5/25
   ビルド 8/25
   ビルド 10/25
   ビルド 13/25
   ビルド 15/25
   ビルド 18/25
   ビルド 20/25
   ビルド 23/25
   ビルド 25/25
TEXT
failures=0
if ! diff -u "$scratch/expected" "$scratch/out"; then
  echo "convert-example.sh: standard output while building differs (above)"; failures=1
fi
if ! diff -u "$scratch/build-output" "$scratch/err"; then
  echo "convert-example.sh: standard error after a failed build is not the build's output (above)"; failures=1
fi
if [ "$status" -ne 1 ]; then
  echo "convert-example.sh: exit status $status after a failed build, expected 1"; failures=1
fi
[ "$failures" -eq 0 ] || exit 1
echo "convert-example.sh says that it builds, shows its progress and the output of a failed build"

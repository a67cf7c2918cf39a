# Sourced: lays out the sample boring of examples/ as drives under a root
# folder ($1): C: holds the Windows system directory with the settings files,
# D: the source folder GANBAN and the reference folder PATDAT.
example_drives() {
  local root=$1 examples
  examples=$(cd "$(dirname "${BASH_SOURCE[0]}")/../examples" && pwd)
  rm -rf "$root"
  mkdir -p "$root/c/WINDOWS/SYSTEM32" "$root/d"
  cp "$examples"/SYSTEM32/* "$root/c/WINDOWS/SYSTEM32/"
  cp -r "$examples/GANBAN" "$examples/PATDAT" "$root/d/"
}

# Sourced: lays out drives under a root folder ($1) for runs that extend the
# reference tables: C: with the settings files, D:\PATDAT, and for run r of
# $2 a source folder D:\R<r>\GANBAN whose $3 soil layers each have a soil name
# no list holds yet (s<r>n<i>, coded in its own G10A.TXT) and whose title
# names one new entry of L2.txt (title<r>). The names go to $1/soils and
# $1/titles, one a line.
table_boring() {
  local root=$1 runs=$2 names=$3 r i line src
  rm -rf "$root"
  mkdir -p "$root/c/WINDOWS/SYSTEM32" "$root/d/PATDAT"
  printf '[PATDAT]\r\nD:\\PATDAT\\\r\n' >"$root/c/WINDOWS/SYSTEM32/Patdat32.ini"
  printf '[PATDAT]\r\n\r\n' >"$root/c/WINDOWS/SYSTEM32/Patdat.ini"
  printf '1,sand,,,0,0\r\n' >"$root/d/PATDAT/KONNYU.TXT"
  printf '0001,top,    ,    ,    ,0000\r\n' >"$root/d/PATDAT/KISHITU.TXT"
  printf '4001,kept,    ,    ,    ,0000\r\n' >"$root/d/PATDAT/XKISHITU.TXT"
  printf '1,first\r\n' >"$root/d/PATDAT/L2.txt"
  : >"$root/soils"
  : >"$root/titles"
  for r in $(seq 1 "$runs"); do
    src=$root/d/R$r/GANBAN
    mkdir -p "$src"
    for i in $(seq 1 "$names"); do
      printf '%d,x,s%dn%d,x\r\n' $((1000 + i)) "$r" "$i" >>"$src/G10A.TXT"
      printf '%d,%d.0,%d,\r\n' "$i" "$i" $((1000 + i)) >>"$src/G10.TXT"
      echo "s${r}n$i" >>"$root/soils"
    done
    for line in $(seq 1 28); do
      if [ "$line" = 26 ]; then printf 'title%d\r\n' "$r"; else printf '\r\n'; fi
    done >"$src/TITL1.TXT"
    echo "title$r" >>"$root/titles"
  done
}

#!/usr/bin/env bash
# Checks a flight trace written by `sortie run --trace`. Prints the figures it checked; exits 1 when they fail.
#   trace_check.sh hold FILE REF FROM TOL_ALT TOL_SPEED
#       every row from time FROM on stays within TOL_ALT m of the altitude and TOL_SPEED m/s of the speed of the
#       first row at or after time REF (REF <= FROM)
#   trace_check.sh least FILE COLUMN VALUE FROM
#       every row from time FROM on has COLUMN (by its header name) at VALUE or more
set -euo pipefail
mode=$1
file=$2
[ -s "$file" ] || { echo "no trace in $file"; exit 1; }
case "$mode" in
  hold)
    awk -F, -v ref="$3" -v from="$4" -v tolAlt="$5" -v tolSpeed="$6" '
      NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
      $1 + 0 < ref + 0 { next }
      !seen++ { alt = $col["altitude_m"]; speed = $col["speed_ms"] }
      $1 + 0 < from + 0 { next }
      { n++; da = $col["altitude_m"] - alt; ds = $col["speed_ms"] - speed
        if (da < 0) da = -da; if (ds < 0) ds = -ds
        if (da > worstAlt) worstAlt = da; if (ds > worstSpeed) worstSpeed = ds; last = $1 }
      END {
        printf "rows %d from %s to %s s against %s s: holding %.1f m and %.1f m/s, worst %.2f m and %.2f m/s\n", n, from, last, ref, alt, speed, worstAlt, worstSpeed
        exit !(n > 0 && worstAlt <= tolAlt && worstSpeed <= tolSpeed)
      }' "$file"
    ;;
  least)
    awk -F, -v name="$3" -v least="$4" -v from="$5" '
      NR == 1 { for (i = 1; i <= NF; i++) if ($i == name) c = i; if (!c) { print "no column " name; exit 2 } next }
      $1 + 0 < from + 0 { next }
      { n++; if (lowest == "" || $c + 0 < lowest) lowest = $c + 0 }
      END { printf "rows %d from %s s: lowest %s %s\n", n, from, name, lowest; exit !(n > 0 && lowest >= least) }' "$file"
    ;;
  *)
    echo "unknown check $mode"; exit 2 ;;
esac

#!/usr/bin/env bash
# How far the aircraft of a flight trace moves between two times: exits 1 unless it stays within LIMIT metres.
#   trace_moved.sh FILE FROM TO LIMIT
set -euo pipefail
file=$1
[ -s "$file" ] || { echo "no trace in $file"; exit 1; }
awk -F, -v from="$2" -v to="$3" -v limit="$4" '
  NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
  $1 + 0 < from + 0 || $1 + 0 > to + 0 { next }
  !seen++ { x0 = $col["x_m"]; y0 = $col["y_m"]; z0 = $col["z_m"] }
  { n++; dx = $col["x_m"] - x0; dy = $col["y_m"] - y0; dz = $col["z_m"] - z0
    d = sqrt(dx * dx + dy * dy + dz * dz); if (d > worst) worst = d; thrust = $col["thrust_N"] }
  END {
    printf "rows %d from %s to %s s: moved at most %.3f m, thrust at the end %.0f N\n", n, from, to, worst, thrust
    exit !(n > 0 && worst <= limit)
  }' "$file"

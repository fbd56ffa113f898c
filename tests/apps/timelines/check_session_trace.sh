#!/usr/bin/env bash
# Runs `sortie run --training Dogfight` from an input timeline and checks what its flight trace shows.
#   check_session_trace.sh SORTIE CONTENT DATA_DIR TIMELINE views|vr
# views: the view button's taps go tail -> fly-by -> cockpit -> tail -> fly-by -> cockpit (views 1 -1 0 1 -1 0),
#        the pinch leaves the field of view at 45 degrees (43 to 45.5), and the switch label's tap stops the engine
#        (thrust at the end under a fifth of its value just before the tap at 32 s).
# vr:    the headset keeps the cockpit view (0) until the ejection handles are pulled at 30.5 s, the right hand's
#        stick banks the aircraft past 20 degrees, and the ejection is credited.
set -u
sortie=$1 content=$2 data=$3 timeline=$4 story=$5
trace=$(mktemp)
log=$(mktemp)
trap 'rm -f "$trace" "$log"' EXIT
extra=()
seconds=42
if [ "$story" = vr ]; then
  extra=(--vr)
  seconds=32
fi
if ! "$sortie" run --training Dogfight "${extra[@]}" --input "$timeline" --trace "$trace" --seconds "$seconds" \
     --content "$content" --data-dir "$data" >"$log" 2>&1; then
  cat "$log"
  echo "FAIL: the run did not end well"
  exit 1
fi
cat "$log"
# Columns by their header names, so columns added elsewhere in the row do not move the checks.
column() { head -1 "$trace" | tr ',' '\n' | grep -nx "$1" | cut -d: -f1; }
t=$(column time_s) bank=$(column bank_deg) thrust=$(column thrust_N) view=$(column view) fov=$(column fov_deg)
if [ -z "$t" ] || [ -z "$bank" ] || [ -z "$thrust" ] || [ -z "$view" ] || [ -z "$fov" ]; then
  echo "FAIL: the trace lacks a column: $(head -1 "$trace")"
  exit 1
fi
case "$story" in
  views)
    awk -F, -v t="$t" -v thrust="$thrust" -v view="$view" -v fov="$fov" 'NR > 1 {
        if ($view != last) { views = views " " $view; last = $view }
        if (min == "" || $fov < min) min = $fov
        if ($t >= 31.85 && $t <= 31.95) before = $thrust
        end = $thrust
      }
      END {
        printf "views:%s; smallest field of view %s; thrust %s N before the tap, %s N at the end\n", views, min, before, end
        ok = index(views, " 1 -1 0 1 -1 0") > 0 && min >= 43 && min <= 45.5 && before > 10000 && end < 0.2 * before
        exit ok ? 0 : 1
      }' "$trace" || { echo "FAIL"; exit 1; }
    ;;
  vr)
    grep -q "EJECT 1" "$log" || { echo "FAIL: no ejection credited"; exit 1; }
    awk -F, -v t="$t" -v bank="$bank" -v view="$view" 'NR > 1 {
        if ($view != 0 && $t < 30.5) other = 1
        if ($bank > most) most = $bank
      }
      END {
        printf "largest bank %s degrees; a view other than the cockpit: %s\n", most, other ? "yes" : "no"
        exit (!other && most > 20) ? 0 : 1
      }' "$trace" || { echo "FAIL"; exit 1; }
    ;;
  *) echo "unknown story $story"; exit 2 ;;
esac
echo "OK"

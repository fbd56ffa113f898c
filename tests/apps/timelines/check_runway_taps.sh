#!/usr/bin/env bash
# The runway take-off training flown from the panel's buttons (F16C_runway_taps_eject.json), run once and then
# checked claim by claim from its log and flight trace.
#   check_runway_taps.sh run SORTIE CONTENT DATA_DIR TIMELINE   flies it: DATA_DIR/log.txt and DATA_DIR/trace.csv
#   check_runway_taps.sh brake|systems|gear_limit|eject DATA_DIR TRACE_CHECK TRACE_MOVED
set -u
mode=$1
if [ "$mode" = run ]; then
  sortie=$2 content=$3 data=$4 timeline=$5
  mkdir -p "$data"
  rm -f "$data/log.txt" "$data/trace.csv"
  "$sortie" run --training RunwayTakeoff --input "$timeline" --seconds 260 --trace "$data/trace.csv" \
    --content "$content" --data-dir "$data" >"$data/log.txt" 2>&1
  status=$?
  grep -v '^progress' "$data/log.txt"
  exit $status
fi
data=$2 trace_check=$3 trace_moved=$4
log=$data/log.txt trace=$data/trace.csv
[ -s "$log" ] && [ -s "$trace" ] || { echo "FAIL: no log or trace in $data (the run failed)"; exit 1; }
fail() { echo "FAIL: $*"; exit 1; }
# The time of the first log line holding TEXT, or nothing.
at() { grep -F -- "$1" "$log" | head -1 | sed -n 's/^\[\([0-9.]*\)\].*/\1/p'; }
# A status line shown between FROM and TO seconds.
said() {
  local t
  t=$(at "status line: $1")
  [ -n "$t" ] || fail "no status line \"$1\""
  awk -v t="$t" -v from="$2" -v to="$3" 'BEGIN { exit !(t >= from && t <= to) }' ||
    fail "\"$1\" at $t s, not between $2 and $3 s"
  echo "\"$1\" at $t s"
}
case "$mode" in
  brake)
    # Military power from 8 s against the parking brake: still; the tap at 18 s lets it roll.
    "$trace_check" within "$trace" thrust_N 50000 1e9 14 18 || fail "no military thrust"
    "$trace_moved" "$trace" 9 18 0.5 || fail "it crept on the brake"
    said "Wheel Brakes OFF" 18 18.1
    "$trace_check" within "$trace" speed_ms 10 1000 21 34 || fail "it did not roll after the tap"
    ;;
  systems)
    said "Airbrake ON" 19 19.1
    "$trace_check" within "$trace" airbrake 0.95 1 21 22.5 || fail "the airbrake did not go out"
    said "Airbrake OFF" 23 23.1
    "$trace_check" within "$trace" airbrake 0 0.01 25.5 69 || fail "the airbrake did not come in"
    "$trace_check" within "$trace" gear 0 0 1 39.9 || fail "the gear was not down before the tap"
    said "Gear UP" 40 40.1
    "$trace_check" within "$trace" gear 0.99 1 45 69 || fail "the gear did not go up"
    # With the gear up the flight computer leaves the flaps in; the buttons move them a notch out and back.
    said "Flaps DOWN" 46 46.1
    "$trace_check" within "$trace" flaps 0.8 1 49 50 || fail "the flaps did not go down"
    said "Flaps UP" 50 50.1
    "$trace_check" within "$trace" flaps 0 0.01 54 69 || fail "the flaps did not come up"
    ;;
  gear_limit)
    "$trace_check" within "$trace" ias_kts 300 1000 59.5 60.5 || fail "not above 300 kt at the tap"
    said "Above landing gear speed." 60 60.1
    "$trace_check" within "$trace" gear 0.99 1 60 69 || fail "the gear moved"
    [ "$(grep -c 'status line: Above landing gear speed.' "$log")" -eq 1 ] || fail "refused more than once"
    ;;
  eject)
    for line in "ChatPilotSpeak: EJECT" "ejecting" "ejected pilot: seat away" "ejected pilot: chute open" \
                "ejected pilot: landed under the chute"; do
      [ -n "$(at "$line")" ] || fail "no \"$line\""
    done
    fired=$(at ejecting) away=$(at "seat away") chute=$(at "chute open") landed=$(at "landed under")
    echo "fired at $fired s, seat away at $away s, chute at $chute s, landed at $landed s"
    awk -v f="$fired" -v a="$away" -v c="$chute" -v l="$landed" \
      'BEGIN { exit !(f >= 70 && f < 70.1 && a > f && a - f < 1.1 && c - a > 0.49 && c - a < 0.53 && l > c) }' ||
      fail "the steps are out of order or time"
    grep -q "seat away at 1[45][0-9][0-9] m above sea level" "$log" || fail "not ejected near 1 500 m"
    grep -qx "player credits: EJECT 1" "$log" || fail "the summary does not credit one ejection"
    grep -q "log: [0-9]* info, 0 warnings, 0 errors" "$log" || fail "warnings or errors in the log"
    if grep -q "has no receiver" "$log"; then fail "a message went without its receiver"; fi
    ;;
  *) echo "unknown check $mode"; exit 2 ;;
esac
echo "OK"

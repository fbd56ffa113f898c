#!/usr/bin/env bash
# `sortie run --connect` processes play one instant-combat battle, with its AI groups, on a `sortie serve` room
# server at --speed 10: the first creates the room and the next start once the server logs it open, one after the
# other. Every process still in the battle must end well, print the same winner and kill notices, and have seen
# the others' aircraft.
#   multiplayer_battle.sh SORTIE CONTENT WORKDIR [CLIENTS] [KILL_MASTER_AT]
# CLIENTS defaults to 2. With KILL_MASTER_AT (seconds of game time after the room opened) the first process, the
# room's master, is killed then: the server must hand the role on within its 10 s time-out (and a little slack for
# a loaded machine), and the others play on to one winner.
set -u
sortie=$1 content=$2 work=$3 clients=${4:-2} kill_at=${5:-}
speed=10
rm -rf "$work" && mkdir -p "$work"
cd "$work" || exit 1
"$sortie" serve --port 0 --speed $speed --until-empty >serve.log 2>&1 &
server=$!
pids=()
trap 'kill $server "${pids[@]}" $(cat ./*.pid 2>/dev/null) 2>/dev/null' EXIT
wait_for() {  # pattern file seconds
  for _ in $(seq $(($3 * 10))); do grep -q "$1" "$2" 2>/dev/null && return 0; sleep 0.1; done
  echo "timed out waiting for '$1' in $2"; cat "$2"; return 1
}
wait_for "listening on" serve.log 10 || exit 1
port=$(grep -o 'listening on [0-9.]*:[0-9]*' serve.log | head -1 | sed 's/.*://')
run() {  # name seed
  "$sortie" run --connect "127.0.0.1:$port" --speed $speed --frame-rate 20 --seed "$2" --content "$content" \
    --data-dir "$work/$1" >"$1.log" 2>&1 &
  echo $! >"$1.pid"
  wait $! 2>/dev/null
  echo "exit $?" >>"$1.log"
  rm -f "$1.pid"
}
names=()
for i in $(seq "$clients"); do
  name=client$i
  names+=("$name")
  run "$name" "$i" &
  pids+=($!)
  if [ "$i" -eq 1 ]; then
    wait_for "opened" serve.log 30 || exit 1
    opened=$(date +%s.%N)
  else
    wait_for "as actor $i\$" serve.log 30 || exit 1
  fi
done
survivors=("${names[@]}")
status=0
if [ -n "$kill_at" ]; then
  sleep "$(awk -v t="$kill_at" -v s=$speed -v o="$opened" -v n="$(date +%s.%N)" 'BEGIN { d = o + t / s - n; print (d > 0 ? d : 0) }')"
  kill -9 "$(cat client1.pid)"
  wait "${pids[0]}" 2>/dev/null
  killed=$(date +%s.%N)
  echo "killed client1 (the master) at $(awk -v k="$killed" -v o="$opened" -v s=$speed 'BEGIN { printf "%.1f", (k - o) * s }') s of game time"
  wait_for "is master now" serve.log 30 || status=1
  moved=$(date +%s.%N)
  took=$(awk -v a="$killed" -v b="$moved" 'BEGIN { printf "%.1f", b - a }')
  echo "the master role moved $took s after the kill"
  awk -v t="$took" 'BEGIN { exit !(t <= 12.0) }' || { echo "the master role took longer than 12 s to move"; status=1; }
  survivors=("${names[@]:1}")
  pids=("${pids[@]:1}")
fi
wait "${pids[@]}"
for _ in $(seq 100); do kill -0 $server 2>/dev/null || break; sleep 0.1; done
others=$((clients - 1))
for p in "${survivors[@]}"; do
  echo "== $p"; grep -E "winner|kill notices|remote aircraft|AI aircraft|exit|error" "$p.log"
  grep -q "^exit 0" "$p.log" || { echo "$p did not end well"; status=1; }
  seen=$(grep -oE "remote aircraft seen: [0-9]+" "$p.log" | grep -oE "[0-9]+$")
  [ "${seen:-0}" -ge "$others" ] || { echo "$p saw ${seen:-0} other aircraft, not $others"; status=1; }
  grep -qE "AI aircraft: team 1 spawned [1-9]" "$p.log" || { echo "$p saw no AI units"; status=1; }
done
echo "== server"; cat serve.log
logs=()
for p in "${survivors[@]}"; do logs+=("$p.log"); done
winners=$(grep -h "^winner:" "${logs[@]}" | sed 's/ at .*//' | sort -u | wc -l)
for p in "${survivors[@]}"; do
  [ "$(grep -c '^winner:' "$p.log")" -eq 1 ] || { echo "$p has no single winner line"; status=1; }
done
[ "$winners" -eq 1 ] || { echo "the winners differ or are missing"; status=1; }
notices() { sed -n '/^kill notices/,/^room rules\|^chat:\|^battle result/p' "$1" | grep '^  \[' | sed 's/^  \[[^]]*\] //'; }
first=${survivors[0]}
for p in "${survivors[@]:1}"; do
  [ "$(notices "$first.log")" = "$(notices "$p.log")" ] || { echo "the kill notices of $first and $p differ"; status=1; }
done
exit $status

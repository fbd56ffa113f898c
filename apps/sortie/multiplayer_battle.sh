#!/usr/bin/env bash
# Two `sortie run --connect` processes play one instant-combat battle on a `sortie serve` room server at --speed 10:
# the second starts once the server logs the first's room open. Both must end well, print the same winner and
# kill notices, and have seen the other's aircraft. The creator's room keeps AI groups out: their stream to the
# other clients is not built yet, so only the master would see their kills.
set -u
sortie=$1 content=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
cd "$work" || exit 1
"$sortie" serve --port 0 --speed 10 --until-empty >serve.log 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
wait_for() {  # pattern file seconds
  for _ in $(seq $(($3 * 10))); do grep -q "$1" "$2" 2>/dev/null && return 0; sleep 0.1; done
  echo "timed out waiting for '$1' in $2"; cat "$2"; return 1
}
wait_for "listening on" serve.log 10 || exit 1
port=$(grep -o 'listening on [0-9.]*:[0-9]*' serve.log | head -1 | sed 's/.*://')
run() {  # name seed
  "$sortie" run --connect "127.0.0.1:$port" --speed 10 --frame-rate 20 --seed "$2" --content "$content" \
    --rule SPAWN_AI_AIRCRAFT=0 --data-dir "$work/$1" >"$1.log" 2>&1
  echo "exit $?" >>"$1.log"
}
run first 1 &
first=$!
wait_for "opened" serve.log 30 || exit 1
run second 2 &
second=$!
wait $first $second
for _ in $(seq 100); do kill -0 $server 2>/dev/null || break; sleep 0.1; done
status=0
for p in first second; do
  echo "== $p"; grep -E "winner|kill notices|remote aircraft|exit|error" "$p.log"
  grep -q "^exit 0" "$p.log" || { echo "$p did not end well"; status=1; }
  grep -qE "remote aircraft seen: [1-9]" "$p.log" || { echo "$p saw no other aircraft"; status=1; }
done
echo "== server"; cat serve.log
winners=$(grep -h "^winner:" first.log second.log | sed 's/ at .*//' | sort -u | wc -l)
[ "$(grep -c '^winner:' first.log)" -eq 1 ] && [ "$(grep -c '^winner:' second.log)" -eq 1 ] && [ "$winners" -eq 1 ] ||
  { echo "the winners differ or are missing"; status=1; }
notices() { sed -n '/^kill notices/,/^room rules\|^chat:\|^battle result/p' "$1" | grep '^  \[' | sed 's/^  \[[^]]*\] //'; }
[ "$(notices first.log)" = "$(notices second.log)" ] || { echo "the kill notices differ"; status=1; }
exit $status

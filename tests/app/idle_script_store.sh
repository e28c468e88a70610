#!/usr/bin/env bash
# A script that writes a value and then sits idle: the value reaches the disk within about a
# second of wall-clock time though no frame runs, so killing the game right after loses nothing.
# Blank lines get an answer of their own.
set -eu
rubble=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/in"
"$rubble" --headless --data-dir "$dir/data" --script "$dir/in" >"$dir/out" 2>"$dir/err" &
pid=$!
exec 3>"$dir/in"
printf '%s\n\n   \n' '{"cmd":"store_set","key":"Coins","type":"int","value":4321}' >&3
sleep 2.5
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
exec 3>&-

answers=$(wc -l <"$dir/out")
if [ "$answers" -ne 3 ]; then
  echo "expected 3 answers, got $answers:"; cat "$dir/out"; cat "$dir/err"; exit 1
fi
if [ "$(grep -c '"error":"empty line"' "$dir/out")" -ne 2 ]; then
  echo "blank lines were not answered as such:"; cat "$dir/out"; exit 1
fi
got=$(echo '{"cmd":"store_get","key":"Coins"}' | "$rubble" --headless --data-dir "$dir/data" --script - 2>/dev/null)
case "$got" in
  *'"value":4321'*) ;;
  *) echo "the value did not survive the kill: $got"; exit 1 ;;
esac

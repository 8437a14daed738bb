#!/usr/bin/env bash
# tools/playtest never drives a display someone else is using: asked for a busy one it refuses,
# left to choose it takes a free one.
#   PlaytestDisplayTest.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1" build="$2"
work="$(mktemp -d /tmp/kitrace-playtest-test.XXXXXX)"
other_pid=""
cleanup() {
  [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Someone else's server, on whatever number is free.
Xvfb -displayfd 3 -screen 0 320x240x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
other_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
busy=":$(tr -dc '0-9' <"$work/display")"
[ "$busy" != ":" ] || { echo "could not start the other server"; exit 1; }
printf 'wait 0.5\nshot first\n' >"$work/script"

set +e
"$src/tools/playtest" --build "$build" --out "$work/busy" --display "$busy" "$work/script" >"$work/busy.txt" 2>&1
code=$?
set -e
cat "$work/busy.txt"
[ "$code" -eq 2 ] || { echo "FAIL: a busy display $busy gave exit $code, not 2"; exit 1; }
grep -q "already in use" "$work/busy.txt" || { echo "FAIL: the refusal does not say the display is in use"; exit 1; }
[ ! -e "$work/busy/first.png" ] || { echo "FAIL: a shot was taken on the busy display"; exit 1; }

"$src/tools/playtest" --build "$build" --out "$work/free" "$work/script" >"$work/free.txt" 2>&1 ||
  { cat "$work/free.txt"; echo "FAIL: playtest on a free display failed"; exit 1; }
cat "$work/free.txt"
grep -q "^playtest: display $busy\$" "$work/free.txt" && { echo "FAIL: took the busy display $busy"; exit 1; }
[ -s "$work/free/first.png" ] || { echo "FAIL: no shot from the free display"; exit 1; }
echo "ok: refused $busy, ran on a free display"

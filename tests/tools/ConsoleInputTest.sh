#!/usr/bin/env bash
# The debug console takes the mouse and the keyboard in a window with no window manager: on a
# screen larger than the window (so it opens centred and is then moved to the corner), a click
# into the console's command line and typing there run a command.
#   ConsoleInputTest.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1" build="$2"
work="$(mktemp -d /tmp/kitrace-console-test.XXXXXX)"
trap 'rm -rf "$work"' EXIT
[ -n "${KEEP:-}" ] && trap - EXIT
cat >"$work/script" <<'SCRIPT'
waitlog Game scene started
wait 1
key grave
wait 1
tap 270 595                 # the command line at the console's foot
wait 0.5
type VibrationCommandHandler.PlayVibration HeavyImpact
key Return
waitlog Haptics: HeavyImpact
shot console
SCRIPT
"$src/tools/playtest" --build "$build" --data "$work/data" --out "$work/out" --screen 1000x1200 "$work/script" >"$work/run.txt" 2>&1 ||
  { cat "$work/run.txt" "$work/out/kitrace.log"; echo "FAIL: playtest failed"; exit 1; }
cat "$work/run.txt"
if ! grep -q "Haptics: HeavyImpact" "$work/data/kitrace.log"; then
  tail -20 "$work/data/kitrace.log"
  echo "FAIL: the typed command did not run (the click or the typing did not reach the console)"
  exit 1
fi
echo "ok: the typed console command ran"

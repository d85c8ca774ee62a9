#!/usr/bin/env bash
# Runs the monkey (ov_monkey) in a private Xvfb server on the real X11 platform.
#
#   run_monkey.sh <ov_monkey binary> [ov_monkey options]
#
# By hand, longer or again: OV_MONKEY_SEED=<printed seed> OV_MONKEY_ACTIONS=5000 run_monkey.sh ...
# Fails on a non-zero exit (crash, sanitizer report, warning) or a sanitizer report in the output.
set -euo pipefail
monkey="$1"
shift

if [[ "${OV_MONKEY_INNER:-}" != 1 ]]; then
  export OV_MONKEY_INNER=1
  exec xvfb-run -a -s "-screen 0 1400x900x24" bash "$0" "$monkey" "$@"
fi

# As in the smoke test: libxkbcommon-x11 reads X11 atom names that are not null-terminated on
# purpose, which strict_string_checks would report while Qt connects to the display. handle_abort
# prints the stack of a UI thread the hang watchdog aborts.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0:handle_abort=1"
export QT_QPA_PLATFORM=xcb
# The database page writes its demo file to the cache folder: a scratch one for this run.
export XDG_CACHE_HOME=$(mktemp -d)
log=$(mktemp)
trap 'rm -f "$log"; rm -rf "$XDG_CACHE_HOME"' EXIT
status=0
"$monkey" "$@" 2>&1 | tee "$log" || status=$?
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
  echo "run_monkey: sanitizer report above" >&2
  exit 1
fi
exit "$status"

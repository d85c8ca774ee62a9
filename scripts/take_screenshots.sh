#!/usr/bin/env bash
# Takes the README's screenshots of the examples app in a private X server (1400x900), in the
# light and the dark theme (chosen through the app's own settings file, in a scratch folder):
# the home page, the sample frame, the data-table sample and the tree sample with two levels
# open (opened with the keyboard: Right, Down, Right).
#
#   scripts/take_screenshots.sh [examples binary] [output folder, default docs/screenshots]
set -euo pipefail
cd "$(dirname "$0")/.."

app="${1:-}"
if [[ -z "$app" ]]; then
  for candidate in build/release/orvane_data_table_examples/orvane_data_table_examples \
    build/test/orvane_data_table_examples/orvane_data_table_examples; do
    [[ -x "$candidate" ]] && app="$candidate" && break
  done
fi
[[ -x "$app" ]] || { echo "take_screenshots: no examples binary (build it first)" >&2; exit 2; }
app="$(realpath "$app")"
out="$(realpath -m "${2:-docs/screenshots}")"
mkdir -p "$out"

if [[ "${OV_SHOTS_INNER:-}" != 1 ]]; then
  export OV_SHOTS_INNER=1
  exec timeout 600 xvfb-run -a -s "-screen 0 1400x900x24" bash "$0" "$app" "$out"
fi

# shot NAME ROUTE THEME [KEYS...]: starts the app on ROUTE, clicks the grid's first row when keys
# follow, presses them, moves the pointer away and takes the window.
shot() {
  local name="$1" route="$2" theme="$3"
  shift 3
  local scratch
  scratch="$(mktemp -d)"
  mkdir -p "$scratch/orvane_data_table_examples"
  printf '[General]\ntheme=%s\n' "$theme" >"$scratch/orvane_data_table_examples/orvane_data_table_examples.conf"
  XDG_CONFIG_HOME="$scratch" XDG_CACHE_HOME="$scratch" QT_QPA_PLATFORM=xcb \
    ASAN_OPTIONS="detect_leaks=0:strict_string_checks=0" "$app" --route "$route" >"$scratch/app.log" 2>&1 &
  local pid=$!
  local wid
  wid="$(timeout 30 xdotool search --sync --onlyvisible --class orvane_data_table_examples | head -1)"
  sleep 2
  if (($#)); then
    xdotool mousemove --window "$wid" 150 150 click 1
    sleep 0.3
    for key in "$@"; do
      xdotool key --window "$wid" "$key"
      sleep 0.3
    done
  fi
  xdotool mousemove 1399 899
  sleep 1
  import -window "$wid" "$out/$name.png"
  kill -TERM "$pid"
  wait "$pid" || true
  rm -rf "$scratch"
  echo "take_screenshots: $out/$name.png"
}

for theme in light dark; do
  shot "home_$theme" / "$theme"
  shot "todo_$theme" /todo-view "$theme"
  shot "data_table_$theme" /min-sample-data-table-view "$theme"
  shot "tree_$theme" /min-sample-tree "$theme" Right Down Right
done

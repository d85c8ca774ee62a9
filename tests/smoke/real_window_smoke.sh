#!/usr/bin/env bash
# Real-window smoke test of the examples application under Xvfb.
#
#   real_window_smoke.sh <examples binary> <output dir>
#
# Starts the app on a virtual 1400x900 screen, waits for its window, opens the catalogue drawer
# with the menu button, picks "Min sample edit", and checks with screenshots that each step
# changed what is shown and that nothing is blank. Then opens "Drag Drop between lists" and
# drags one row from the left table onto the empty right one with the real pointer: both
# tables must change (the row leaves the left one and the right one no longer shows its
# empty text). Ends the app with SIGTERM (it quits its event
# loop) and expects a clean exit. Every step has a timeout, so it never hangs.
set -euo pipefail

app="$1"
out="$2"
mkdir -p "$out"

# Re-run inside a private X server.
if [[ "${OV_SMOKE_INNER:-}" != 1 ]]; then
  export OV_SMOKE_INNER=1
  exec timeout 240 xvfb-run -a -s "-screen 0 1400x900x24" bash "$0" "$app" "$out"
fi

log="$out/app.log"
app_pid=""
fail() {
  echo "real_window_smoke: $*" >&2
  [[ -f "$log" ]] && sed 's/^/  app: /' "$log" >&2
  [[ -n "$app_pid" ]] && kill -KILL "$app_pid" 2>/dev/null
  exit 1
}

# Standard deviation of all pixels (0 = one flat colour).
spread() { identify -format '%[fx:standard_deviation]' "$1"; }
# Number of pixels that differ between two screenshots.
changed_pixels() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }
shot() { timeout 20 import -window root "$out/$1.png" || fail "screenshot $1 failed"; }
# Waits (up to ~10 s) until the screen differs from the given screenshot, then takes `name`.
shot_after_change() {
  local before="$1" name="$2"
  for _ in $(seq 1 50); do
    shot "$name"
    [[ "$(changed_pixels "$out/$before.png" "$out/$name.png")" -gt 1000 ]] && return 0
    sleep 0.2
  done
  fail "the screen did not change after: $name"
}

# The unit tests run offscreen; this one needs the real X11 platform. Under AddressSanitizer,
# strict_string_checks flags libxkbcommon-x11's strndup of X11 atom names (not null-terminated
# by design) while Qt connects to the display, so that one check is off here.
asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0"
QT_QPA_PLATFORM=xcb ASAN_OPTIONS="$asan_options" "$app" >"$log" 2>&1 &
app_pid=$!

wid=$(timeout 30 xdotool search --sync --onlyvisible --class orvane_data_table_examples | head -1) || true
[[ -n "$wid" ]] || fail "no window appeared within 30 s"
kill -0 "$app_pid" 2>/dev/null || fail "the app exited early"

# Let the first frame settle, then the home page must show something.
sleep 1
shot home
awk -v s="$(spread "$out/home.png")" 'BEGIN { exit !(s > 0.02) }' || fail "home screenshot is blank"

# The menu button sits in the app bar's leading slot (48-px button at x 4, centred in 64 px).
timeout 10 xdotool mousemove --window "$wid" 28 32 click 1
shot_after_change home drawer

# Catalogue rows: heading 60 px, entries 40 px; "Min sample edit" is the 7th row (y 320..360).
timeout 10 xdotool mousemove --window "$wid" 100 340 click 1
shot_after_change drawer sample
awk -v s="$(spread "$out/sample.png")" 'BEGIN { exit !(s > 0.02) }' || fail "sample screenshot is blank"
# The sample page is not the home page.
[[ "$(changed_pixels "$out/home.png" "$out/sample.png")" -gt 1000 ]] || fail "the sample page looks like home"

# Drag and drop between the two tables: "Drag Drop between lists" is catalogue row 11
# (y 480..520). The sample takes the left 70 % of the window; the tables share it equally.
# On a sample page the leading button goes back home; there it opens the drawer.
timeout 10 xdotool mousemove --window "$wid" 28 32 click 1
shot_after_change sample home2
timeout 10 xdotool mousemove --window "$wid" 28 32 click 1
shot_after_change home2 drawer2
timeout 10 xdotool mousemove --window "$wid" 100 500 click 1
shot_after_change drawer2 dnd_before
geometry=$(xdotool getwindowgeometry --shell "$wid")
width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
win_x=$(sed -n 's/^X=//p' <<<"$geometry")
win_y=$(sed -n 's/^Y=//p' <<<"$geometry")
pane=$((width * 7 / 10))
left_x=$((pane / 4))
right_x=$((pane * 3 / 4))
row_y=$((height / 2))
timeout 10 xdotool mousemove --window "$wid" "$left_x" "$row_y" mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  sleep 0.1
  timeout 10 xdotool mousemove --window "$wid" $((left_x + (right_x - left_x) * step / 8)) "$row_y"
done
sleep 0.3
timeout 10 xdotool mouseup 1
sleep 0.5
shot dnd_after
# Pixels that changed inside each table's half of the sample pane (x, width).
region_changed() {
  local x="$1" w="$2"
  convert "$out/dnd_before.png" -crop "${w}x$((height - 200))+$((win_x + x))+$((win_y + 150))" +repage "$out/crop_a.png"
  convert "$out/dnd_after.png" -crop "${w}x$((height - 200))+$((win_x + x))+$((win_y + 150))" +repage "$out/crop_b.png"
  changed_pixels "$out/crop_a.png" "$out/crop_b.png"
}
left_changed=$(region_changed 0 $((pane / 2 - 4)))
right_changed=$(region_changed $((pane / 2 + 4)) $((pane / 2 - 8)))
[[ "$left_changed" -gt 300 ]] || fail "the left table did not change after the drag ($left_changed pixels)"
[[ "$right_changed" -gt 300 ]] || fail "the right table did not change after the drop ($right_changed pixels)"

kill -TERM "$app_pid"
status=0
for _ in $(seq 1 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  fail "the app did not exit within 10 s after SIGTERM"
fi
wait "$app_pid" || status=$?
[[ "$status" -eq 0 ]] || fail "the app exited with status $status"
echo "real_window_smoke: ok (screenshots in $out)"

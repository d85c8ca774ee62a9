#!/usr/bin/env bash
# Reads the examples app through the accessibility bus, as a screen reader does (AT-SPI, with
# Debian's at-spi2-core and python3-pyatspi), and checks what the grids tell it:
#   /min-sample-edit  the select column's cells are checkable, and checked once their row is
#                     selected through the table interface; the text cells are not checkable;
#   /min-sample-tree  of a row with children only the tree cell is expandable, and after the
#                     expand action it is expanded.
#
#   scripts/atspi_check.sh [examples binary]    (default: build/release, else build/test)
#
# The test suite runs it where Xvfb, D-Bus and pyatspi are installed (CTest: atspi_check).
#
# Runs in a private X server and a private D-Bus session; prints one line per check and exits
# non-zero when one fails.
set -euo pipefail
cd "$(dirname "$0")/.."

app="${1:-}"
if [[ -z "$app" ]]; then
  for candidate in build/release/orvane_data_table_examples/orvane_data_table_examples \
    build/test/orvane_data_table_examples/orvane_data_table_examples; do
    [[ -x "$candidate" ]] && app="$candidate" && break
  done
fi
[[ -x "$app" ]] || { echo "atspi_check: no examples binary (build it first)" >&2; exit 2; }
app="$(realpath "$app")"

if [[ "${OV_ATSPI_INNER:-}" != 1 ]]; then
  export OV_ATSPI_INNER=1
  exec timeout 300 xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- bash "$0" "$app"
fi

/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
trap 'kill "$bus" 2>/dev/null || true' EXIT

status=0
for route in /min-sample-edit /min-sample-tree; do
  scratch="$(mktemp -d)"
  XDG_CONFIG_HOME="$scratch" XDG_CACHE_HOME="$scratch" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    ASAN_OPTIONS="detect_leaks=0:strict_string_checks=0" "$app" --route "$route" >"$scratch/app.log" 2>&1 &
  pid=$!
  timeout 30 xdotool search --sync --onlyvisible --class orvane_data_table_examples >/dev/null || true
  /usr/bin/python3 - "$route" <<'EOF' || status=1
import sys
import pyatspi

route = sys.argv[1]
failed = False


def check(what, ok):
    global failed
    print(("PASS " if ok else "FAIL ") + route + ": " + what)
    failed |= not ok


def states(acc):
    s = acc.getState()
    return {name: s.contains(getattr(pyatspi, "STATE_" + name.upper()))
            for name in ("checkable", "checked", "expandable", "expanded")}


def find_grid(acc, depth=0):
    if acc is None or depth > 40:
        return None
    if acc.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE):
        return acc
    for i in range(min(acc.childCount, 200)):
        found = find_grid(acc.getChildAtIndex(i), depth + 1)
        if found is not None:
            return found
    return None


import time


def wait_for(condition, seconds=20):
    """Asks again every 100 ms until the answer is true or the time is up."""
    end = time.time() + seconds
    while True:
        try:
            value = condition()
        except Exception:
            value = None
        if value or time.time() > end:
            return value
        time.sleep(0.1)


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        child = desktop.getChildAtIndex(i)
        if child is not None and child.name == "orvane_data_table_examples":
            return child
    return None


app = wait_for(find_app)
check("the app is on the accessibility bus", app is not None)
if app is None:
    sys.exit(1)
grid = wait_for(lambda: find_grid(app))
check("a grid is found", grid is not None)
if grid is None:
    sys.exit(1)
table = grid.queryTable()
print("     %s: %s with %d rows and %d columns" % (route, grid.getRoleName(), table.nRows, table.nColumns))
headers = [table.getColumnDescription(c) for c in range(table.nColumns)]
print("     columns: %s" % headers)

if route == "/min-sample-edit":
    box = table.getAccessibleAt(1, 0)
    text = table.getAccessibleAt(1, table.nColumns - 1)
    def actions(acc):
        a = acc.queryAction()
        return [a.getName(i) for i in range(a.nActions)]
    print("     row 1, column 0: %s %s, actions %s" % (box.getRoleName(), states(box), actions(box)))
    # Qt 6.4's bridge passes `checked` but not `checkable` on; the Toggle action says it instead.
    check("a select-column cell is checkable (state or Toggle action)",
          states(box)["checkable"] or "Toggle" in actions(box))
    check("it is not checked while its row is not selected", not states(box)["checked"])
    check("a text cell is not checkable", not states(text)["checkable"] and "Toggle" not in actions(text))
    table.addRowSelection(1)
    checked = wait_for(lambda: states(table.getAccessibleAt(1, 0))["checked"], 5)
    print("     after selecting row 1: %s" % states(table.getAccessibleAt(1, 0)))
    check("selecting the row checks its box", checked)
    table.getAccessibleAt(2, 0).queryAction().doAction(0)
    check("the Toggle action ticks a box (selects its row)",
          wait_for(lambda: states(table.getAccessibleAt(2, 0))["checked"] and table.isRowSelected(2), 5))
else:
    row = next((r for r in range(min(table.nRows, 50))
                if states(table.getAccessibleAt(r, 0))["expandable"]), None)
    check("a row with children is there", row is not None)
    if row is not None:
        tree_cell = table.getAccessibleAt(row, 0)
        print("     row %d: %s" % (row, [states(table.getAccessibleAt(row, c)) for c in range(table.nColumns)]))
        others = [states(table.getAccessibleAt(row, c))["expandable"] for c in range(1, table.nColumns)]
        check("only the tree cell is expandable", not any(others))
        was = states(tree_cell)["expanded"]
        action = tree_cell.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        print("     tree cell actions: %s" % names)
        check("the tree cell has the toggle action", bool(names))
        if names:
            action.doAction(0)
            check("the toggle action opens or closes the node",
                  wait_for(lambda: states(table.getAccessibleAt(row, 0))["expanded"] != was, 5))
sys.exit(1 if failed else 0)
EOF
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$scratch"
done
exit "$status"

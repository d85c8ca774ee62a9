#!/usr/bin/env python3
"""Medians and ratios to Qt from the JSON output of the bench programs.

    items_view_bench --benchmark_out=view.json --benchmark_out_format=json
    items_pipeline_bench --benchmark_out=pipeline.json --benchmark_out_format=json
    python3 bench/summarize.py view.json pipeline.json

Benchmarks named Figure/Config/side are put side by side: "ours" against the Qt peer of the
same figure and configuration (qtable = QTableView with the items' own row heights,
qtable_frozen = Qt's frozen-column pattern of two QTableViews, qtree, qproxy =
QSortFilterProxyModel). Some figures are also set against another figure of ours (e.g. pinned
columns against none), shown in the notes, and against the hand-written limit grid ("limit":
the same cells drawn with QPainter::drawText and nothing else). Memory figures show VmRSS /
VmHWM (or what the view added to VmRSS) instead of times. A figure the bench refused in any
repetition shows the reason and no value, and no ratio is taken with it.
"""
import json
import re
import statistics
import sys

QT_SIDES = ["qtable", "qtable_frozen", "qtree", "qproxy", "qsqltable", "qsqlquery"]
# Figures of ours alone, one side against the other: (side shown as ours, its reference).
OWN_PAIRS = [("by_item", "by_row"), ("per_item_heights", "uniform_heights")]
# Figures compared with another figure of ours instead of Qt.
OWN_REFERENCE = {
    ("TickSelectBox", "7cols_select"): ("Step3", "7cols_select"),
    ("FirstPaint", "4M"): ("FirstPaint", "1M"),
}
# Figures also set against another figure of ours, besides their Qt peer.
ALSO_OURS = {
    ("HStep120", "40cols_short_pin2"): ("HStep120", "40cols_short"),
}


def base_name(run_name):
    # "Step3/7cols/ours/iterations:20/manual_time" -> "Step3/7cols/ours"
    parts = [p for p in run_name.split("/") if not re.match(r"^(iterations|min_time|repeats|manual_time|real_time)", p)]
    return "/".join(parts)


def load(paths):
    runs = {}  # name -> {"median": value, "counters": {...}, "error": str}
    samples = {}
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        for b in data.get("benchmarks", []):
            name = base_name(b.get("run_name", b["name"]))
            entry = runs.setdefault(name, {"counters": {}, "unit": b.get("time_unit", "ms")})
            if b.get("error_occurred"):
                entry["error"] = b.get("error_message", "refused")
                continue
            counters = {k: v for k, v in b.items() if k[:1].isupper() or k in ("paints_per_step", "painted_kpx_per_step", "rows_shown", "bytes_per_row", "total_height", "view_ms")}
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "median":
                    entry["median"] = b["real_time"]
                    entry["counters"].update(counters)
                    entry["repetitions"] = b.get("repetitions")
            else:
                samples.setdefault(name, []).append((b["real_time"], counters))
    for name, values in samples.items():
        entry = runs[name]
        if "median" not in entry and "error" not in entry:
            entry["median"] = statistics.median(v for v, _ in values)
            entry["repetitions"] = len(values)
            keys = set().union(*(c.keys() for _, c in values))
            entry["counters"] = {k: statistics.median(c[k] for _, c in values if k in c) for k in keys}
    return runs


def fmt_time(entry):
    if entry is None:
        return ""
    if "error" in entry:
        return "REFUSED: " + entry["error"]
    if "VmRSS_MB" in entry["counters"]:
        c = entry["counters"]
        return "%.0f MB (peak %.0f)" % (c["VmRSS_MB"], c.get("VmHWM_MB", 0))
    if "VmRSS_added_MB" in entry["counters"]:
        return "+%.1f MB" % entry["counters"]["VmRSS_added_MB"]
    if "median" not in entry:
        return "?"
    value = entry["median"]
    unit = entry["unit"]
    return ("%.3g %s" % (value, unit)) if value < 100 else ("%.0f %s" % (value, unit))


def value_of(entry):
    if entry is None or "error" in entry:
        return None
    if "VmRSS_MB" in entry["counters"]:
        return entry["counters"]["VmRSS_MB"]
    if "VmRSS_added_MB" in entry["counters"]:
        return entry["counters"]["VmRSS_added_MB"]
    return entry.get("median")


def main(paths):
    runs = load(paths)
    figures = {}  # (figure, config) -> {side: entry}
    others = []
    for name, entry in runs.items():
        parts = name.split("/")
        if len(parts) == 3:
            figures.setdefault((parts[0], parts[1]), {})[parts[2]] = entry
        else:
            others.append((name, entry))

    print("| figure | config | ours | Qt peer | Qt value | ours / Qt | qtable_uniform | notes |")
    print("|---|---|---|---|---|---|---|---|")
    for (figure, config), sides in figures.items():
        ours = sides.get("ours")
        peer_name, peer = next(((s, sides[s]) for s in QT_SIDES if s in sides), (None, None))
        for mine, reference in OWN_PAIRS:
            if ours is None and mine in sides and reference in sides:
                ours, peer_name, peer = sides[mine], reference, sides[reference]
                sides = {k: v for k, v in sides.items() if k != mine}
        if peer is None and (figure, config) in OWN_REFERENCE:
            ref = OWN_REFERENCE[(figure, config)]
            peer = figures.get(ref, {}).get("ours")
            peer_name = "ours " + "/".join(ref) if peer else None
        ratio = ""
        if value_of(ours) and value_of(peer):
            ratio = "%.2f" % (value_of(ours) / value_of(peer))
        notes = []
        for side, entry in sides.items():
            if side not in ("ours", peer_name, "qtable_uniform"):
                notes.append("%s %s" % (side, fmt_time(entry)))
        limit = sides.get("limit")
        if value_of(ours) and value_of(limit):
            notes.append("ours / limit = %.2f" % (value_of(ours) / value_of(limit)))
        for side, entry in sides.items():
            view_ms = entry["counters"].get("view_ms") if "error" not in entry else None
            if view_ms is not None:
                notes.append("%s view %.3g ms" % (side, view_ms))
        if (figure, config) in ALSO_OURS:
            ref = ALSO_OURS[(figure, config)]
            other = figures.get(ref, {}).get("ours")
            if value_of(ours) and value_of(other):
                notes.append("ours / ours %s = %.2f" % ("/".join(ref), value_of(ours) / value_of(other)))
        base = value_of(sides.get("items"))
        if base is not None:
            # Memory: what each view adds to the items' own.
            added = ["%s +%.0f MB" % (side, value_of(e) - base) for side, e in sides.items()
                     if side != "items" and value_of(e) is not None]
            notes.append("above the items alone: " + ", ".join(added))
        for side, entry in sides.items():
            pps = entry["counters"].get("paints_per_step")
            if pps is not None:
                notes.append("%s %.0f paints/step" % (side, pps))
            kpx = entry["counters"].get("painted_kpx_per_step")
            if kpx is not None:
                notes.append("%s %.0f kpx painted/step" % (side, kpx))
        if ours is None and peer is None:
            # A figure of Qt alone (e.g. Qt's select-all): print it in the Qt column.
            peer_name, peer = next(iter(sides.items()))
        print("| %s | %s | %s | %s | %s | %s | %s | %s |" % (
            figure, config, fmt_time(ours), peer_name or "", fmt_time(peer), ratio,
            fmt_time(sides.get("qtable_uniform")), "; ".join(notes)))
    for name, entry in others:
        extra = ", ".join("%s=%.3g" % (k, v) for k, v in entry["counters"].items())
        print("| %s | | %s | | | | | %s |" % (name, fmt_time(entry), extra))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])

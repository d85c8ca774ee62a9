#!/usr/bin/env bash
# Makes the API reference with Doxygen (Debian: doxygen) from the library's public headers
# into build/docs/html (index.html). Fails when Doxygen finds a comment it cannot read, or a
# public symbol without a comment that docs/undocumented.txt does not list yet: that list holds
# what still waits for its comment; it may only shrink (an entry documented since fails the run
# too, so that the list follows). All warnings go to build/docs/warnings.txt.
#
#   bash scripts/docs.sh [output dir]
#   bash scripts/docs.sh --update-list     # writes docs/undocumented.txt anew
set -euo pipefail
cd "$(dirname "$0")/.."
command -v doxygen >/dev/null || { echo "doxygen is not installed (Debian: doxygen)" >&2; exit 2; }
update=0
if [[ "${1:-}" == --update-list ]]; then
  update=1
  shift
fi
out="${1:-build/docs}"
mkdir -p "$out"
export OV_DOCS_OUTPUT="$(realpath "$out")"
export OV_DOCS_INPUT="$PWD/orvane_data_table"
export OV_DOCS_STRIP="$PWD/orvane_data_table"
export OV_DOCS_FILTER="$PWD/docs/doxygen_filter.pl"
export OV_DOCS_WARNINGS="$OV_DOCS_OUTPUT/warnings.txt"
export OV_DOCS_VERSION="$(sed -n 's/^project(OrvaneDataTable VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
rm -rf "$OV_DOCS_OUTPUT/html" "$OV_DOCS_WARNINGS"
doxygen docs/Doxyfile

# Warnings without their line numbers (which move with every edit), sorted.
normalized="$OV_DOCS_OUTPUT/warnings.normalized"
sed -E "s|^$PWD/orvane_data_table/||; s|^([^:]+):[0-9]+: |\1: |" "$OV_DOCS_WARNINGS" | sort -u >"$normalized"
errors="$(grep -v ' is not documented\.$' "$normalized" || true)"
if [[ -n "$errors" ]]; then
  echo "Doxygen cannot read these comments:" >&2
  echo "$errors" >&2
  exit 1
fi
list=docs/undocumented.txt
if ((update)); then
  cp "$normalized" "$list"
  echo "$list: $(wc -l <"$list") symbols wait for their comment"
  exit 0
fi
new="$(comm -23 "$normalized" <(sort -u "$list"))"
gone="$(comm -13 "$normalized" <(sort -u "$list"))"
if [[ -n "$new" ]]; then
  echo "Public symbols without a comment (document them in the header):" >&2
  echo "$new" >&2
fi
if [[ -n "$gone" ]]; then
  echo "Documented now: remove them from $list (bash scripts/docs.sh --update-list):" >&2
  echo "$gone" >&2
fi
[[ -z "$new" && -z "$gone" ]] || exit 1
echo "API reference: $OV_DOCS_OUTPUT/html/index.html ($(wc -l <"$list") symbols still wait for a comment)"

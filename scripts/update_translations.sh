#!/usr/bin/env bash
# Brings the translation sources (.ts) up to date with the texts in the code, with Qt's lupdate
# (Debian: qt6-l10n-tools): new texts are added unfinished, texts no longer in the code are
# dropped. Translate the new ones with Qt Linguist (linguist FILE.ts) or in the file itself; the
# build compiles the .ts files to .qm (lrelease). A new language: add its file to the list below.
#
#   bash scripts/update_translations.sh            # every .ts file
#   bash scripts/update_translations.sh --check    # exits 1 when one is out of date (no change)
set -euo pipefail
cd "$(dirname "$0")/.."
bins="$(qtpaths6 --query QT_HOST_BINS 2>/dev/null || echo /usr/lib/qt6/bin)"
lupdate="${LUPDATE:-$bins/lupdate}"
[[ -x "$lupdate" ]] || { echo "lupdate not found (Debian: qt6-l10n-tools)" >&2; exit 2; }

# source folder : .ts file (the library's texts and the examples application's)
sets=(
  "orvane_data_table:orvane_data_table/translations/orvane_data_table_de.ts"
  "orvane_data_table_examples:orvane_data_table_examples/translations/orvane_data_table_examples_de.ts"
)
check=0
[[ "${1:-}" == "--check" ]] && check=1
status=0
for set in "${sets[@]}"; do
  dir="${set%%:*}" ts="${set#*:}"
  lang="$(basename "$ts" .ts)"; lang="${lang##*_}"
  out="$ts"
  if ((check)); then
    out="$(mktemp --suffix=.ts)"
    [[ -f "$ts" ]] && cp "$ts" "$out"
  fi
  # No source locations: they would change with every edit of the code around a text.
  "$lupdate" -silent -locations none -no-obsolete -source-language en_US -target-language "$lang" \
    -extensions cpp,h "$dir" -ts "$out"
  if ((check)); then
    if ! cmp -s "$ts" "$out"; then
      echo "$ts is out of date: run scripts/update_translations.sh" >&2
      diff -u "$ts" "$out" | head -40 >&2 || true
      status=1
    fi
    rm -f "$out"
  fi
done
exit $status

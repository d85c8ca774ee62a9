#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as the repository's .clang-format says, with
# Debian's clang-format. Exits 1 and shows the offending places when one is not, 77 (skipped)
# when clang-format or the git checkout is missing. To reformat the whole tree instead:
#   git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i --style=file
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed: skipped"; exit 77; }
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "not a git checkout: skipped"; exit 77; }
mapfile -d '' files < <(git ls-files -z '*.cpp' '*.h')
echo "$(clang-format --version): ${#files[@]} files"
status=0
report=$(printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run -Werror --style=file 2>&1) || status=$?
if ((status != 0)); then
  head -c 20000 <<<"$report"
  echo
  echo "Not formatted:"
  grep -oE '^[^: ]+\.(cpp|h):[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /'
  exit 1
fi
echo "all formatted"

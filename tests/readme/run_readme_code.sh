#!/usr/bin/env bash
# Takes every C++ block of README.md and the library READMEs, builds each against an installed
# package with -Werror, and runs the whole programs (offscreen). Each ```cpp block is marked by
# the line before it:
#   <!-- readme-code: program -->            a whole program: built and run, must exit 0
#   <!-- readme-code: fragment WRAPPER -->   code that needs context: compiled inside
#                                            tests/readme/wrap_WRAPPER.cpp.in (its #include
#                                            lines go to the top, the rest where @CODE@ is)
# A block without a mark fails the run, as does a wrapper that does not exist.
#
#   run_readme_code.sh <source dir> <prefix> <work dir> <C++ compiler> [--launcher=<launcher>]
set -euo pipefail
source_dir="$1" prefix="$2" work="$3" cxx="$4" launcher="${5:-}"
launcher="${launcher#--launcher=}"
here="$(cd "$(dirname "$0")" && pwd)"
blocks="$work/blocks"
rm -rf "$work"
mkdir -p "$blocks"

readmes=("$source_dir/README.md")
while IFS= read -r -d '' readme; do readmes+=("$readme"); done \
  < <(find "$source_dir/orvane_data_table" -name README.md -print0 | sort -z)

count=0
for readme in "${readmes[@]}"; do
  name="$(realpath --relative-to="$source_dir" "$readme" | tr '/.' '__')"
  # Splits the README into block files: <kind> <wrapper> <line> on the first line, then the code.
  awk -v out="$blocks/raw_${name}_" '
    /^<!-- readme-code: / { mark = $0; prev = $0; next }
    /^```cpp[ \t]*$/ {
      n++; file = sprintf("%s%02d", out, n); inside = 1
      kind = "none"; wrapper = "-"
      if (mark != "" && prev == mark) {
        split(mark, w, " "); kind = w[3]; if (w[4] != "-->") wrapper = w[4]
      }
      printf "%s %s %d\n", kind, wrapper, NR > file
      prev = $0; next
    }
    inside && /^```[ \t]*$/ { inside = 0; close(file); prev = $0; next }
    inside { print > file }
    { prev = $0 }
  ' "$readme"
done

status=0
for raw in "$blocks"/raw_*; do
  [[ -e "$raw" ]] || continue
  read -r kind wrapper line <"$raw"
  base="${raw#"$blocks"/raw_}"
  where="${base%_*} block ${base##*_} (line $line)"
  case "$kind" in
    program)
      tail -n +2 "$raw" >"$blocks/program_${base}.cpp" ;;
    fragment)
      template="$here/wrap_${wrapper}.cpp.in"
      if [[ ! -f "$template" ]]; then
        echo "$where: no wrapper \"$wrapper\" (tests/readme/wrap_$wrapper.cpp.in)" >&2
        status=1
        continue
      fi
      includes="$(tail -n +2 "$raw" | grep -E '^#include' || true)"
      code="$(tail -n +2 "$raw" | grep -vE '^#include' || true)"
      awk -v includes="$includes" -v code="$code" '
        $0 == "@INCLUDES@" { print includes; next }
        $0 == "@CODE@" { print code; next }
        { print }' "$template" >"$blocks/fragment_${base}.cpp" ;;
    *)
      echo "$where: a C++ block needs a mark (<!-- readme-code: program --> or <!-- readme-code: fragment WRAPPER -->)" >&2
      status=1
      continue ;;
  esac
  echo "$where: $kind${wrapper:+ $wrapper}"
  count=$((count + 1))
done
rm -f "$blocks"/raw_*
((status == 0)) || exit 1
echo "$count blocks"

cmake -S "$here" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="$cxx" \
  ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} -DOV_README_BLOCKS="$blocks" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/configure.log" \
  || { cat "$work/configure.log"; exit 1; }
# The blocks are compiled side by side: one translation unit each.
cmake --build "$work/build" -j"$(nproc)"
for program in "$work/build"/program_*; do
  [[ -f "$program" && -x "$program" ]] || continue
  name="$(basename "$program")"
  if "$program"; then
    echo "$name: ran, exit 0"
  else
    code=$?
    echo "$name exited with $code" >&2
    status=1
  fi
done
exit $status

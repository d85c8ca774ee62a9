#!/usr/bin/env bash
# Configures, builds (-Werror) and runs the consumer project against an installed prefix alone,
# as a user's project would, in one of two forms:
#   views     find_package(OrvaneDataTable): a build that cannot see the SQLite, libpq or Qt SQL
#             development files (their headers are poisoned, their find modules fail, Qt SQL is
#             disabled), and whose link line names none of them;
#   database  find_package(OrvaneDataTable COMPONENTS Database): Qt SQL is allowed, the SQLite and
#             libpq development files are not (the library links their runtime files only).
#
# The program also loads the installed Designer plugin, unless --no-plugin says otherwise.
#
#   run_consumer.sh <prefix> <work dir> <C++ compiler> <build type> <views|database>
#                   [--launcher=<compiler launcher>] [--no-plugin]
set -euo pipefail
prefix="$1" work="$2" cxx="$3" type="$4" form="$5"
launcher="" plugin=""
for option in "${@:6}"; do
  case "$option" in
    --launcher=*) launcher="${option#--launcher=}" ;;
    --no-plugin) plugin=no-plugin ;;
    *) echo "unknown option $option" >&2; exit 2 ;;
  esac
done
here="$(cd "$(dirname "$0")" && pwd)"

rm -rf "$work"
mkdir -p "$work/poison/include" "$work/poison/cmake"
# A header of the package that includes one of these fails to compile; a config file that
# looks for these packages fails to configure.
for header in sqlite3.h libpq-fe.h postgres_ext.h; do
  echo "#error \"$header: the installed package must not need it\"" >"$work/poison/include/$header"
done
for module in SQLite3 PostgreSQL; do
  echo "message(FATAL_ERROR \"find_package($module): the installed package must not need it\")" \
    >"$work/poison/cmake/Find$module.cmake"
done
args=(-DCMAKE_MODULE_PATH="$work/poison/cmake" -DCMAKE_CXX_FLAGS="-I$work/poison/include")
[[ "$plugin" == no-plugin ]] && args+=(-DOV_CONSUMER_LOAD_PLUGIN=OFF)
if [[ "$form" == views ]]; then
  args+=(-DCMAKE_DISABLE_FIND_PACKAGE_Qt6Sql=ON)
else
  args+=(-DOV_CONSUMER_DATABASE=ON)
fi

# Only the prefix and the system may be searched: never the build tree.
cmake -S "$here" -B "$work/build" -G Ninja \
  -DCMAKE_BUILD_TYPE="$type" -DCMAKE_CXX_COMPILER="$cxx" \
  ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF "${args[@]}" >"$work/configure.log" \
  || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" -j2

# What the program was linked with: the development files' link names never, the database
# part and Qt SQL only in the database form.
link="$(ninja -C "$work/build" -t commands ov_consumer | tail -1)"
forbidden='(libsqlite3\.so( |$)|-lsqlite3|libpq\.so( |$)|-lpq( |$))'
[[ "$form" == views ]] && forbidden="${forbidden%)}|Qt6Sql|orvane_data_table_database)"
if grep -Eq "$forbidden" <<<"$link"; then
  echo "the $form form links what it must not: $(grep -Eo "$forbidden" <<<"$link" | sort -u | xargs)" >&2
  exit 1
fi
"$work/build/ov_consumer"

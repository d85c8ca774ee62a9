#!/usr/bin/env bash
# Builds and runs a program from an installed prefix with pkg-config's flags alone, once against
# orvane-data-table and once against orvane-data-table-database (no CMake involved), with the
# same poisoned SQLite / libpq headers as run_consumer.sh; checks the translations folder the
# package names.
#
#   pkg_config.sh <prefix> <work dir> <C++ compiler> [--launcher=<compiler launcher>]
set -euo pipefail
prefix="$1" work="$2" cxx="$3" launcher="${4:-}"
launcher="${launcher#--launcher=}"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work"
mkdir -p "$work/poison"
for header in sqlite3.h libpq-fe.h postgres_ext.h; do
  echo "#error \"$header: the installed package must not need it\"" >"$work/poison/$header"
done
PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name orvane-data-table.pc | head -1)")"
export PKG_CONFIG_PATH

translations="$(pkg-config --variable=translationsdir orvane-data-table)"
[[ -f "$translations/orvane_data_table_de.qm" ]] || {
  echo "translationsdir $translations holds no orvane_data_table_de.qm" >&2
  exit 1
}
for pc in orvane-data-table orvane-data-table-database; do
  define=()
  [[ "$pc" == orvane-data-table-database ]] && define=(-DOV_CONSUMER_DATABASE)
  # shellcheck disable=SC2046 # pkg-config's output is a list of flags
  $launcher "$cxx" -std=c++20 -Wall -Wextra -Wpedantic -Werror -I"$work/poison" "${define[@]}" \
    $(pkg-config --cflags "$pc") "$here/pkg_config_main.cpp" -o "$work/$pc" $(pkg-config --libs "$pc")
  echo "$pc: $(pkg-config --modversion "$pc"), built"
  "$work/$pc"
done

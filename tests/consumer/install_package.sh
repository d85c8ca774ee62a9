#!/usr/bin/env bash
# Installs a build tree of the library into a scratch prefix, as a user's `cmake --install` does;
# the package tests then build against that prefix alone. No internal header is installed.
#
#   install_package.sh <library build dir> <prefix>
set -euo pipefail
build="$1" prefix="$2"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
echo "installed into $prefix: $(find "$prefix" -type f | wc -l) files"
if find "$prefix/include" -path '*/private/*' | grep -q .; then
  echo "internal headers were installed:" >&2
  find "$prefix/include" -path '*/private/*' >&2
  exit 1
fi

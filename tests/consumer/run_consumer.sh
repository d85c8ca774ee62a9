#!/usr/bin/env bash
# Installs a build tree of the library into a scratch prefix, then configures, builds and runs
# the consumer project against that prefix alone.
#
#   run_consumer.sh <library build dir> <work dir> <C++ compiler> <build type> [compiler launcher]
set -euo pipefail
build="$1" work="$2" cxx="$3" type="$4" launcher="${5:-}"
here="$(cd "$(dirname "$0")" && pwd)"

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
echo "installed into $work/prefix: $(find "$work/prefix" -type f | wc -l) files"
# Internal headers are not API: none is installed.
if find "$work/prefix/include" -path '*/private/*' | grep -q .; then
  echo "internal headers were installed:" >&2
  find "$work/prefix/include" -path '*/private/*' >&2
  exit 1
fi

# Only the scratch prefix and the system may be searched: never the build tree.
cmake -S "$here" -B "$work/build" -G Ninja \
  -DCMAKE_BUILD_TYPE="$type" -DCMAKE_CXX_COMPILER="$cxx" \
  ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} \
  -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
cmake --build "$work/build" -j2
"$work/build/ov_consumer"
